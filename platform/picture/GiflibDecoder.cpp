#include "GiflibDecoder.h"

#include <SDL.h>
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PictureInput.h"

namespace {

int ReadBytes(GifFileType* Gif, GifByteType* To, int Count) {
    return Count >= 0 && static_cast<PictureInput*>(Gif->UserData)->Read(To, size_t(Count)) ? Count : 0;
}

struct GifCloser {
    void operator()(GifFileType* Gif) const {
        int Error = 0;
        DGifCloseFile(Gif, &Error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

struct SurfaceFree {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};

// The extensions before the first image, up to its descriptor; the
// transparent index of the last graphic control block among them, or -1.
bool SkipToImage(GifFileType* Gif, int& Transparent) {
    Transparent = -1;
    while (true) {
        GifRecordType Record;
        if (DGifGetRecordType(Gif, &Record) == GIF_ERROR) return false;
        if (Record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(Gif) != GIF_ERROR;
        if (Record != EXTENSION_RECORD_TYPE) return false;  // the trailer before any image
        int Code = 0;
        GifByteType* Block = nullptr;
        if (DGifGetExtension(Gif, &Code, &Block) == GIF_ERROR) return false;
        // Graphic control: length, flags, delay, transparent index.
        if (Code == GRAPHICS_EXT_FUNC_CODE && Block && Block[0] >= 4) Transparent = (Block[1] & 1) ? Block[4] : -1;
        while (Block)
            if (DGifGetExtensionNext(Gif, &Block) == GIF_ERROR) return false;
    }
}

// The first image at its place on the logical screen, which is as large as
// the screen and the image together; what the image does not cover is
// transparent black.
SDL_Surface* DecodeImage(GifFileType* Gif, int Transparent) {
    const GifImageDesc& Image = Gif->Image;
    const ColorMapObject* Colors = Image.ColorMap ? Image.ColorMap : Gif->SColorMap;
    if (Image.Width <= 0 || Image.Height <= 0 || Image.Left < 0 || Image.Top < 0 || !Colors || Colors->ColorCount <= 0)
        return nullptr;
    const int Width = std::max(Gif->SWidth, Image.Left + Image.Width);
    const int Height = std::max(Gif->SHeight, Image.Top + Image.Height);
    std::unique_ptr<SDL_Surface, SurfaceFree> Surface(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32,
                                                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!Surface) return nullptr;
    uint32_t Palette[256];
    for (int i = 0; i < 256; ++i) {
        const GifColorType* C = i < Colors->ColorCount ? &Colors->Colors[i] : nullptr;
        const uint32_t Color = C ? 0xFF000000u | (uint32_t(C->Red) << 16) | (uint32_t(C->Green) << 8) | C->Blue
                                 : 0xFF000000u;
        Palette[i] = i == Transparent ? (Color & 0x00FFFFFFu) : Color;
    }
    // Interlaced rows come in four passes: every 8th from 0, every 8th from
    // 4, every 4th from 2, every 2nd from 1.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int Passes = Image.Interlace ? 4 : 1;
    std::vector<GifPixelType> Line(size_t(Image.Width));
    for (int Pass = 0; Pass < Passes; ++Pass) {
        for (int Y = Image.Interlace ? kStart[Pass] : 0; Y < Image.Height; Y += Image.Interlace ? kStep[Pass] : 1) {
            if (DGifGetLine(Gif, Line.data(), Image.Width) == GIF_ERROR) return nullptr;
            uint32_t* To = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Surface->pixels) +
                                                       size_t(Image.Top + Y) * size_t(Surface->pitch)) +
                           Image.Left;
            for (int X = 0; X < Image.Width; ++X) To[X] = Palette[Line[size_t(X)]];
        }
    }
    return Surface.release();
}

}  // namespace

SDL_Surface* DecodeGif(const uint8_t* Data, size_t Size) {
    if (!Data || Size == 0) return nullptr;
    PictureInput Input(Data, Size);
    int Error = 0;
    GifPtr Gif(DGifOpen(&Input, ReadBytes, &Error));
    int Transparent = -1;
    if (!Gif || !SkipToImage(Gif.get(), Transparent)) return nullptr;
    return DecodeImage(Gif.get(), Transparent);
}
