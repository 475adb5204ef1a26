#include "PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "PictureHeader.h"

void SurfaceDeleter::operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }

namespace {

SDL_Surface* RunDecoder(PictureType Type, const uint8_t* Data, size_t Size, int64_t MaxSide) {
    if (Type == PictureType::JPEG) return DecodeJpeg(Data, Size, MaxSide);
    if (Type == PictureType::GIF) return DecodeGif(Data, Size);
    SDL_RWops* Source = SDL_RWFromConstMem(Data, int(Size));
    if (!Source) return nullptr;
    SDL_Surface* Picture = nullptr;
    switch (Type) {
        case PictureType::BMP: Picture = SDL_LoadBMP_RW(Source, 0); break;
        case PictureType::PNG: Picture = IMG_LoadPNG_RW(Source); break;
        case PictureType::ICO: Picture = IMG_LoadICO_RW(Source); break;
        case PictureType::TGA: Picture = IMG_LoadTGA_RW(Source); break;
        case PictureType::PNM: Picture = IMG_LoadPNM_RW(Source); break;
        default: break;
    }
    SDL_RWclose(Source);
    return Picture;
}

}  // namespace

DecodedPicture DecodePicture(const uint8_t* Data, size_t Size, PictureTypes Allowed, int64_t MaxSide) {
    DecodedPicture Out;
    Out.Type = DetectPictureType(Data, Size, Allowed);
    if (Out.Type == PictureType::Unknown) return Out;
    PictureSize Declared;
    Out.Result = PictureDecodeResult::Broken;
    if (Size > size_t(INT32_MAX) || !ReadPictureHeader(Out.Type, Data, Size, Declared)) return Out;
    if (!PictureSizeFits(Declared.Width, Declared.Height, MaxSide)) {
        Out.Result = PictureDecodeResult::TooLarge;
        return Out;
    }
    SurfacePtr Picture(RunDecoder(Out.Type, Data, Size, MaxSide));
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
