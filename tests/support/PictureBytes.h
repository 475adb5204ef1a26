// Small pictures of every format the players read, built byte by byte (PNG
// and JPEG through SDL_image and libjpeg). Pixels are 0xRRGGBB, rows top
// first; formats with a palette take palette indices.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace tovrel_test::picture_bytes {

inline void LE16(std::string& Out, uint32_t V) {
    Out.push_back(char(V & 0xFF));
    Out.push_back(char((V >> 8) & 0xFF));
}
inline void LE32(std::string& Out, uint32_t V) {
    for (int i = 0; i < 4; ++i) Out.push_back(char((V >> (8 * i)) & 0xFF));
}
inline void BE16(std::string& Out, uint32_t V) {
    Out.push_back(char((V >> 8) & 0xFF));
    Out.push_back(char(V & 0xFF));
}
inline void BE32(std::string& Out, uint32_t V) {
    for (int i = 3; i >= 0; --i) Out.push_back(char((V >> (8 * i)) & 0xFF));
}

// The 14-byte file header and a 40-byte info header.
inline std::string BmpHeaders(int Width, int Height, int Bits, uint32_t Compression, uint32_t Colors,
                              uint32_t PixelBytes) {
    std::string Out = "BM";
    const uint32_t OffBits = 54 + Colors * 4;
    LE32(Out, OffBits + PixelBytes);
    LE32(Out, 0);
    LE32(Out, OffBits);
    LE32(Out, 40);
    LE32(Out, uint32_t(Width));
    LE32(Out, uint32_t(Height));
    LE16(Out, 1);
    LE16(Out, uint32_t(Bits));
    LE32(Out, Compression);
    LE32(Out, PixelBytes);
    LE32(Out, 2835);
    LE32(Out, 2835);
    LE32(Out, Colors);
    LE32(Out, 0);
    return Out;
}

inline void Palette(std::string& Out, const std::vector<uint32_t>& Colors) {
    for (uint32_t C : Colors) LE32(Out, C & 0xFFFFFF);
}

// An RLE8 bitmap whose every pixel is a run of one, each row closed by an
// end of line and the whole by the end mark.
inline std::string MakeBmpRle8(int Width, int Height, const std::vector<uint32_t>& Colors,
                               const std::vector<uint8_t>& Indices) {
    std::string Runs;
    for (int Y = Height - 1; Y >= 0; --Y) {
        for (int X = 0; X < Width; ++X) {
            Runs.push_back(1);
            Runs.push_back(char(Indices[size_t(Y * Width + X)]));
        }
        Runs.append("\0\0", 2);
    }
    Runs.append("\0\1", 2);
    std::string Out = BmpHeaders(Width, Height, 8, 1, uint32_t(Colors.size()), uint32_t(Runs.size()));
    Palette(Out, Colors);
    return Out + Runs;
}

// A GIF with a palette of at most four colours, LZW-packed.
inline std::string MakeGif(int Width, int Height, const std::vector<uint32_t>& Colors,
                           const std::vector<uint8_t>& Indices) {
    std::string Out = "GIF89a";
    LE16(Out, uint32_t(Width));
    LE16(Out, uint32_t(Height));
    Out.push_back(char(0x81));  // a global table of four colours
    Out.push_back(0);
    Out.push_back(0);
    for (int i = 0; i < 4; ++i) {
        const uint32_t C = i < int(Colors.size()) ? Colors[size_t(i)] : 0;
        Out.push_back(char(C >> 16));
        Out.push_back(char(C >> 8));
        Out.push_back(char(C));
    }
    Out.push_back(0x2C);
    LE16(Out, 0);
    LE16(Out, 0);
    LE16(Out, uint32_t(Width));
    LE16(Out, uint32_t(Height));
    Out.push_back(0);
    constexpr int kFirstBits = 2, kClear = 4, kEnd = 5;
    Out.push_back(char(kFirstBits));
    std::string Packed;
    uint32_t Bits = 0;
    int Count = 0, Width_ = kFirstBits + 1;
    auto Emit = [&](int Code) {
        Bits |= uint32_t(Code) << Count;
        Count += Width_;
        while (Count >= 8) {
            Packed.push_back(char(Bits & 0xFF));
            Bits >>= 8;
            Count -= 8;
        }
    };
    // Each code's continuation by each of the four indices; 0 for none yet.
    std::vector<std::array<int, 4>> Next(4096, std::array<int, 4>{});
    int Last = kEnd;
    Emit(kClear);
    int Current = Indices.empty() ? 0 : Indices[0];
    for (size_t i = 1; i < Indices.size(); ++i) {
        const int Index = Indices[i] & 3;
        if (Next[size_t(Current)][size_t(Index)]) {
            Current = Next[size_t(Current)][size_t(Index)];
            continue;
        }
        Emit(Current);
        Next[size_t(Current)][size_t(Index)] = ++Last;
        if (Last >= (1 << Width_)) ++Width_;
        if (Last == 4095) {
            Emit(kClear);
            for (auto& Entry : Next) Entry = {};
            Width_ = kFirstBits + 1;
            Last = kEnd;
        }
        Current = Index;
    }
    Emit(Current);
    Emit(kEnd);
    if (Count > 0) Packed.push_back(char(Bits & 0xFF));
    for (size_t At = 0; At < Packed.size(); At += 255) {
        const std::string Block = Packed.substr(At, 255);
        Out.push_back(char(Block.size()));
        Out += Block;
    }
    Out.push_back(0);
    Out.push_back(0x3B);
    return Out;
}

