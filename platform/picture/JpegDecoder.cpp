#include "JpegDecoder.h"

#include <SDL.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "PictureHeader.h"
#include "PictureLimits.h"
#include "PictureStop.h"

namespace {

// Every scan passes over all blocks of its components, however little it
// adds: a picture may take many scans, but not many passes over a large one.
constexpr int kMaxScans = 1000;
constexpr int64_t kMaxScanBlocks = kMaxPicturePixels / 2;

struct ErrorExit {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

struct ScanBudget {
    jpeg_progress_mgr Manager;
    int LastScan = 0;
    int Scans = 0;
    int64_t Blocks = 0;
};

[[noreturn]] void Fail(j_common_ptr Info) { std::longjmp(reinterpret_cast<ErrorExit*>(Info->err)->Jump, 1); }
void Quiet(j_common_ptr) {}
void QuietMessage(j_common_ptr, int) {}

// Errors jump to Errors, and nothing is printed.
void Prepare(jpeg_decompress_struct& Info, ErrorExit& Errors) {
    Info.err = jpeg_std_error(&Errors.Manager);
    Errors.Manager.error_exit = Fail;
    Errors.Manager.output_message = Quiet;
    Errors.Manager.emit_message = QuietMessage;
}

// Asked as libjpeg goes through the data and the rows, also where a stop
// ends the decoding.
void CountScan(j_common_ptr Common) {
    if (IsPictureDecodingStopped()) Fail(Common);
    if (!Common->is_decompressor) return;
    auto* Info = reinterpret_cast<j_decompress_ptr>(Common);
    auto* Budget = reinterpret_cast<ScanBudget*>(Common->progress);
    if (Info->input_scan_number == Budget->LastScan) return;
    Budget->LastScan = Info->input_scan_number;
    ++Budget->Scans;
    for (int i = 0; i < Info->comps_in_scan; ++i)
        Budget->Blocks += int64_t(Info->cur_comp_info[i]->width_in_blocks) * Info->cur_comp_info[i]->height_in_blocks;
    if (Budget->Scans > kMaxScans || Budget->Blocks > kMaxScanBlocks) Fail(Common);
}

// CMYK as Adobe writes it (inverted) or plain, into the same pixels.
void CmykToArgb(SDL_Surface* Surface, bool Inverted) {
    for (int Y = 0; Y < Surface->h; ++Y) {
        uint8_t* P = static_cast<uint8_t*>(Surface->pixels) + size_t(Y) * size_t(Surface->pitch);
        for (int X = 0; X < Surface->w; ++X, P += 4) {
            int C = P[0], M = P[1], Yellow = P[2], K = P[3];
            if (!Inverted) {
                C = 255 - C;
                M = 255 - M;
                Yellow = 255 - Yellow;
                K = 255 - K;
            }
            const uint32_t R = uint32_t(C * K / 255), G = uint32_t(M * K / 255), B = uint32_t(Yellow * K / 255);
            *reinterpret_cast<uint32_t*>(P) = 0xFF000000u | (R << 16) | (G << 8) | B;
        }
    }
}

}  // namespace

bool ReadJpegHeader(const uint8_t* Data, size_t Size, PictureSize& Out) {
    if (!Data || Size == 0 || Size > 0x7FFFFFFF) return false;
    jpeg_decompress_struct Info;
    ErrorExit Errors;
    Prepare(Info, Errors);
    if (setjmp(Errors.Jump)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
    const bool Read = jpeg_read_header(&Info, TRUE) == JPEG_HEADER_OK;
    Out.Width = Info.image_width;
    Out.Height = Info.image_height;
    jpeg_destroy_decompress(&Info);
    return Read;
}

SDL_Surface* DecodeJpeg(const uint8_t* Data, size_t Size, int64_t WorkBytes) {
    if (!Data || Size == 0 || Size > 0x7FFFFFFF || WorkBytes <= 0) return nullptr;
    jpeg_decompress_struct Info;
    ErrorExit Errors;
    ScanBudget Budget;
    SDL_Surface* volatile Surface = nullptr;
    Prepare(Info, Errors);
    if (setjmp(Errors.Jump)) {
        jpeg_destroy_decompress(&Info);
        if (Surface) SDL_FreeSurface(Surface);
        return nullptr;
    }
    jpeg_create_decompress(&Info);
    Info.mem->max_memory_to_use = long(WorkBytes);
    Budget.Manager.progress_monitor = CountScan;
    Info.progress = &Budget.Manager;
    jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
    if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK) Fail(reinterpret_cast<j_common_ptr>(&Info));
    const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    Info.out_color_space = Cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&Info);
    Surface = SDL_CreateRGBSurfaceWithFormat(0, int(Info.output_width), int(Info.output_height), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!Surface || Info.output_components != 4) Fail(reinterpret_cast<j_common_ptr>(&Info));
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = static_cast<JSAMPLE*>(Surface->pixels) + size_t(Info.output_scanline) * size_t(Surface->pitch);
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    if (Cmyk) CmykToArgb(Surface, Info.saw_Adobe_marker);
    // What follows the last row (further markers, trailing bytes) is not read.
    jpeg_destroy_decompress(&Info);
    return Surface;
}
