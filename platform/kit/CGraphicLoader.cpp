#include "CGraphicLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "CFastPlane.h"

namespace {

IKitPictureDecoder* g_KGADecoder = nullptr;

uint32_t U32(const BYTE* P) { return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24); }
uint16_t U16(const BYTE* P) { return uint16_t(P[0] | (P[1] << 8)); }

bool SizeFits(int64_t W, int64_t H) {
    return W > 0 && H > 0 && W <= CFastPlane::kMaxSide && H <= CFastPlane::kMaxSide &&
           W * H <= CFastPlane::kMaxPixels;
}

// Checks the headers of a BMP file before any decoder allocates for it: the
// sizes, depth, compression and palette must be plausible and the pixel rows
// of an uncompressed picture must lie inside the data.
bool IsSoundBMP(const BYTE* Data, size_t Size) {
    if (Size < 26) return false;
    const uint32_t OffBits = U32(Data + 10);
    const uint32_t InfoSize = U32(Data + 14);
    int64_t W, H;
    uint32_t Bpp, Compression = 0, ColorsUsed = 0;
    size_t PaletteEntry = 4;
    if (InfoSize == 12) {
        W = U16(Data + 18);
        H = int16_t(U16(Data + 20));
        Bpp = U16(Data + 24);
        PaletteEntry = 3;
    } else if (InfoSize >= 40 && InfoSize <= 124) {
        if (Size < 14 + size_t(InfoSize)) return false;
        W = int32_t(U32(Data + 18));
        H = int32_t(U32(Data + 22));
        Bpp = U16(Data + 28);
        Compression = U32(Data + 30);
        ColorsUsed = U32(Data + 46);
    } else {
        return false;
    }
    if (14 + size_t(InfoSize) > Size) return false;
    const int64_t AbsH = H < 0 ? -H : H;
    if (!SizeFits(W, AbsH)) return false;
    switch (Bpp) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
    }
    switch (Compression) {
        case 0: break;
        case 1: if (Bpp != 8 || H < 0) return false; break;
        case 2: if (Bpp != 4 || H < 0) return false; break;
        case 3: if (Bpp != 16 && Bpp != 32) return false; break;
        default: return false;
    }
    size_t HeaderEnd = 14 + size_t(InfoSize) + (Compression == 3 && InfoSize == 40 ? 12 : 0);
    if (Bpp <= 8) {
        const uint64_t MaxColors = uint64_t(1) << Bpp;
        if (ColorsUsed > MaxColors) return false;
        HeaderEnd += size_t(ColorsUsed ? ColorsUsed : MaxColors) * PaletteEntry;
    }
    if (HeaderEnd > Size || OffBits < 14 + InfoSize || OffBits >= Size) return false;
    if (Compression == 0 || Compression == 3) {
        const uint64_t Stride = ((uint64_t(W) * Bpp + 31) / 32) * 4;
        if (Stride * uint64_t(AbsH) > Size - OffBits) return false;
    }
    return true;
}

// The plane of the plain kind, with the surface's colours; any alpha is dropped.
int CopySurface(SDL_Surface* Surface, CFastPlane& Target) {
    if (!Surface) return 2;
    if (!SizeFits(Surface->w, Surface->h)) {
        SDL_FreeSurface(Surface);
        return -1;
    }
    SDL_Surface* Argb = SDL_ConvertSurfaceFormat(Surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(Surface);
    if (!Argb) return 2;
    int Result = Target.Create(Argb->w, Argb->h, false);
    if (Result == 0) {
        SDL_LockSurface(Argb);
        for (int Y = 0; Y < Argb->h; ++Y) {
            const uint32_t* Src = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(Argb->pixels) +
                                                                    size_t(Y) * size_t(Argb->pitch));
            uint32_t* Dst = reinterpret_cast<uint32_t*>(Target.GetPixels() + size_t(Y) * size_t(Target.GetPitch()));
            for (int X = 0; X < Argb->w; ++X) Dst[X] = Src[X] & 0x00FFFFFFu;
        }
        SDL_UnlockSurface(Argb);
    } else {
        Result = -1;
    }
    SDL_FreeSurface(Argb);
    return Result;
}

}  // namespace

void CGraphicLoader::SetKGADecoder(IKitPictureDecoder* Decoder) { g_KGADecoder = Decoder; }

IKitPictureDecoder* CGraphicLoader::GetKGADecoder() { return g_KGADecoder; }

int CGraphicLoader::Load(const std::string& Name, const BYTE* Data, size_t Size, CFastPlane& Target) {
    m_Name = &Name;
    m_Data = Data;
    m_Size = Data ? Size : 0;
    m_Width = m_Height = 0;
    m_HasAlpha = false;
    if (m_Size == 0) return 1;

    if (m_Size > 53 && m_Data[0] == 'B' && m_Data[1] == 'M') return LoadBMP(Target);
    if (DetectKGA() == 0) {
        if (!SizeFits(m_Width, m_Height) || Target.Create(m_Width, m_Height, m_HasAlpha) != 0) return -1;
        return RenderKGA(Target) == 0 ? 0 : 2;
    }
    return LoadSystem(Target);
}

int CGraphicLoader::DetectKGA() {
    if (!g_KGADecoder || !m_Name) return 1;
    int W = 0, H = 0;
    bool Alpha = false;
    int Result = g_KGADecoder->Detect(*m_Name, m_Data, m_Size, &W, &H, &Alpha);
    if (Result == 0) {
        m_Width = W;
        m_Height = H;
        m_HasAlpha = Alpha;
    }
    return Result;
}

int CGraphicLoader::RenderKGA(CFastPlane& Target) {
    if (!g_KGADecoder) return -1;
    return g_KGADecoder->Render(m_Data, m_Size, Target);
}

int CGraphicLoader::LoadBMP(CFastPlane& Target) {
    if (!IsSoundBMP(m_Data, m_Size)) return 2;
    SDL_RWops* Rw = SDL_RWFromConstMem(m_Data, int(m_Size > size_t(INT32_MAX) ? INT32_MAX : m_Size));
    if (!Rw) return 2;
    return CopySurface(SDL_LoadBMP_RW(Rw, 1), Target);
}

int CGraphicLoader::LoadSystem(CFastPlane& Target) {
    if (m_Size > size_t(INT32_MAX)) return 1;
    SDL_RWops* Rw = SDL_RWFromConstMem(m_Data, int(m_Size));
    if (!Rw) return 1;
    // Only these formats; SDL_image would take many more.
    const char* Type = IMG_isJPG(Rw) ? "JPG" : IMG_isPNG(Rw) ? "PNG" : IMG_isGIF(Rw) ? "GIF" : IMG_isICO(Rw) ? "ICO" : nullptr;
    if (!Type) {
        SDL_RWclose(Rw);
        return 1;
    }
    return CopySurface(IMG_LoadTyped_RW(Rw, 1, Type), Target);
}
