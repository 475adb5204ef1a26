// LZSS with a 4096-byte ring, matches of 3 to 18 bytes and no end mark: the
// unpacked size always comes from outside.
#pragma once
#include <cstdint>

#include "ICompress.h"

class CLZSS : public ICompress {
public:
    static constexpr int kRingSize = 4096;
    static constexpr int kMaxMatch = 18;
    static constexpr int kThreshold = 2;
    // Where the first unpacked byte goes in the ring.
    static constexpr int kRingStart = kRingSize - kMaxMatch;
    // No stream unpacks to more than this many bytes per stored byte (a flag
    // byte and eight 2-byte matches give 144 bytes for 17).
    static constexpr unsigned kMaxUnpackRatio = 9;
    // No stream needs more stored bytes to make Size bytes: eight literals
    // and their flag byte, nine bytes, make the fewest.
    static constexpr uint64_t MostStoredBytesFor(uint64_t Size) { return (Size + 7) / 8 * 9; }

    int Decode(const BYTE* Src, size_t SrcSize, BYTE** Dst, int Size, bool Allocate) override;

private:
    // One decode at a time per object.
    BYTE m_Ring[kRingSize + kMaxMatch - 1];
};
