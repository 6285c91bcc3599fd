#pragma once
// Equality and copy of host fills.
namespace word {
class FillFormat;
}

// True when candidate has the same fill as reference: equal visibility, and for a shown fill
// every property equal in a fixed order (exact numbers, exact case-sensitive texture names).
// Never reports: a read that fails ends the comparison with the result so far (false when
// the very first read fails). The candidate decides the conditional reads.
bool IsSameFill(word::FillFormat& candidate, word::FillFormat& reference);

// Gives target the look of source. A user texture that cannot be rebuilt is copied through
// the owning shapes' whole format (PickUp on source's, Apply on target's). Other failures
// reach the caller.
void CopyFill(word::FillFormat& source, word::FillFormat& target);
