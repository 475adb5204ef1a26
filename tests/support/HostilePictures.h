// Picture files of a few dozen bytes that declare a huge picture, as found by
// fuzzing the players' picture readers: a decoder that trusts them allocates
// gigabytes or decodes for seconds. Each is rebuilt here to the byte count
// and declared size it was found with.
#pragma once
#include <string>
#include <vector>

#include "support/PictureBytes.h"

namespace tovrel_test {

struct HostilePicture {
    const char* Name;
    std::string Bytes;
    size_t ExpectedSize;  // the size of the file as it was found
    bool Picture;         // false: a format neither player reads
};

namespace hostile_detail {

using namespace picture_bytes;

inline std::string Padded(std::string Out, size_t Size, char Fill = '\0') {
    Out.resize(Size, Fill);
    return Out;
}

// Screen and first image of the given sizes and place, and a few LZW bytes.
inline std::string Gif(int ScreenW, int ScreenH, int Left, int Top, int W, int H, size_t Size) {
    std::string Out = "GIF89a";
    LE16(Out, uint32_t(ScreenW));
    LE16(Out, uint32_t(ScreenH));
    Out += std::string("\x80\0\0", 3);
    Out += std::string("\0\0\0\xFF\xFF\xFF", 6);
    Out.push_back(0x2C);
    LE16(Out, uint32_t(Left));
    LE16(Out, uint32_t(Top));
    LE16(Out, uint32_t(W));
    LE16(Out, uint32_t(H));
    Out.push_back(0);
    Out.push_back(2);
    // One data block that fills the file to its size, then the trailer.
    const size_t Data = Size - Out.size() - 3;
    Out.push_back(char(Data));
    Out += std::string(Data, '\x44');
    Out.push_back(0);
    Out.push_back(0x3B);
    return Out;
}

inline std::string IcoOfOneAndAHalfGigabytes() {
    std::string Out;
    LE16(Out, 0);
    LE16(Out, 1);
    LE16(Out, 1);
    Out += std::string("\0\0\0\0", 4);
    LE16(Out, 1);
    LE16(Out, 32);
    LE32(Out, 89);
    LE32(Out, 22);
    LE32(Out, 40);
    LE32(Out, 20000);
    LE32(Out, 40000);  // the icon and its mask: 20000 x 20000 at 32 bits
    LE16(Out, 1);
    LE16(Out, 32);
    for (int i = 0; i < 6; ++i) LE32(Out, 0);
    return Padded(Out, 111, '\x7F');
}

inline std::string BmpRle8() {
    // Two colours and a few runs, then the end mark: the rest of the
    // 15109 x 4087 picture is left to the decoder to make up.
    const std::string Runs("\xFF\x01\xFF\x00\x10\x01\x00\x00\x20\x01\x00\x00\xFF\x00\x00\x01", 16);
    std::string Out = BmpHeaders(15109, 4087, 8, 1, 2, uint32_t(Runs.size()));
    Palette(Out, {0x000000, 0xFFFFFF});
    return Out + Runs;
}

inline std::string Jpeg2820x63507() {
    std::string Out("\xFF\xD8", 2);
    std::string Tables("\xFF\xDB", 2);
    BE16(Tables, 67);
    Tables.push_back(0);
    Tables += std::string(64, '\x01');
    std::string Frame("\xFF\xC0", 2);
    BE16(Frame, 17);
    Frame.push_back(8);
    BE16(Frame, 63507);
    BE16(Frame, 2820);
    Frame.push_back(3);
    for (int C = 1; C <= 3; ++C) Frame += std::string{char(C), '\x11', '\0'};
    std::string Huffman("\xFF\xC4", 2);
    BE16(Huffman, 2 + 17 + 1);
    Huffman.push_back(0);
    Huffman.push_back(1);
    Huffman += std::string(15, '\0');
    Huffman.push_back(0);
    std::string Scan("\xFF\xDA", 2);
    BE16(Scan, 12);
    Scan.push_back(3);
    for (int C = 1; C <= 3; ++C) Scan += std::string{char(C), '\0'};
    Scan += std::string("\x00\x3F\x00", 3);
    const std::string Tail("\x00\x00\x00\x00\xFF\xD9", 6);
    // A comment makes up the rest of the 287 bytes.
    const size_t Rest = 287 - Out.size() - Tables.size() - Frame.size() - Huffman.size() - Scan.size() - Tail.size();
    std::string Comment("\xFF\xFE", 2);
    BE16(Comment, uint32_t(Rest - 2));
    Comment += std::string(Rest - 4, 'c');
    return Out + Comment + Tables + Frame + Huffman + Scan + Tail;
}

inline std::string Tga64256x3141() {
    std::string Out(18, '\0');
    Out[2] = 10;  // run-length true colour
    Out[12] = char(64256 & 0xFF);
    Out[13] = char(64256 >> 8);
    Out[14] = char(3141 & 0xFF);
    Out[15] = char(3141 >> 8);
    Out[16] = 24;
    Out[17] = 0x20;
    // One run of 128 pixels, repeated: far from the 201 million pixels.
    for (int i = 0; i < 5; ++i) Out += std::string("\xFF\x10\x20\x30", 4);
    return Out;
}

inline std::string Svg29500x26486() {
    std::string Out =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"29500\" height=\"26486\">"
        "<rect width=\"29500\" height=\"26486\" fill=\"#00ff00\"/><circle cx=\"14750\" cy=\"13243\" r=\"9000\"/>";
    const std::string End = "</svg>\n";
    return Padded(Out, 265 - End.size(), ' ') + End;
}

}  // namespace hostile_detail

inline std::vector<HostilePicture> HostilePictures() {
    using namespace hostile_detail;
    return {
        {"GIF 65535 x 65535", Gif(65535, 65535, 0, 0, 65535, 65535, 53), 53, true},
        {"ICO of 1.5 GB", IcoOfOneAndAHalfGigabytes(), 111, true},
        {"BMP RLE8 15109 x 4087", BmpRle8(), 78, true},
        {"JPEG 2820 x 63507", Jpeg2820x63507(), 287, true},
        {"TGA 64256 x 3141", Tga64256x3141(), 38, true},
        // A small screen, and a first image far larger than it.
        {"GIF that runs out of memory", Gif(16, 16, 0, 0, 40000, 40000, 60), 60, true},
        {"GIF placed far outside its screen", Gif(16, 16, 60000, 60000, 100, 100, 60), 60, true},
        {"SVG 29500 x 26486", Svg29500x26486(), 265, false},
    };
}

}  // namespace tovrel_test
