#include "PngDecoder.h"

#include <SDL.h>
#include <png.h>

#include <vector>

#include "PictureInput.h"
#include "PngChunk.h"

namespace {

// No chunk that libpng reads whole (the palette, transparency) takes more.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 20;

[[noreturn]] void Fail(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void Quiet(png_structp, png_const_charp) {}

// What a decoding holds, freed however it ends; it lives outside the frame
// that libpng's error jump returns to.
struct PngDecoding {
    PngDecoding(const uint8_t* Data, size_t Size) : Data(Data), Size(Size), Input(Data, Size) {}
    ~PngDecoding() {
        png_destroy_read_struct(&Png, &Info, nullptr);
        if (Surface) SDL_FreeSurface(Surface);
    }

    const uint8_t* Data;
    size_t Size;
    PictureInput Input;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    SDL_Surface* Surface = nullptr;
    std::vector<png_bytep> Rows;
    // Rows of all passes that are still to come, counted once the header is read.
    uint64_t RowsLeft = 0;
    bool AllRowsIn = false;
};

// Once the last row is in, libpng would inflate the rest of the pixel data
// to its end: what comes after it is not read.
void ReadBytes(png_structp Png, png_bytep To, size_t Count) {
    auto* D = static_cast<PngDecoding*>(png_get_io_ptr(Png));
    if (D->AllRowsIn) png_error(Png, "after the last row");
    if (!D->Input.Read(To, Count)) png_error(Png, "cut short or stopped");
}

// Called for every row that libpng inflates, after its other transforms.
void CountRow(png_structp Png, png_row_infop, png_bytep) {
    auto* D = static_cast<PngDecoding*>(png_get_io_ptr(Png));
    if (D->RowsLeft > 0 && --D->RowsLeft == 0) D->AllRowsIn = true;
}

// The rows with pixels in all passes of the picture.
uint64_t RowsToRead(png_uint_32 Width, png_uint_32 Height, bool Interlaced) {
    if (!Interlaced) return Height;
    uint64_t Rows = 0;
    for (int Pass = 0; Pass < 7; ++Pass)
        if (PNG_PASS_COLS(Width, Pass) > 0) Rows += PNG_PASS_ROWS(Height, Pass);
    return Rows;
}

// Every libpng call, under its error jump: false when libpng failed. Ended
// after the last row, the decoding holds if the pixel chunk that it read
// last is whole, as libpng would have found at its end.
bool Decode(PngDecoding& D) {
    if (setjmp(png_jmpbuf(D.Png))) return D.AllRowsIn && PngChunkAtIsWhole(D.Data, D.Size, D.Input.Position());
    png_set_chunk_malloc_max(D.Png, kMaxChunkBytes);
    // Text, colour profiles and every other chunk that makes no pixels are
    // passed over as they are read, neither inflated nor kept; what libpng
    // still reads is the header, palette, transparency and pixels.
    png_set_keep_unknown_chunks(D.Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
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
    png_set_read_user_transform_fn(D.Png, CountRow);
    D.RowsLeft = RowsToRead(Width, Height, png_get_interlace_type(D.Png, D.Info) != PNG_INTERLACE_NONE);
    png_read_update_info(D.Png, D.Info);
    if (png_get_rowbytes(D.Png, D.Info) != size_t(Width) * 4) return false;
    D.Surface = SDL_CreateRGBSurfaceWithFormat(0, int(Width), int(Height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!D.Surface) return false;
    D.Rows.resize(Height);
    for (png_uint_32 Y = 0; Y < Height; ++Y)
        D.Rows[Y] = static_cast<png_bytep>(D.Surface->pixels) + size_t(Y) * size_t(D.Surface->pitch);
    png_read_image(D.Png, D.Rows.data());
    return true;
}

}  // namespace

SDL_Surface* DecodePng(const uint8_t* Data, size_t Size) {
    PngDecoding D(Data, Size);
    D.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!D.Png) return nullptr;
    D.Info = png_create_info_struct(D.Png);
    if (!D.Info) return nullptr;
    png_set_read_fn(D.Png, &D, ReadBytes);
    if (!Decode(D)) return nullptr;
    SDL_Surface* Made = D.Surface;
    D.Surface = nullptr;
    return Made;
}