// An icon of one 32-bit image with an empty transparency mask.
inline std::string MakeIco(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    const uint32_t MaskRow = uint32_t((Width + 31) / 32 * 4);
    const uint32_t ImageBytes = 40 + uint32_t(Width * Height * 4) + MaskRow * uint32_t(Height);
    std::string Out;
    LE16(Out, 0);
    LE16(Out, 1);
    LE16(Out, 1);
    Out.push_back(char(Width));
    Out.push_back(char(Height));
    Out.push_back(0);
    Out.push_back(0);
    LE16(Out, 1);
    LE16(Out, 32);
    LE32(Out, ImageBytes);
    LE32(Out, 22);
    LE32(Out, 40);
    LE32(Out, uint32_t(Width));
    LE32(Out, uint32_t(Height * 2));
    LE16(Out, 1);
    LE16(Out, 32);
    for (int i = 0; i < 6; ++i) LE32(Out, 0);
    for (int Y = Height - 1; Y >= 0; --Y)
        for (int X = 0; X < Width; ++X) LE32(Out, 0xFF000000u | Pixels[size_t(Y * Width + X)]);
    Out.append(size_t(MaskRow) * size_t(Height), '\0');
    return Out;
}

// An icon whose one image is the PNG file Png, as icons of 256 x 256 are
// written (a side of 0 in the directory means 256).
inline std::string MakeIcoOfPng(int Width, int Height, const std::string& Png) {
    std::string Out;
    LE16(Out, 0);
    LE16(Out, 1);
    LE16(Out, 1);
    Out += std::string{char(Width & 0xFF), char(Height & 0xFF), 0, 0};
    LE16(Out, 1);
    LE16(Out, 32);
    LE32(Out, uint32_t(Png.size()));
    LE32(Out, 22);
    return Out + Png;
}

// A true-colour TGA, 24 bits, top row first; RLE packs each pixel in a
// packet of its own.
inline std::string MakeTga24(int Width, int Height, const std::vector<uint32_t>& Pixels, bool Rle = false) {
    std::string Out(18, '\0');
    Out[2] = char(Rle ? 10 : 2);
    Out[12] = char(Width & 0xFF);
    Out[13] = char(Width >> 8);
    Out[14] = char(Height & 0xFF);
    Out[15] = char(Height >> 8);
    Out[16] = 24;
    Out[17] = 0x20;
    for (uint32_t P : Pixels) {
        if (Rle) Out.push_back(0);
        Out.push_back(char(P & 0xFF));
        Out.push_back(char((P >> 8) & 0xFF));
        Out.push_back(char((P >> 16) & 0xFF));
    }
    return Out;
}

// A binary (P6) or text (P3) pixel map.
inline std::string MakePnm(int Width, int Height, const std::vector<uint32_t>& Pixels, bool Text = false) {
    std::string Out = std::string(Text ? "P3" : "P6") + "\n# made in a test\n" + std::to_string(Width) + " " +
                      std::to_string(Height) + "\n255\n";
    for (uint32_t P : Pixels) {
        const uint8_t Channels[3] = {uint8_t(P >> 16), uint8_t(P >> 8), uint8_t(P)};
        for (uint8_t C : Channels) {
            if (Text) Out += std::to_string(C) + " ";
            else Out.push_back(char(C));
        }
    }
    return Out;
}

inline SDL_Surface* SurfaceOf(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    SDL_Surface* S = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(S->pixels) + Y * S->pitch)[X] =
                0xFF000000u | Pixels[size_t(Y * Width + X)];
    return S;
}

