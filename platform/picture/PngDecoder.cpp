#include "PngDecoder.h"

#include <SDL.h>
#include <png.h>

#include <vector>

#include "PictureInput.h"

namespace {

// No ancillary chunk that libpng keeps (text, profiles) takes more.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 20;

[[noreturn]] void Fail(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void Quiet(png_structp, png_const_charp) {}

void ReadBytes(png_structp Png, png_bytep To, size_t Count) {
    if (!static_cast<PictureInput*>(png_get_io_ptr(Png))->Read(To, Count)) png_error(Png, "cut short");
}

// What a decoding holds, freed however it ends; it lives outside the frame
// that libpng's error jump returns to.
struct PngDecoding {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    SDL_Surface* Surface = nullptr;
    std::vector<png_bytep> Rows;

    ~PngDecoding() {
        png_destroy_read_struct(&Png, &Info, nullptr);
        if (Surface) SDL_FreeSurface(Surface);
    }
};

// Every libpng call, under its error jump: false when libpng failed.
bool Decode(PngDecoding& D) {
    if (setjmp(png_jmpbuf(D.Png))) return false;
    png_set_chunk_malloc_max(D.Png, kMaxChunkBytes);
    png_read_info(D.Png, D.Info);
    const png_uint_32 Width = png_get_image_width(D.Png, D.Info), Height = png_get_image_height(D.Png, D.Info);
    png_set_expand(D.Png);
    png_set_strip_16(D.Png);
    png_set_gray_to_rgb(D.Png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(D.Png);  // ARGB8888 lies in memory as blue, green, red, alpha
    png_set_filler(D.Png, 0xFF, PNG_FILLER_AFTER);
#else
    png_set_filler(D.Png, 0xFF, PNG_FILLER_AFTER);
    png_set_swap_alpha(D.Png);
#endif
    png_set_interlace_handling(D.Png);
    png_read_update_info(D.Png, D.Info);
    if (png_get_rowbytes(D.Png, D.Info) != size_t(Width) * 4) return false;
    D.Surface = SDL_CreateRGBSurfaceWithFormat(0, int(Width), int(Height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!D.Surface) return false;
    D.Rows.resize(Height);
    for (png_uint_32 Y = 0; Y < Height; ++Y)
        D.Rows[Y] = static_cast<png_bytep>(D.Surface->pixels) + size_t(Y) * size_t(D.Surface->pitch);
    png_read_image(D.Png, D.Rows.data());
    // What follows the last row is not read.
    return true;
}

}  // namespace

SDL_Surface* DecodePng(const uint8_t* Data, size_t Size) {
    PictureInput Input(Data, Size);
    PngDecoding D;
    D.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!D.Png) return nullptr;
    D.Info = png_create_info_struct(D.Png);
    if (!D.Info) return nullptr;
    png_set_read_fn(D.Png, &Input, ReadBytes);
    if (!Decode(D)) return nullptr;
    SDL_Surface* Made = D.Surface;
    D.Surface = nullptr;
    return Made;
}
