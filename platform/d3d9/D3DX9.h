// The D3DX9 subset: matrices in row-vector order, one sprite drawn by the
// software rasteriser, and textures made empty or from picture files in
// memory (PNG, BMP, JPEG, TGA, GIF and PNM through SDL2_image; DDS, HDR and
// PFM are not read).
#pragma once
#include "d3d9/Direct3D9.h"

inline constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
inline constexpr DWORD D3DX_FILTER_NONE = 1;
inline constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x10;

// The largest texture side the stand-in makes.
inline constexpr UINT D3DX_MAX_TEXTURE_SIDE = 8192;
// The most texels of a texture made from a picture file (4096 x 2048): it
// and the premultiplied copy its drawing makes, each side a power of two,
// take no more than a picture may (picture/PictureLimits.h).
inline constexpr int64_t D3DX_MAX_PICTURE_TEXELS = int64_t(1) << 23;

struct D3DXVECTOR3 {
    float x, y, z;
};

struct D3DXMATRIX {
    float m[4][4];
    D3DXMATRIX operator*(const D3DXMATRIX& Right) const;
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* Out);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* Out, float X, float Y, float Z);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* Out, float X, float Y, float Z);
// On a y-down screen a positive angle turns clockwise.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* Out, float Angle);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* Out, const D3DXMATRIX* A, const D3DXMATRIX* B);

// Draws texture rectangles through a transform into the device's back
// buffer, with the device's current blend states. Draw rasterises at once,
// so Flush has nothing left to do.
class ID3DXSprite : public D3D9RefCounted {
public:
    explicit ID3DXSprite(IDirect3DDevice9* Device);

    HRESULT Begin(DWORD Flags);
    HRESULT SetTransform(const D3DXMATRIX* Transform);
    HRESULT GetTransform(D3DXMATRIX* Transform);
    HRESULT Draw(IDirect3DTexture9* Texture, const RECT* Src, const D3DXVECTOR3* Center, const D3DXVECTOR3* Position,
                 D3DCOLOR Color);
    HRESULT Flush();
    HRESULT End();
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();
    HRESULT GetDevice(IDirect3DDevice9** Device);

    bool IsBegun() const { return m_Begun; }
    bool IsLost() const { return m_Lost; }

private:
    ~ID3DXSprite() override;

    IDirect3DDevice9* m_Device;
    D3DXMATRIX m_Transform;
    bool m_Begun = false;
    bool m_Lost = false;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* Device, ID3DXSprite** Sprite);

// A zeroed texture; sides of 0 or above the maximum fail.
HRESULT D3DXCreateTexture(IDirect3DDevice9* Device, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** Texture);

// The picture is held unscaled in the top-left corner of a texture whose
// sides are rounded up to powers of two (D3DX_DEFAULT), the rest transparent
// black. With a colour key other than 0, a pixel whose whole ARGB value
// equals the key becomes transparent black.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* Device, const void* Data, UINT DataSize, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey, void* SrcInfo,
                                            void* Palette, IDirect3DTexture9** Texture);
