// Reads a sound source through a block buffer, so that walking many small
// records (chunks, pages, frames, events) costs what their bytes cost, not
// one read each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class KitSoundSource;

class KitSourceCursor {
public:
    explicit KitSourceCursor(KitSoundSource& Source);
    uint64_t Size() const { return m_Size; }
    // False unless all Count bytes at Offset were read.
    bool Read(uint64_t Offset, void* Dst, size_t Count);
    // The byte at Offset, or -1 past the end.
    int Byte(uint64_t Offset);

private:
    static constexpr size_t kBlock = 64 * 1024;
    bool Fill(uint64_t Offset);

    KitSoundSource& m_Source;
    uint64_t m_Size;
    std::vector<uint8_t> m_Block;
    uint64_t m_Start = 0;
};
