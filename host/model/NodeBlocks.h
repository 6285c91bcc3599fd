#pragma once
// Where ShapeNodes live (ShapeNode's own operator new and delete), and the records of paths
// made when first used (KeptPath::deferred), one of each for most objects: slots in blocks of many,
// so that making the objects of a file costs an allocation for every few dozen of them rather
// than one each. Each thread takes slots from a block of its own in turn; a slot is never
// taken twice. A block is freed when the last node in it is deleted and no thread takes
// slots from it any more, so nodes stay owned as before (by their unique_ptr) and a
// document's blocks go with its objects. A slot holds a pointer to its block before the
// node, the room a heap block's own header would take.
#include <cstddef>

namespace host::nodeblocks {

// Slots a block holds.
inline constexpr size_t kSlots = 64;

// Room for one node of `size` bytes (at most kNodeSize), aligned for a pointer.
void* take(size_t size);
// Gives back a slot take() gave.
void give(void* node) noexcept;

// The largest node a slot holds.
inline constexpr size_t kNodeSize = 200;

}  // namespace host::nodeblocks
