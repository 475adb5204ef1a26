#include "JpegDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "JpegSource.h"
#include "PictureHeader.h"
#include "PictureStop.h"

namespace {

// Grey, colour or CMYK: libjpeg converts no other frame into ARGB.
constexpr int kMaxComponents = 4;
// Bits of a coefficient that a scan may leave for later (its Al): 0 to 13.
constexpr int kMaxLowBit = 13;
// Beside the coefficients: for each block column of a component, a few rows
// of its samples and of one row of blocks; and the tables.
constexpr int64_t kRowBytesPerBlockColumn = 1024;
constexpr int64_t kTableBytes = int64_t(1) << 20;

struct ErrorExit {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

// The scans seen so far, by the bits each brought of each coefficient of
// each component. A legal scan script brings a coefficient in once, from bit
// Al (at most 13) up, then refines it one bit lower each further scan: no
// coefficient is in more than 14 scans, and with 64 coefficients no
// component is in more than 64 x 14 = 896. A legal script thus passes over
// a component's blocks at most 896 times; that is the most work the scans
// of a picture may cost, since any scan out of this order is refused.
struct ScanOrder {
    jpeg_progress_mgr Manager;
    int LastScan = 0;
    // The lowest bit brought so far; -1 for a coefficient not yet brought.
    int8_t LowBit[kMaxComponents][DCTSIZE2];
};

[[noreturn]] void Fail(j_common_ptr Info) { std::longjmp(reinterpret_cast<ErrorExit*>(Info->err)->Jump, 1); }
void Quiet(j_common_ptr) {}
void QuietMessage(j_common_ptr, int) {}

// Errors jump to Errors, and nothing is printed; the bytes come from Source.
void Prepare(jpeg_decompress_struct& Info, ErrorExit& Errors) {
    Info.err = jpeg_std_error(&Errors.Manager);
    Errors.Manager.error_exit = Fail;
    Errors.Manager.output_message = Quiet;
    Errors.Manager.emit_message = QuietMessage;
}

// Whether the scan that libjpeg has just begun brings bits in the order
// above. A sequential picture's scans each bring all bits of all
// coefficients of their components at once, whatever their header says.
bool ScanInTurn(ScanOrder& Order, const jpeg_decompress_struct& Info) {
    const bool Progressive = Info.progressive_mode;
    const int First = Progressive ? Info.Ss : 0, Last = Progressive ? Info.Se : DCTSIZE2 - 1;
    const int High = Progressive ? Info.Ah : 0, Low = Progressive ? Info.Al : 0;
    if (First < 0 || Last >= DCTSIZE2 || First > Last || Low < 0 || Low > kMaxLowBit) return false;
    for (int i = 0; i < Info.comps_in_scan; ++i) {
        const int Component = Info.cur_comp_info[i]->component_index;
        if (Component < 0 || Component >= kMaxComponents) return false;
        for (int K = First; K <= Last; ++K) {
            int8_t& Brought = Order.LowBit[Component][K];
            if (High == 0 ? Brought >= 0 : (Brought != High || Low >= High)) return false;
            Brought = int8_t(Low);
        }
    }
    return true;
}

// Asked as libjpeg goes through the data and the rows, also where a stop
// ends the decoding.
void CheckScan(j_common_ptr Common) {
    if (IsPictureDecodingStopped()) Fail(Common);
    if (!Common->is_decompressor) return;
    auto* Info = reinterpret_cast<j_decompress_ptr>(Common);
    auto* Order = reinterpret_cast<ScanOrder*>(Common->progress);
    if (Info->input_scan_number == Order->LastScan) return;
    Order->LastScan = Info->input_scan_number;
    if (!ScanInTurn(*Order, *Info)) Fail(Common);
}

int64_t RoundUp(int64_t Value, int64_t Step) { return Step > 0 ? (Value + Step - 1) / Step * Step : Value; }

// What libjpeg needs for the frame whose header it has read: the
// coefficients of all its blocks (128 bytes a block, each component's
// blocks padded to its sampling factors as libjpeg pads them), which a
// progressive picture holds whole, and a few rows beside them. Within the
// size limit that is at most 8 bytes a pixel (CMYK at full resolution), 6
// for colour of 4:4:4.
int64_t WorkBytesOf(const jpeg_decompress_struct& Info) {
    int64_t Bytes = kTableBytes;
    for (int i = 0; i < Info.num_components; ++i) {
        const jpeg_component_info& C = Info.comp_info[i];
        const int64_t Wide = RoundUp(C.width_in_blocks, C.h_samp_factor);
        const int64_t High = RoundUp(C.height_in_blocks, C.v_samp_factor);
        Bytes += Wide * High * int64_t(sizeof(JBLOCK)) + Wide * kRowBytesPerBlockColumn;
    }
    return Bytes;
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
    JpegSource Source;
    Prepare(Info, Errors);
    if (setjmp(Errors.Jump)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    jpeg_create_decompress(&Info);
    UseJpegSource(Info, Source, Data, Size);
    const bool Read = jpeg_read_header(&Info, TRUE) == JPEG_HEADER_OK && Info.num_components <= kMaxComponents;
    Out.Width = Info.image_width;
    Out.Height = Info.image_height;
    jpeg_destroy_decompress(&Info);
    return Read;
}

SDL_Surface* DecodeJpeg(const uint8_t* Data, size_t Size) {
    if (!Data || Size == 0 || Size > 0x7FFFFFFF) return nullptr;
    jpeg_decompress_struct Info;
    ErrorExit Errors;
    JpegSource Source;
    ScanOrder Order;
    std::memset(Order.LowBit, -1, sizeof Order.LowBit);
    SDL_Surface* volatile Surface = nullptr;
    Prepare(Info, Errors);
    if (setjmp(Errors.Jump)) {
        jpeg_destroy_decompress(&Info);
        if (Surface) SDL_FreeSurface(Surface);
        return nullptr;
    }
    jpeg_create_decompress(&Info);
    Order.Manager.progress_monitor = CheckScan;
    Info.progress = &Order.Manager;
    UseJpegSource(Info, Source, Data, Size);
    if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK || Info.num_components > kMaxComponents)
        Fail(reinterpret_cast<j_common_ptr>(&Info));
    Info.mem->max_memory_to_use = long(WorkBytesOf(Info));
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
