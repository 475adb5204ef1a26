// Valid pictures of the variants that real collections hold and that a
// reader easily gets wrong, each with the pixels its format says: a GIF
// whose first image sits inside a larger screen, progressive JPEGs at the
// size limits and with one scan per coefficient, an icon whose image is a
// PNG, RLE8 bitmaps without their end code, and an interlaced PNG larger
// than one read of its decoder. JPEGs are compared with libjpeg's own
// decoding of the same bytes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/PictureBytes.h"

namespace tovrel_test {

struct PictureVariant {
    const char* Name;
    std::string Bytes;
    int Width, Height;
    std::vector<uint32_t> Pixels;  // ARGB as the format means them, top row first
    int Tolerance;                 // for each channel: 0 but for JPEG
    bool Direct3D;                 // the Direct3D 9 player reads it too (the desktop player reads all)
};

namespace variant_detail {

using namespace picture_bytes;

// A colour of every pixel, smooth and busy at once, so that a JPEG of it
// has coefficients of every frequency.
inline uint32_t Busy(int X, int Y, int Width, int Height) {
    return uint32_t((X * 255 / Width) << 16 | (Y * 255 / Height) << 8 | ((X ^ Y) & 0xFF));
}

struct JpegKind {
    bool Progressive = false;
    bool FullChroma = false;          // 4:4:4 instead of libjpeg's 4:2:0
    bool ScanPerCoefficient = false;  // each coefficient of each component in a scan of its own
    int Bits = 1;                     // with it: each coefficient's bits in this many scans (at most 11)
};

inline std::string MakeBusyJpeg(int Width, int Height, const JpegKind& Kind) {
    jpeg_compress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Out = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Out, &Size);
    Info.image_width = JDIMENSION(Width);
    Info.image_height = JDIMENSION(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 90, TRUE);
    if (Kind.FullChroma)
        for (int C = 0; C < 3; ++C) Info.comp_info[C].h_samp_factor = Info.comp_info[C].v_samp_factor = 1;
    std::vector<jpeg_scan_info> Scans;
    if (Kind.ScanPerCoefficient) {
        // As "jpegtran -scans" writes it: the DC of all three, then each AC
        // coefficient of each component alone; each from its highest bits
        // down, one bit a scan.
        auto Add = [&](int Count, int Component, int K) {
            const int Index[4] = {Count == 3 ? 0 : Component, 1, 2, 0};
            Scans.push_back({Count, {Index[0], Index[1], Index[2], 0}, K, K, 0, Kind.Bits - 1});
            for (int Bit = Kind.Bits - 1; Bit > 0; --Bit)
                Scans.push_back({Count, {Index[0], Index[1], Index[2], 0}, K, K, Bit, Bit - 1});
        };
        Add(3, 0, 0);
        for (int C = 0; C < 3; ++C)
            for (int K = 1; K < DCTSIZE2; ++K) Add(1, C, K);
        Info.scan_info = Scans.data();
        Info.num_scans = int(Scans.size());
    } else if (Kind.Progressive) {
        jpeg_simple_progression(&Info);
    }
    jpeg_start_compress(&Info, TRUE);
    std::vector<uint8_t> Row(size_t(Width) * 3);
    while (Info.next_scanline < Info.image_height) {
        for (int X = 0; X < Width; ++X) {
            const uint32_t P = Busy(X, int(Info.next_scanline), Width, Height);
            Row[size_t(X) * 3] = uint8_t(P >> 16);
            Row[size_t(X) * 3 + 1] = uint8_t(P >> 8);
            Row[size_t(X) * 3 + 2] = uint8_t(P);
        }
        JSAMPROW Line = Row.data();
        jpeg_write_scanlines(&Info, &Line, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::string Bytes(reinterpret_cast<char*>(Out), Size);
    std::free(Out);
    return Bytes;
}

// What libjpeg makes of the bytes, in ARGB; empty when it fails.
inline std::vector<uint32_t> LibjpegReading(const std::string& Bytes) {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Bytes.data()), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&Info);
    std::vector<uint32_t> Pixels(size_t(Info.output_width) * Info.output_height);
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(Pixels.data() + size_t(Info.output_scanline) * Info.output_width);
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    for (uint32_t& P : Pixels) P |= 0xFF000000u;
    return Pixels;
}

inline PictureVariant Jpeg(const char* Name, int Width, int Height, const JpegKind& Kind, bool Direct3D) {
    std::string Bytes = MakeBusyJpeg(Width, Height, Kind);
    std::vector<uint32_t> Pixels = LibjpegReading(Bytes);
    return {Name, std::move(Bytes), Width, Height, std::move(Pixels), 1, Direct3D};
}

// A screen of 64 x 48 whose one image, 30 x 20, sits at +10+8.
inline PictureVariant GifInsideItsScreen() {
    const std::vector<uint32_t> Colors = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::vector<uint8_t> Indices;
    for (int i = 0; i < 30 * 20; ++i) Indices.push_back(uint8_t((i / 30 + i % 30 / 7) % 4));
    std::string Bytes = MakeGif(30, 20, Colors, Indices);
    const std::string Screen{64, 0, 48, 0}, Place{10, 0, 8, 0};
    Bytes.replace(6, 4, Screen);
    Bytes.replace(26, 4, Place);
    std::vector<uint32_t> Pixels(64 * 48, 0);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 30; ++X)
            Pixels[size_t((Y + 8) * 64 + X + 10)] = 0xFF000000u | Colors[Indices[size_t(Y * 30 + X)]];
    return {"GIF of 30 x 20 at +10+8 on a screen of 64 x 48", Bytes, 64, 48, Pixels, 0, true};
}

