/*
 * Holds one block of up to 64 KiB, read from where the last miss was. Read and Byte are served
 * from it and refill it when a request falls outside.
 */
#include "KitSourceCursor.h"

#include <cstring>

#include "KitSoundSource.h"

KitSourceCursor::KitSourceCursor(KitSoundSource& Source) : m_Source(Source), m_Size(Source.Size()) {}

bool KitSourceCursor::Fill(uint64_t Offset) {
    // Sized for a full read, then cut to what the source gave, so an empty block means nothing was
    // read.
    m_Block.resize(kBlock);
    m_Start = Offset;
    m_Block.resize(m_Source.ReadAt(Offset, m_Block.data(), kBlock));
    return !m_Block.empty();
}

bool KitSourceCursor::Read(uint64_t Offset, void* Dst, size_t Count) {
    // Count is compared against Size - Offset, so no sum can overflow.
    if (Offset > m_Size || Count > m_Size - Offset) return false;
    if (Count == 0) return true;
    // Requests larger than a block bypass it.
    if (Count > kBlock) return m_Source.ReadAt(Offset, Dst, Count) == Count;
    if (Offset < m_Start || Offset + Count > m_Start + m_Block.size()) {
        if (!Fill(Offset) || m_Block.size() < Count) return false;
    }
    std::memcpy(Dst, m_Block.data() + (Offset - m_Start), Count);
    return true;
}

int KitSourceCursor::Byte(uint64_t Offset) {
    if (Offset >= m_Size) return -1;
    if (Offset < m_Start || Offset >= m_Start + m_Block.size()) {
        if (!Fill(Offset)) return -1;
    }
    return m_Block[size_t(Offset - m_Start)];
}
