#include "CGraphicLoader.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "CFastPlane.h"
#include "picture/PictureDecoder.h"

namespace {

IKitPictureDecoder* g_KGADecoder = nullptr;

// A plane the kit can make, within the memory a picture may take: a kga
// picture is unpacked into it, or into a block of its size first.
bool SizeFits(int64_t W, int64_t H) {
    return PictureSizeFits(W, H, CFastPlane::kMaxSide) && W * H <= CFastPlane::kMaxPixels;
}

// Decoded pictures become planes of their size.
const PictureTarget kPlaneTarget{CFastPlane::kMaxSide};

// The formats of the system decoder step; BMP has its own step before kga.
constexpr PictureTypes kSystemTypes = PictureTypeBit(PictureType::JPEG) | PictureTypeBit(PictureType::PNG) |
                                      PictureTypeBit(PictureType::GIF) | PictureTypeBit(PictureType::ICO);

// The loader's answer for a picture that the decoders did not make.
int FailureOf(PictureDecodeResult Result) {
    switch (Result) {
        case PictureDecodeResult::Unknown: return 1;
        case PictureDecodeResult::TooLarge: return -1;
        default: return 2;
    }
}

// The plane of the plain kind, with the picture's colours; any alpha is dropped.
int CopySurface(const DecodedPicture& Picture, CFastPlane& Target) {
    if (Picture.Result != PictureDecodeResult::Decoded) return FailureOf(Picture.Result);
    SDL_Surface* Argb = Picture.Surface.get();
    if (!SizeFits(Argb->w, Argb->h)) return -1;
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
    // Data that begins as a BMP is no other format's: it is a BMP or nothing.
    return CopySurface(DecodePicture(m_Data, m_Size, PictureTypeBit(PictureType::BMP), kPlaneTarget), Target);
}

int CGraphicLoader::LoadSystem(CFastPlane& Target) {
    return CopySurface(DecodePicture(m_Data, m_Size, kSystemTypes, kPlaneTarget), Target);
}
