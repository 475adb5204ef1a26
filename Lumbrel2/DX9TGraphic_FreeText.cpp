// Text drawn through the cache of rendered text.
#include "DX9TGraphic.h"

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

}  // namespace nsDX9T::nsGraphics
