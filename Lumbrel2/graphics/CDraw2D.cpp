/*
 * Owns at most one picture reader and draws its texture through DX9TGraphic::DrawSprite, tinted
 * white with the caller's alpha. The three draw methods differ only in the blend states they pass.
 * With no reader or no graphic object, a draw does nothing.
 */
#include "graphics/CDraw2D.h"

#include "DX9TTrace.h"
#include "d3d9/Direct3D9.h"
#include "graphics/DX9TGraphic.h"
#include "graphics/IDraw2DReader.h"

namespace nsDX9T::nsGraphics::nsIDraw2D {

// m_Reader is already null when SetReader runs. A Reader without a texture is refused, so the
// caller checks GetReader to learn who owns it.
CDraw2D::CDraw2D(DX9TGraphic* Graphic, nsIDraw2DReader::IDraw2DReader* Reader) : m_Graphic(Graphic) {
    SetReader(Reader);
}

CDraw2D::~CDraw2D() {
    if (m_Reader) m_Reader->Release();
}

void CDraw2D::Release() { delete this; }

bool CDraw2D::SetReader(nsIDraw2DReader::IDraw2DReader* Reader) {
    if (!Reader) {
        if (m_Reader) m_Reader->Release();
        m_Reader = nullptr;
        return true;
    }
    if (!Reader->IsRead()) {
        DX9TTrace("Failed : CDraw2D::SetReader() Draw2DReader Not IsRead\n");
        return false;
    }
    // Passing in the reader already held keeps it instead of releasing it.
    if (m_Reader && m_Reader != Reader) m_Reader->Release();
    m_Reader = Reader;
    return true;
}

namespace {
// White, with the caller's alpha.
D3DCOLOR Tint(BYTE Alpha) { return static_cast<D3DCOLOR>(Alpha) << 24 | 0x00FFFFFFu; }
}  // namespace

void CDraw2D::Draw(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) {
    if (!m_Reader || !m_Graphic) return;
    // Normal blend is the source times its alpha plus the destination times one minus that alpha;
    // Tint(128) is 0x80FFFFFF, so only the alpha changes the texture.
    m_Graphic->DrawSprite(m_Reader->GetTexture(), X, Y, Tint(Alpha), Src, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                          D3DBLEND_INVSRCALPHA, ScaleX, ScaleY, Degree);
}

void CDraw2D::DrawAdd(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) {
    if (!m_Reader || !m_Graphic) return;
    // Additive blend keeps all of the destination and adds the alpha-weighted source.
    m_Graphic->DrawSprite(m_Reader->GetTexture(), X, Y, Tint(Alpha), Src, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                          D3DBLEND_ONE, ScaleX, ScaleY, Degree);
}

void CDraw2D::DrawSub(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) {
    if (!m_Reader || !m_Graphic) return;
    // Reverse subtract takes the alpha-weighted source away from the destination, which darkens
    // it.
    m_Graphic->DrawSprite(m_Reader->GetTexture(), X, Y, Tint(Alpha), Src, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA,
                          D3DBLEND_ONE, ScaleX, ScaleY, Degree);
}

}  // namespace nsDX9T::nsGraphics::nsIDraw2D
