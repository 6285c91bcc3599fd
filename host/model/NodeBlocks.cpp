#include "host/model/NodeBlocks.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TINTO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TINTO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TINTO_POISON(p, n) ((void)(p), (void)(n))
#define TINTO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace host::nodeblocks {

namespace {

struct Block;

// A slot: its block, then the node.
constexpr size_t kSlotSize = (sizeof(Block*) + kNodeSize + 15) / 16 * 16;

struct alignas(16) Block {
    // Slots not yet given back, counting those not taken yet, and one more while a thread
    // takes slots from the block: when it stops, it gives back the untaken ones and its own
    // at once, so taking a slot needs no atomic step.
    std::atomic<size_t> held{kSlots + 1};
    size_t taken = 0;  // read and written only by the thread taking from the block
    alignas(16) unsigned char room[kSlots * kSlotSize];
};

void release(Block* block, size_t count) noexcept
{
    if (block->held.fetch_sub(count, std::memory_order_acq_rel) == count) {
        TINTO_UNPOISON(block->room, sizeof(block->room));
        delete block;
    }
}

// The block this thread takes slots from.
struct Current {
    Block* block = nullptr;
    ~Current()
    {
        if (block)
            release(block, kSlots - block->taken + 1);
    }
};

thread_local Current t_current;

}  // namespace

void* take(size_t size)
{
    if (size > kNodeSize)
        throw std::bad_alloc();
    Current& current = t_current;
    Block* block = current.block;
    if (!block || block->taken == kSlots) {
        Block* fresh = new Block;
        TINTO_POISON(fresh->room, sizeof(fresh->room));
        if (block)
            release(block, 1);  // every slot taken: only the thread's own count is left
        current.block = block = fresh;
    }
    unsigned char* slot = block->room + block->taken++ * kSlotSize;
    TINTO_UNPOISON(slot, sizeof(Block*) + size);
    *reinterpret_cast<Block**>(slot) = block;
    return slot + sizeof(Block*);
}

void give(void* node) noexcept
{
    if (!node)
        return;
    unsigned char* const slot = static_cast<unsigned char*>(node) - sizeof(Block*);
    Block* const block = *reinterpret_cast<Block**>(slot);
    TINTO_POISON(slot, kSlotSize);
    release(block, 1);
}

}  // namespace host::nodeblocks
