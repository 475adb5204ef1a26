/*
 * Keeps one level of 32-bit texels for a Direct3D 9 texture, possibly shared with other textures
 * through pool texels. LockRect hands out a pointer into them. A write lock first calls
 * TexelsForWriting, which gets texels this texture alone holds and drops the cached RasterPicture.
 * GetRasterPicture rebuilds that picture lazily from the current texels. Each texture holds one
 * child reference on its device for its whole life.
 */
#include <cstddef>
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/Direct3D9.h"
#include "d3d9/LastDecodedPicture.h"
#include "d3d9/RasterPicture.h"
#include "d3d9/TexelPool.h"

// The size_t product cannot wrap as a UINT product could: 256 × 128 asks the pool for 32768
// texels.
IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DTexture9(device, width, height, format, pool,
                        TexelPool::Share(TexelPool::Take(size_t(width) * size_t(height)))) {}

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                     TexelPool::SharedTexels texels)
    : m_Device(device), m_Width(width), m_Height(height), m_Format(format), m_Pool(pool), m_Pixels(std::move(texels)) {
    if (m_Device) m_Device->AddChildRef();
}

IDirect3DTexture9::~IDirect3DTexture9() {
    // The raster picture points into the texels, so it goes first.
    m_Raster.reset();
    m_Pixels.reset();
    if (m_Device) m_Device->ReleaseChildRef();
}

// The dropped picture and white-coverage mark described the old contents, which the caller is
// about to overwrite.
uint32_t* IDirect3DTexture9::TexelsForWriting() {
    m_Raster.reset();
    m_WhiteCoverage = false;
    m_Pixels = LastDecodedPicture::ForWriting(std::move(m_Pixels));
    return m_Pixels->data();
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level != 0 || !locked || m_Locked) return D3DERR_INVALIDCALL;
    // Test hook: while the count is positive, each lock fails and uses up one.
    int& failures = D3D9Hooks().FailTextureLocks;
    if (failures > 0) {
        --failures;
        return D3DERR_INVALIDCALL;
    }
    size_t offset = 0;
    if (rect) {
        // The rect must be non-empty and inside the level: left 0 with right 0 is refused, as is a
        // right edge past m_Width.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            UINT(rect->right) > m_Width || UINT(rect->bottom) > m_Height)
            return D3DERR_INVALIDCALL;
        // Rows are m_Width texels apart: top 2 and left 3 on a 64-wide texture give offset 131.
        offset = size_t(rect->top) * m_Width + size_t(rect->left);
    }
    // What was prepared for drawing is made again after a write.
    m_LockedForWrite = !(flags & D3DLOCK_READONLY);
    uint32_t* texels = m_LockedForWrite ? TexelsForWriting() : m_Pixels->data();
    // The pitch is in bytes, four per texel, with no padding between rows.
    locked->Pitch = int32_t(m_Width * 4);
    locked->pBits = texels + offset;
    m_Locked = true;
    return D3D_OK;
}

const RasterPicture& IDirect3DTexture9::GetRasterPicture() {
    if (!m_Raster)
        m_Raster = std::make_unique<RasterPicture>(m_Pixels->data(), int(m_Width), int(m_Height), int(m_Width),
                                                   m_WhiteCoverage);
    return *m_Raster;
}

void IDirect3DTexture9::MarkWhiteCoverage() {
    if (m_Locked || m_WhiteCoverage) return;
    m_Raster.reset();
    m_WhiteCoverage = true;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level != 0 || !m_Locked) return D3DERR_INVALIDCALL;
    m_Locked = false;
    // A picture built during a write lock may have seen half-written texels.
    if (m_LockedForWrite) m_Raster.reset();
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_Format, D3DRTYPE_TEXTURE, 0, m_Pool, m_Width, m_Height};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetDevice(IDirect3DDevice9** device) {
    if (!device || !m_Device) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own.
    m_Device->AddRef();
    *device = m_Device;
    return D3D_OK;
}
