/*
 * Keeps rendered texts in a map keyed by text, font, size and style, with a running byte count
 * held against a limit. Prepare looks entries up through MakeKey and Find, and counts new ones
 * with Book. Evict then drops entries by age while the count is over the limit. ReleaseTextures
 * keeps the entries, while Clear also removes them.
 */
#include "graphics/DX9TTextCache.h"

#include <cstdint>
#include "d3d9/Direct3D9.h"
#include "graphics/SplitSJIS.h"

namespace nsDX9T::nsGraphics {

DX9TTextCache::~DX9TTextCache() { Clear(); }

std::string DX9TTextCache::MakeKey(const std::string& Text, const std::string& FontName, int Size, bool Bold,
                                   bool Italic) {
    // No fixed buffer: two long texts must never share one texture.
    const int Style = (Bold ? 1 : 0) + (Italic ? 2 : 0);
    return Text.c_str() + std::string("_") + FontName.c_str() + "_" + std::to_string(Size) + "_" +
           std::to_string(Style);
}

TextTexture* DX9TTextCache::Find(const std::string& Key) {
    auto It = m_TextCache.find(Key);
    return It == m_TextCache.end() ? nullptr : &It->second;
}

int DX9TTextCache::HeadWidth(const TextTexture& Entry, const std::string& Text, size_t HeadBytes) {
    std::u16string Codes, Head;
    SplitSJIS(Text, Codes);
    SplitSJIS(Text.substr(0, HeadBytes), Head);
    const size_t Count = Head.size() - 1;  // without the end mark
    // For example, a head of 2 codes against pens {8, 16, 24} gives Count 2 and the pen 16. A
    // multi-line entry keeps no pens, so it fails the size check.
    if (Count == 0 || Count > Entry.pens.size() || Codes.compare(0, Count, Head, 0, Count) != 0) return -1;
    return Entry.pens[Count - 1];
}

TextTexture& DX9TTextCache::Book(const std::string& Key, IDirect3DTexture9* Texture, unsigned TextureWidth,
                                 unsigned TextureHeight, int Width, int Height) {
    TextTexture& Entry = m_TextCache[Key];
    Entry.texture = Texture;
    // Each texel is 4 bytes, so a 64 by 16 texture counts 4096 bytes.
    const uint64_t Bytes = uint64_t{TextureWidth} * TextureHeight * 4;
    Entry.byteSize = Bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(Bytes);
    Entry.width = Width;
    Entry.height = Height;
    // The raised limit lets Evict stop once this entry is alone, instead of dropping it.
    if (Entry.byteSize > m_TextCacheLimit) m_TextCacheLimit = Entry.byteSize;
    m_TextCacheBytes += Entry.byteSize;
    return Entry;
}

void DX9TTextCache::Evict(DWORD Now) {
    while (m_TextCacheBytes > m_TextCacheLimit && !m_TextCache.empty()) {
        auto Candidate = m_TextCache.begin();
        // Unsigned subtraction keeps ages right across a clock wrap: lastUse 0xFFFFFFFE and Now 5
        // give age 7.
        DWORD CandidateAge = Now - Candidate->second.lastUse;
        for (auto It = std::next(Candidate); It != m_TextCache.end(); ++It) {
            const DWORD Age = Now - It->second.lastUse;
            if (Age > CandidateAge || (Age == CandidateAge && It->second.byteSize > Candidate->second.byteSize)) {
                Candidate = It;
                CandidateAge = Age;
            }
        }
        m_TextCacheBytes -= Candidate->second.byteSize;
        if (Candidate->second.texture) Candidate->second.texture->Release();
        m_TextCache.erase(Candidate);
    }
}

void DX9TTextCache::ReleaseTextures() {
    for (auto& [Key, Entry] : m_TextCache) {
        if (Entry.texture) Entry.texture->Release();
        Entry.texture = nullptr;
    }
}

void DX9TTextCache::Clear() {
    // The textures are released first, because erasing the map entries does not release them.
    ReleaseTextures();
    m_TextCache.clear();
    m_TextCacheBytes = 0;
}

}  // namespace nsDX9T::nsGraphics
