// The chunks of PNG data after the signature: each a length, a type, its
// data and a check value of its type and data.
#pragma once
#include <cstddef>
#include <cstdint>

struct PngChunk {
    uint64_t Start = 0;   // where its length field is
    uint32_t Length = 0;  // of its data, as declared
    const uint8_t* Type = nullptr;

    uint64_t DataStart() const { return Start + 8; }
    uint64_t DataEnd() const { return DataStart() + Length; }
    // Past its check value.
    uint64_t End() const { return DataEnd() + 4; }
};

// The chunk at Start; false when its length and type are not all there.
bool ReadPngChunk(const uint8_t* Data, size_t Size, uint64_t Start, PngChunk& Out);

// Whether the chunk whose data holds Position (or ends at it) is all there,
// its check value with it and right; true for a Position in no chunk's data.
bool PngChunkAtIsWhole(const uint8_t* Data, size_t Size, uint64_t Position);
