#include <SDL.h>
#include <algorithm>
#include <cstring>
#include "d3d9/ColorKey.h"
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/D3DX9.h"
#include "d3d9/LastDecodedPicture.h"
#include "d3d9/TexelPool.h"
#include "picture/PictureDecoder.h"

namespace {

UINT NextPowerOfTwo(UINT v) {
    UINT p = 1;
    while (p < v && p <= D3DX_MAX_TEXTURE_SIDE) p <<= 1;
    return p;
}

bool SideFits(UINT v) { return v >= 1 && v <= D3DX_MAX_TEXTURE_SIDE; }

// A side of the texture made of a picture side: an explicit size crops or
// pads; pictures are never scaled.
UINT TextureSide(UINT picture, UINT asked) {
    if (asked == D3DX_DEFAULT || asked == 0) return NextPowerOfTwo(picture);
    return asked == D3DX_DEFAULT_NONPOW2 ? picture : asked;
}

bool TakeInjectedFailure() {
    int& n = D3D9Hooks().FailTextureCreates;
    if (n <= 0) return false;
    --n;
    return true;
}

// The formats this D3DX reads; each is told from its own bytes, TGA from a
// header that holds together, and nothing else is guessed at.
constexpr PictureTypes kTextureTypes = PictureTypeBit(PictureType::PNG) | PictureTypeBit(PictureType::BMP) |
                                       PictureTypeBit(PictureType::JPEG) | PictureTypeBit(PictureType::TGA) |
                                       PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::PNM);

static_assert(D3DX_MAX_PICTURE_TEXELS * kArgbPixelBytes * 2 <= kMaxPictureMemory &&
                  D3DX_MAX_PICTURE_TEXELS * 2 * kArgbPixelBytes * 2 > kMaxPictureMemory,
              "the largest power-of-two texture that fits twice in a picture's memory");

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT, DWORD, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == D3DX_DEFAULT || width == 0) width = 1;
    if (height == D3DX_DEFAULT || height == 0) height = 1;
    if (!SideFits(width) || !SideFits(height)) return D3DERR_INVALIDCALL;
    if (TakeInjectedFailure()) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DTexture9(device, width, height, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format, pool);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT, DWORD, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD,
                                            D3DCOLOR colorKey, void*, void*, IDirect3DTexture9** texture) {
    if (!device || !texture || !data || size == 0) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (TakeInjectedFailure()) return D3DERR_OUTOFVIDEOMEMORY;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    // A picture's plain and keyed textures come of the same file one after the other.
    const LastDecodedPicture::Source source = LastDecodedPicture::SourceOf(data, size, width, height, format);
    LastDecodedPicture::Picture made = LastDecodedPicture::Find(source, colorKey);
    if (made.Texels) {
        *texture = new IDirect3DTexture9(device, made.Width, made.Height, format, pool, std::move(made.Texels));
        return D3D_OK;
    }
    // No picture is decoded whose sides could not make a texture, nor one
    // whose texture, beside the picture or in the premultiplied form its
    // drawing makes, would take more than a picture may.
    PictureTarget target{D3DX_MAX_TEXTURE_SIDE};
    target.Bytes = [width, height](int64_t w, int64_t h) {
        return int64_t(TextureSide(UINT(w), width)) * TextureSide(UINT(h), height) * 4;
    };
    target.HeldCopies = 2;
    ++D3D9Hooks().PictureDecodes;
    DecodedPicture decoded = DecodePicture(static_cast<const uint8_t*>(data), size, kTextureTypes, target);
    if (decoded.Result != PictureDecodeResult::Decoded) return D3DERR_INVALIDCALL;
    SDL_Surface* picture = decoded.Surface.get();
    const UINT pw = UINT(picture->w), ph = UINT(picture->h);
    const UINT tw = TextureSide(pw, width), th = TextureSide(ph, height);
    if (!SideFits(pw) || !SideFits(ph) || !SideFits(tw) || !SideFits(th)) return D3DERR_INVALIDCALL;
    const UINT cw = std::min(pw, tw), ch = std::min(ph, th);
    made = {TexelPool::Share(TexelPool::TakeAround(tw, th, cw, ch)), tw, th, cw, ch};
    SDL_LockSurface(picture);
    for (UINT y = 0; y < ch; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                           size_t(y) * size_t(picture->pitch));
        CopyWithColorKey(in, cw, colorKey, made.Texels->data() + size_t(y) * tw);
    }
    SDL_UnlockSurface(picture);
    LastDecodedPicture::Remember(source, colorKey, made);
    *texture = new IDirect3DTexture9(device, tw, th, format, pool, std::move(made.Texels));
    return D3D_OK;
}