// A 256 x 256 icon whose one image is a PNG with alpha, as ImageMagick
// writes it.
inline PictureVariant IcoOfAPng() {
    constexpr int kSide = 256;
    std::vector<uint16_t> Samples;
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < kSide; ++Y)
        for (int X = 0; X < kSide; ++X) {
            const uint32_t P = Busy(X, Y, kSide, kSide), Alpha = uint32_t(X + Y) / 2;
            Samples.insert(Samples.end(),
                           {uint16_t(P >> 16), uint16_t((P >> 8) & 0xFF), uint16_t(P & 0xFF), uint16_t(Alpha)});
            Pixels.push_back(Alpha << 24 | P);
        }
    return {"ICO whose 256 x 256 image is a PNG",
            MakeIcoOfPng(kSide, kSide, MakeRawPng(kSide, kSide, 8, 6, Samples)),
            kSide,
            kSide,
            Pixels,
            0,
            false};
}

// RLE8 bitmaps whose rows are all there, without the end code: the data
// ends after the last row's line end, or right after its last pixel.
inline std::vector<PictureVariant> RleWithoutEndCode() {
    const std::vector<uint32_t> Colors = {0x204060, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<uint8_t> Indices;
    std::vector<uint32_t> Pixels;
    for (int i = 0; i < 5 * 4; ++i) {
        Indices.push_back(uint8_t((i * 7 + i / 5) % 4));
        Pixels.push_back(0xFF000000u | Colors[Indices.back()]);
    }
    const std::string Whole = MakeBmpRle8(5, 4, Colors, Indices);
    auto Cut = [&](size_t Bytes) {
        std::string Out = Whole.substr(0, Whole.size() - Bytes);
        const uint32_t Codes = uint32_t(Out.size() - (54 + 16));
        for (int i = 0; i < 4; ++i) {
            Out[2 + size_t(i)] = char((Out.size() >> (8 * i)) & 0xFF);  // the file's size
            Out[34 + size_t(i)] = char((Codes >> (8 * i)) & 0xFF);      // the codes' size
        }
        return Out;
    };
    return {{"RLE8 ending with its last line end", Cut(2), 5, 4, Pixels, 0, true},
            {"RLE8 ending with its last pixel", Cut(4), 5, 4, Pixels, 0, true}};
}

// Interlaced, and so busy that its pixel data takes many reads.
inline PictureVariant LargeInterlacedPng() {
    constexpr int kWidth = 300, kHeight = 203;
    std::vector<uint16_t> Samples;
    std::vector<uint32_t> Pixels;
    uint32_t Random = 2024;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        uint32_t P = 0;
        for (int C = 0; C < 3; ++C) {
            Random = Random * 1103515245u + 12345u;
            Samples.push_back(uint16_t((Random >> 16) & 0xFF));
            P = P << 8 | Samples.back();
        }
        Pixels.push_back(0xFF000000u | P);
    }
    return {"interlaced PNG of 300 x 203 in many reads",
            MakeRawPng(kWidth, kHeight, 8, 2, Samples, true),
            kWidth,
            kHeight,
            Pixels,
            0,
            true};
}

}  // namespace variant_detail

// How many pixels of V that Pixel(X, Y) gives differ from what V means, by
// more than V's tolerance in a channel of Channels (0xFFFFFF: colour only,
// for a player that drops alpha).
inline int PixelsOff(const PictureVariant& V, const std::function<uint32_t(int, int)>& Pixel,
                     uint32_t Channels = 0xFFFFFFFFu) {
    int Off = 0;
    for (int Y = 0; Y < V.Height; ++Y)
        for (int X = 0; X < V.Width; ++X) {
            const uint32_t Got = Pixel(X, Y) & Channels,
                           Want = V.Pixels[size_t(Y) * size_t(V.Width) + size_t(X)] & Channels;
            for (int Shift = 0; Shift < 32; Shift += 8)
                if (std::abs(int((Got >> Shift) & 0xFF) - int((Want >> Shift) & 0xFF)) > V.Tolerance) {
                    ++Off;
                    break;
                }
        }
    return Off;
}

// Every variant, made once: some are pictures of many megapixels.
inline const std::vector<PictureVariant>& PictureVariants() {
    static const std::vector<PictureVariant> Made = [] {
        using namespace variant_detail;
        std::vector<PictureVariant> Out = {
            GifInsideItsScreen(),
            IcoOfAPng(),
            LargeInterlacedPng(),
            Jpeg("progressive JPEG of 4:4:4 at 4096 x 3072", 4096, 3072, {true, true, false}, false),
            Jpeg("progressive JPEG of 4:4:4 at 4096 x 2048", 4096, 2048, {true, true, false}, true),
            Jpeg("JPEG of 2048 x 2048 in 190 scans", 2048, 2048, {true, true, true}, true),
        };
        for (PictureVariant& V : RleWithoutEndCode()) Out.push_back(std::move(V));
        return Out;
    }();
    return Made;
}

}  // namespace tovrel_test
