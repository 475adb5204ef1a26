// The graphics device's cache of rendered text: each text, in each font,
// size and style, is rasterised once into a white texture whose alpha holds
// the glyph coverage, and drawn afterwards in any colour. The cache is
// bounded by a byte budget; the oldest entries go first when it is over.
#pragma once
#include <map>
#include <string>
#include "graphics/TextTexture.h"

struct IDirect3DDevice9;

namespace nsDX9T::nsGraphics {

class DX9TTextCache {
public:
    explicit DX9TTextCache(unsigned LimitBytes = 0) : m_TextCacheLimit(LimitBytes) {}
    ~DX9TTextCache();
    DX9TTextCache(const DX9TTextCache&) = delete;
    DX9TTextCache& operator=(const DX9TTextCache&) = delete;

    // The key of a text: text, font name, size and style (1 bold + 2 italic).
    static std::string MakeKey(const std::string& Text, const std::string& FontName, int Size, bool Bold, bool Italic);

    // The entry of the text, rendered on Device when it is new. Null when
    // nothing can be drawn or kept (empty text, a font that cannot be made);
    // an entry whose texture or lock failed is answered without texture.
    TextTexture* Prepare(IDirect3DDevice9* Device, const std::string& Text, const std::string& FontName, int Size,
                         bool Bold, bool Italic);

    // How much of Entry, the rendering of Text, its first HeadBytes take: the
    // pen after the head's last character. -1 when the head cannot be cut
    // from it (a text of several lines, a head that ends inside a character).
    static int HeadWidth(const TextTexture& Entry, const std::string& Text, size_t HeadBytes);

    // Counts a finished entry against the budget; a single entry larger than
    // the limit raises the limit to its size.
    TextTexture& Book(const std::string& Key, IDirect3DTexture9* Texture, unsigned TextureWidth, unsigned TextureHeight,
                      int Width, int Height);

    // Drops the oldest entries (of equally old ones the largest, then the
    // first in key order) while the cache holds more than its limit. Now is
    // compared in unsigned 32-bit arithmetic, so the clock may wrap.
    void Evict(DWORD Now);

    // The device goes away: textures are released, entries and count stay.
    void ReleaseTextures();
    // Every entry and its texture.
    void Clear();

    unsigned GetBytes() const { return m_TextCacheBytes; }
    unsigned GetLimit() const { return m_TextCacheLimit; }
    void SetLimit(unsigned LimitBytes) { m_TextCacheLimit = LimitBytes; }
    const std::map<std::string, TextTexture>& GetEntries() const { return m_TextCache; }
    TextTexture* Find(const std::string& Key);

private:
    unsigned m_TextCacheBytes = 0;
    unsigned m_TextCacheLimit = 0;
    std::map<std::string, TextTexture> m_TextCache;
};

}  // namespace nsDX9T::nsGraphics
