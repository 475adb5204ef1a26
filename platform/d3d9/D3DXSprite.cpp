/*
 * Implements the sprite as a small state machine over Begin and End and the lost and reset pair.
 * Each Draw rasterises straight into the device's back buffer through RasterQuad. Begin fails
 * while the sprite is already begun or lost, and OnLostDevice also ends an open Begin, so
 * OnResetDevice must come before the next Begin. The sprite holds a child reference on its device
 * for its whole life, and lost and reset calls are counted in the test hooks.
 */
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/D3DX9.h"
#include "d3d9/RasterQuad.h"

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* device) : m_Device(device) {
    m_Device->AddChildRef();
    D3DXMatrixIdentity(&m_Transform);
}

ID3DXSprite::~ID3DXSprite() { m_Device->ReleaseChildRef(); }

HRESULT ID3DXSprite::Begin(DWORD) {
    // Nested Begin calls and a Begin between OnLostDevice and OnResetDevice are both refused.
    if (m_Begun || m_Lost) return D3DERR_INVALIDCALL;
    m_Begun = true;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    m_Transform = *transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = m_Transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* src, const D3DXVECTOR3* center,
                          const D3DXVECTOR3* position, D3DCOLOR color) {
    if (!texture || !m_Begun) return D3DERR_INVALIDCALL;
    // A lost device draws nothing, and that is no error.
    if (!m_Device->CanDraw()) return D3D_OK;
    // Without a source rectangle the whole texture is drawn.
    RasterSource source{&texture->GetRasterPicture(),
                        src ? *src : RECT{0, 0, LONG(texture->GetWidth()), LONG(texture->GetHeight())}};
    D3DXMATRIX place;
    // Moves the texture point Center onto Position: with Center (8,8) and Position (100,50), texel
    // (8,8) lands at (100,50) before the sprite transform.
    D3DXMatrixTranslation(&place, (position ? position->x : 0.0f) - (center ? center->x : 0.0f),
                          (position ? position->y : 0.0f) - (center ? center->y : 0.0f), 0.0f);
    // Row-vector order applies place first and the user transform after it.
    const D3DXMATRIX transform = place * m_Transform;
    RasterTarget target{m_Device->GetBackBufferPixels(), m_Device->GetBackBufferWidth(),
                        m_Device->GetBackBufferHeight(), m_Device->GetBackBufferWidth(), m_Device->GetClipRect()};
    DWORD op = D3DBLENDOP_ADD, srcBlend = D3DBLEND_SRCALPHA, destBlend = D3DBLEND_INVSRCALPHA;
    m_Device->GetRenderState(D3DRS_BLENDOP, &op);
    m_Device->GetRenderState(D3DRS_SRCBLEND, &srcBlend);
    m_Device->GetRenderState(D3DRS_DESTBLEND, &destBlend);
    RasterQuad(target, source, transform, color, RasterBlend{D3DBLENDOP(op), D3DBLEND(srcBlend), D3DBLEND(destBlend)});
    return D3D_OK;
}

HRESULT ID3DXSprite::Flush() { return m_Begun ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT ID3DXSprite::End() {
    if (!m_Begun) return D3DERR_INVALIDCALL;
    m_Begun = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnLostDevice() {
    m_Begun = false;
    m_Lost = true;
    ++D3D9Hooks().SpriteLosts;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnResetDevice() {
    m_Lost = false;
    ++D3D9Hooks().SpriteResets;
    return D3D_OK;
}

HRESULT ID3DXSprite::GetDevice(IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    // The caller receives its own full reference and must Release it; this is separate from the
    // sprite's child reference.
    m_Device->AddRef();
    *device = m_Device;
    return D3D_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!device || !sprite) return D3DERR_INVALIDCALL;
    if (D3D9Hooks().FailSpriteCreate) return D3DERR_OUTOFVIDEOMEMORY;
    *sprite = new ID3DXSprite(device);
    return D3D_OK;
}
