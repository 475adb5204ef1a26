/*
 * Adapts the engine's draw requests to the Direct3D 9 graphics object. Each picture is kept in two
 * CDraw2DCache instances over the same pack, one plain and one built with the colour key. The
 * plain cache decides whether a picture is loaded: loading and drawing both test it first, and the
 * keyed cache is used only when the key is non-zero. Colours arrive as COLORREF plus a separate
 * alpha and are turned into D3DCOLOR before reaching the graphics. Text and rectangles are drawn
 * with ordinary source-alpha blending.
 */
#include "framework/DrawManagerfD.h"

#include "d3d9/Direct3D9.h"
#include "graphics/CDraw2D.h"
#include "graphics/DX9TGraphic.h"

namespace nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD {

// The keyed cache gets ColorKey and the plain one 0; both read from the same pack directory and
// pack name.
DrawManagerfD::DrawManagerfD(nsGraphics::DX9TGraphic* Graphic, D3DCOLOR ColorKey,
                             nsFilePack::FilePackDirectory* PackDirectory, const std::string& PackName)
    : m_Graphic(Graphic),
      m_ColorKey(ColorKey),
      m_KeyedCache(Graphic, ColorKey, PackDirectory, PackName),
      m_PlainCache(Graphic, 0, PackDirectory, PackName) {}

DrawManagerfD::~DrawManagerfD() = default;

// COLORREF keeps red in the low byte and D3DCOLOR is ARGB. For example, A 0x80 and Color
// 0x00336699 (red 0x99, green 0x66, blue 0x33) give 0x80996633.
D3DCOLOR DrawManagerfD::ToD3DColor(BYTE A, COLORREF Color) {
    const DWORD R = Color & 0xFF, G = (Color >> 8) & 0xFF, B = (Color >> 16) & 0xFF;
    return static_cast<DWORD>(A) << 24 | R << 16 | G << 8 | B;
}

// The size and full-screen queries and the calls below are passed straight to the graphics.
int DrawManagerfD::GetScreenWidth() const { return m_Graphic->GetWidth(); }
int DrawManagerfD::GetScreenHeight() const { return m_Graphic->GetHeight(); }
bool DrawManagerfD::IsFullScreen() const { return m_Graphic->IsFullScreen(); }
void DrawManagerfD::SetFullScreen(bool FullScreen) { m_Graphic->SetFullScreen(FullScreen); }
void DrawManagerfD::Present() { m_Graphic->Present(); }

bool DrawManagerfD::_LoadGraphic(const char* Name) {
    // A null name, or a picture already in the plain cache, returns false without loading
    // anything.
    if (!Name || m_PlainCache.Get(Name)) return false;
    // The plain picture is read first and decides, so that a picture that
    // cannot be read leaves both caches as they were; each picture is read
    // once a cache, not once more to test it.
    if (!m_PlainCache.LoadReadable(Name, Name)) return false;
    // The keyed load's result is not checked; a picture missing from the keyed cache is simply not
    // drawn by the keyed calls.
    if (m_ColorKey != 0) m_KeyedCache.Load(Name, Name);
    return true;
}

bool DrawManagerfD::_UnloadGraphic(const char* Name) {
    // Always answers true, whether or not the picture was loaded.
    if (!Name) return true;
    m_PlainCache.Erase(Name);
    if (m_ColorKey != 0) m_KeyedCache.Erase(Name);
    return true;
}

// The clear colour is always opaque, with alpha 255.
void DrawManagerfD::_Clear(COLORREF Color) { m_Graphic->Clear(ToD3DColor(255, Color)); }

void DrawManagerfD::DrawPicture(bool Keyed, Blend How, const std::string& File, int X, int Y, BYTE A, RECT SrcRect,
                                float ScalingX, float ScalingY, float Degree) {
    // A picture not in the plain cache is not drawn, even when a keyed copy exists.
    if (!m_PlainCache.Get(File)) return;
    // With a zero key, keyed requests fall back to the plain cache.
    nsGraphics::CDraw2DCache& Cache = Keyed && m_ColorKey != 0 ? m_KeyedCache : m_PlainCache;
    nsGraphics::nsIDraw2D::CDraw2D* Drawable = Cache.Get(File);
    if (!Drawable) return;
    // A Blend value other than these three draws nothing.
    switch (How) {
        case Blend::Normal: Drawable->Draw(X, Y, A, &SrcRect, ScalingX, ScalingY, Degree); break;
        case Blend::Add: Drawable->DrawAdd(X, Y, A, &SrcRect, ScalingX, ScalingY, Degree); break;
        case Blend::Sub: Drawable->DrawSub(X, Y, A, &SrcRect, ScalingX, ScalingY, Degree); break;
    }
}

// The three calls without NoColorKey draw the keyed copy; the three below draw the plain one.
void DrawManagerfD::_Blt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                         float Degree) {
    DrawPicture(true, Blend::Normal, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}
void DrawManagerfD::_AddBlt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                            float Degree) {
    DrawPicture(true, Blend::Add, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}
void DrawManagerfD::_SubBlt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                            float Degree) {
    DrawPicture(true, Blend::Sub, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}
void DrawManagerfD::_BltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                   float ScalingY, float Degree) {
    DrawPicture(false, Blend::Normal, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}
void DrawManagerfD::_AddBltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                      float ScalingY, float Degree) {
    DrawPicture(false, Blend::Add, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}
void DrawManagerfD::_SubBltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                      float ScalingY, float Degree) {
    DrawPicture(false, Blend::Sub, File, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DrawManagerfD::_DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName,
                                  int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree) {
    // Source-alpha blending: A from the request scales the text over what is already drawn.
    m_Graphic->DrawFreeText(Text, X, Y, ToD3DColor(A, Color), FontName, FontSize, IsBold, IsItalic, Degree,
                            D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void DrawManagerfD::_DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                      const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                      bool IsItalic, float Degree) {
    // The same as free text, with HeadBytes passed on to the graphics.
    m_Graphic->DrawFreeTextHead(Text, HeadBytes, X, Y, ToD3DColor(A, Color), FontName, FontSize, IsBold, IsItalic,
                                Degree, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void DrawManagerfD::_DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) {
    // The rectangle is filled with the same alpha blending as text, and Degree is passed on
    // unchanged.
    m_Graphic->FillRect(Rect, ToD3DColor(A, Color), Degree, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD
