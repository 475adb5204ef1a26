#include "PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "BmpRleDecoder.h"
#include "GiflibDecoder.h"
#include "IcoImage.h"
#include "JpegDecoder.h"
#include "PictureHeader.h"
#include "PngDecoder.h"
#include "StoppingMemoryStream.h"

void SurfaceDeleter::operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }

namespace {

// The decoders of SDL and SDL_image make a surface of their own, of at most
// four bytes a pixel, which is then converted; the others decode straight
// into ARGB.
bool DecodesThroughSdl(PictureType Type) {
    return Type == PictureType::BMP || Type == PictureType::ICO || Type == PictureType::TGA || Type == PictureType::PNM;
}

// SDL's readers take the data through a memory stream, whose reads stop at
// its end; the header readers made sure that the pixels they announce are
// there. Once the player is being stopped its reads fail, and what a reader
// made of them is dropped.
SDL_Surface* DecodeThroughSdl(PictureType Type, const uint8_t* Data, size_t Size) {
    SDL_RWops* Source = OpenStoppingMemoryStream(Data, Size);
    if (!Source) return nullptr;
    SDL_Surface* Picture = nullptr;
    switch (Type) {
        case PictureType::BMP: Picture = SDL_LoadBMP_RW(Source, 0); break;
        case PictureType::ICO: Picture = IMG_LoadICO_RW(Source); break;
        case PictureType::TGA: Picture = IMG_LoadTGA_RW(Source); break;
        case PictureType::PNM: Picture = IMG_LoadPNM_RW(Source); break;
        default: break;
    }
    if (Picture && WasStreamStopped(Source)) {
        SDL_FreeSurface(Picture);
        Picture = nullptr;
    }
    SDL_RWclose(Source);
    return Picture;
}

SDL_Surface* RunDecoder(PictureType Type, const uint8_t* Data, size_t Size) {
    switch (Type) {
        case PictureType::JPEG: return DecodeJpeg(Data, Size);
        case PictureType::PNG: return DecodePng(Data, Size);
        case PictureType::GIF: return DecodeGif(Data, Size);
        case PictureType::BMP:
            if (IsRleBitmap(Data, Size)) return DecodeRleBitmap(Data, Size);
            break;
        case PictureType::ICO: {
            IcoImage Image;
            if (!FindIcoImage(Data, Size, Image)) return nullptr;
            if (Image.Png) return DecodePng(Image.Data, Image.Size);
            break;
        }
        default: break;
    }
    return DecodeThroughSdl(Type, Data, Size);
}

}  // namespace

DecodedPicture DecodePicture(const uint8_t* Data, size_t Size, PictureTypes Allowed, const PictureTarget& Target) {
    DecodedPicture Out;
    Out.Type = DetectPictureType(Data, Size, Allowed);
    if (Out.Type == PictureType::Unknown) return Out;
    PictureSize Declared;
    Out.Result = PictureDecodeResult::Broken;
    if (Size > size_t(INT32_MAX) || !ReadPictureHeader(Out.Type, Data, Size, Declared)) return Out;
    if (!PictureSizeFits(Declared.Width, Declared.Height, Target.MaxSide)) {
        Out.Result = PictureDecodeResult::TooLarge;
        return Out;
    }
    const int64_t Argb = Declared.Width * Declared.Height * kArgbPixelBytes;
    if (PicturePeakBytes(Declared.Width, Declared.Height, DecodesThroughSdl(Out.Type) ? Argb : 0, Target) >
        kMaxPictureMemory) {
        Out.Result = PictureDecodeResult::TooLarge;
        return Out;
    }
    SurfacePtr Picture(RunDecoder(Out.Type, Data, Size));
    if (!Picture) return Out;
    // A decoder that made more than the header declared is not trusted with it.
    if (Picture->w > Declared.Width || Picture->h > Declared.Height) return Out;
    if (Picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
        Picture.reset(SDL_ConvertSurfaceFormat(Picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!Picture) return Out;
    }
    Out.Result = PictureDecodeResult::Decoded;
    Out.Surface = std::move(Picture);
    return Out;
}