inline std::string MakePng(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    SDL_Surface* S = SurfaceOf(Width, Height, Pixels);
    std::vector<char> Buffer(size_t(Width) * size_t(Height) * 8 + 4096);
    SDL_RWops* Rw = SDL_RWFromMem(Buffer.data(), int(Buffer.size()));
    IMG_SavePNG_RW(S, Rw, 0);
    const Sint64 Size = SDL_RWtell(Rw);
    SDL_RWclose(Rw);
    SDL_FreeSurface(S);
    return std::string(Buffer.data(), size_t(Size > 0 ? Size : 0));
}

// One PNG chunk: its length, type, data and check value.
inline std::string PngChunk(const char* Type, const std::string& Data) {
    std::string Out;
    BE32(Out, uint32_t(Data.size()));
    const std::string Body = std::string(Type, 4) + Data;
    Out += Body;
    BE32(Out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Body.data()), uInt(Body.size()))));
    return Out;
}

// The signature and the header chunk of a PNG of Width x Height.
inline std::string PngStart(uint32_t Width, uint32_t Height, int Depth, int ColorType) {
    std::string Header;
    BE32(Header, Width);
    BE32(Header, Height);
    Header += std::string{char(Depth), char(ColorType), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", Header);
}

// The rows of a PNG of Width x Height samples (Channels a pixel for the
// colour type, Depth bits each) as its pixel chunk inflates to: each
// unfiltered, pass after pass when interlaced.
inline std::string PngRows(int Width, int Height, int Depth, int ColorType, const std::vector<uint16_t>& Samples,
                           bool Interlaced = false) {
    const int Channels = ColorType == 2 ? 3 : ColorType == 4 ? 2 : ColorType == 6 ? 4 : 1;
    std::string Raw;
    auto AddRow = [&](const std::vector<int>& Xs, int Y) {
        Raw.push_back(0);
        uint32_t Bits = 0;
        int Count = 0;
        for (int X : Xs) {
            for (int C = 0; C < Channels; ++C) {
                const uint16_t V = Samples[(size_t(Y) * size_t(Width) + size_t(X)) * size_t(Channels) + size_t(C)];
                if (Depth == 16) {
                    Raw.push_back(char(V >> 8));
                    Raw.push_back(char(V & 0xFF));
                } else {
                    Bits = (Bits << Depth) | V;
                    Count += Depth;
                    if (Count == 8) {
                        Raw.push_back(char(Bits));
                        Bits = 0;
                        Count = 0;
                    }
                }
            }
        }
        if (Count) Raw.push_back(char(Bits << (8 - Count)));
    };
    // The seven passes of an interlaced picture: first column and row, steps.
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const int kWhole[1][4] = {{0, 0, 1, 1}};
    const auto& Passes = Interlaced ? kPasses : kWhole;
    for (int P = 0; P < (Interlaced ? 7 : 1); ++P) {
        std::vector<int> Xs;
        for (int X = Passes[P][0]; X < Width; X += Passes[P][2]) Xs.push_back(X);
        if (Xs.empty()) continue;
        for (int Y = Passes[P][1]; Y < Height; Y += Passes[P][3]) AddRow(Xs, Y);
    }
    return Raw;
}

// A zlib stream of Bytes and then Zeros zero bytes, packed as runs: fast,
// and as tight as deflate packs zeros (1032 bytes to one).
inline std::string Deflated(const std::string& Bytes, size_t Zeros = 0) {
    z_stream Stream{};
    deflateInit2(&Stream, 9, Z_DEFLATED, 15, 8, Z_RLE);
    std::string Out;
    std::vector<Bytef> Buffer(1 << 16);
    const std::vector<Bytef> Block(1 << 20, 0);
    auto Pack = [&](const Bytef* In, size_t Count, int Flush) {
        Stream.next_in = const_cast<Bytef*>(In);
        Stream.avail_in = uInt(Count);
        do {
            Stream.next_out = Buffer.data();
            Stream.avail_out = uInt(Buffer.size());
            deflate(&Stream, Flush);
            Out.append(reinterpret_cast<const char*>(Buffer.data()), Buffer.size() - Stream.avail_out);
        } while (Stream.avail_out == 0);
    };
    Pack(reinterpret_cast<const Bytef*>(Bytes.data()), Bytes.size(), Z_NO_FLUSH);
    for (size_t Left = Zeros; Left > 0; Left -= std::min(Left, Block.size()))
        Pack(Block.data(), std::min(Left, Block.size()), Z_NO_FLUSH);
    Pack(nullptr, 0, Z_FINISH);
    deflateEnd(&Stream);
    return Out;
}

// A PNG of Width x Height samples (see PngRows), optionally interlaced;
// Chunks go between the header and the pixels, and ZerosAfterRows zero
// bytes follow the last row in its pixel chunk.
inline std::string MakeRawPng(int Width, int Height, int Depth, int ColorType, const std::vector<uint16_t>& Samples,
                              bool Interlaced = false, const std::string& Chunks = "", size_t ZerosAfterRows = 0) {
    std::string Header;
    BE32(Header, uint32_t(Width));
    BE32(Header, uint32_t(Height));
    Header += std::string{char(Depth), char(ColorType), 0, 0, char(Interlaced ? 1 : 0)};
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", Header) + Chunks +
           PngChunk("IDAT", Deflated(PngRows(Width, Height, Depth, ColorType, Samples, Interlaced), ZerosAfterRows)) +
           PngChunk("IEND", "");
}

// A PNG of Width x Height in the first of two colours, one bit a pixel:
// megabytes of pixels in a few kilobytes.
inline std::string MakeOneColourPng(int Width, int Height, uint32_t Color = 0x204060) {
    const size_t RowBytes = 1 + (size_t(Width) + 7) / 8;
    const std::vector<Bytef> Rows(RowBytes * size_t(Height), 0);
    std::vector<Bytef> Packed(compressBound(uLong(Rows.size())));
    uLongf PackedSize = uLongf(Packed.size());
    compress2(Packed.data(), &PackedSize, Rows.data(), uLong(Rows.size()), 9);
    const std::string Colors{char(Color >> 16), char((Color >> 8) & 0xFF), char(Color & 0xFF), 0, 0, 0};
    return PngStart(uint32_t(Width), uint32_t(Height), 1, 3) + PngChunk("PLTE", Colors) +
           PngChunk("IDAT", std::string(reinterpret_cast<const char*>(Packed.data()), PackedSize)) +
           PngChunk("IEND", "");
}

// A JPEG of one grey level or of colours, baseline or progressive, through
// libjpeg at the best quality.
inline std::string MakeJpeg(int Width, int Height, const std::vector<uint32_t>& Pixels, bool Progressive = false) {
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
    jpeg_set_quality(&Info, 100, TRUE);
    if (Progressive) jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    std::vector<uint8_t> Row(size_t(Width) * 3);
    while (Info.next_scanline < Info.image_height) {
        for (int X = 0; X < Width; ++X) {
            const uint32_t P = Pixels.empty() ? 0x808080u
                                              : Pixels[size_t(Info.next_scanline) * size_t(Width) + size_t(X)];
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

// The same JPEG with its scan Index (from 0: marker, header and
// entropy-coded data) repeated until it is there Scans times in a row: each
// repeat passes over the whole picture again.
inline std::string RepeatScan(const std::string& Jpeg, size_t Index, int Scans) {
    size_t Start = Jpeg.find("\xFF\xDA");
    for (size_t i = 0; i < Index && Start != std::string::npos; ++i) Start = Jpeg.find("\xFF\xDA", Start + 2);
    if (Start == std::string::npos) return Jpeg;
    // The data of a scan ends at the first marker that is neither a stuffed
    // zero nor a restart.
    size_t End = Start + 2 + ((uint8_t(Jpeg[Start + 2]) << 8) | uint8_t(Jpeg[Start + 3]));
    for (; End + 1 < Jpeg.size(); ++End) {
        const uint8_t Next = uint8_t(Jpeg[End + 1]);
        if (uint8_t(Jpeg[End]) == 0xFF && Next != 0 && (Next < 0xD0 || Next > 0xD7)) break;
    }
    const std::string Scan = Jpeg.substr(Start, End - Start);
    std::string Out = Jpeg.substr(0, End);
    for (int i = 1; i < Scans; ++i) Out += Scan;
    return Out + Jpeg.substr(End);
}

inline std::string RepeatFirstScan(const std::string& Jpeg, int Scans) { return RepeatScan(Jpeg, 0, Scans); }

inline std::vector<uint32_t> Gradient(int Width, int Height) {
    std::vector<uint32_t> P;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            P.push_back(uint32_t(((X * 40) & 0xFF) << 16 | ((Y * 40) & 0xFF) << 8 | (((X + Y) * 20) & 0xFF)));
    return P;
}

}  // namespace tovrel_test::picture_bytes
