// Text drawn through the cache of rendered text.
#include "graphics/DX9TGraphic.h"

#include <algorithm>

#include "win32/WinTime.h"

namespace nsDX9T::nsGraphics {

void DX9TGraphic::DrawFreeText(const std::string& Text, int X, int Y, D3DCOLOR Color, const std::string& FontName,
                               int Size, bool Bold, bool Italic, float Degree, D3DBLENDOP BlendOp, D3DBLEND SrcBlend,
                               D3DBLEND DestBlend) {
    // Without a device (the window is gone) nothing is rendered or cached.
    if (!m_Device || !m_Sprite) return;
    TextTexture* Entry = m_TextCache.Prepare(m_Device, Text, FontName, Size, Bold, Italic);
    if (!Entry) return;
    const RECT Source{0, 0, Entry->width, Entry->height};
    DrawSprite(Entry->texture, X, Y, Color, &Source, BlendOp, SrcBlend, DestBlend, 1.0f, 1.0f, Degree);
    Entry->lastUse = timeGetTime();
}

void DX9TGraphic::DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, D3DCOLOR Color,
                                   const std::string& FontName, int Size, bool Bold, bool Italic, float Degree,
                                   D3DBLENDOP BlendOp, D3DBLEND SrcBlend, D3DBLEND DestBlend) {
    if (HeadBytes >= Text.size())
        return DrawFreeText(Text, X, Y, Color, FontName, Size, Bold, Italic, Degree, BlendOp, SrcBlend, DestBlend);
    if (!m_Device || !m_Sprite) return;
    // A part of the whole text turns about another centre than the whole:
    // turned, the head is its own text.
    if (Degree == 0.0f) {
        TextTexture* Entry = m_TextCache.Prepare(m_Device, Text, FontName, Size, Bold, Italic);
        if (!Entry) return;
        const int Width = DX9TTextCache::HeadWidth(*Entry, Text, HeadBytes);
        if (Width >= 0) {
            const RECT Source{0, 0, std::min(Width, Entry->width), Entry->height};
            DrawSprite(Entry->texture, X, Y, Color, &Source, BlendOp, SrcBlend, DestBlend, 1.0f, 1.0f, Degree);
            Entry->lastUse = timeGetTime();
            return;
        }
    }
    DrawFreeText(Text.substr(0, HeadBytes), X, Y, Color, FontName, Size, Bold, Italic, Degree, BlendOp, SrcBlend,
                 DestBlend);
}

}  // namespace nsDX9T::nsGraphics
