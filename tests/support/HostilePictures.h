// Small picture files that declare a huge picture, or whose data ends
// inside a chunk, as found by fuzzing the players' picture readers and by
// hand: a decoder that trusts them allocates gigabytes, decodes for seconds
// or reads on past the end for good. Each is rebuilt here to the byte count
// and declared size it was found with; six of them byte for byte.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace tovrel_test {

enum class Hostility {
    HugeSize,     // declares more than a picture may take
    CutShort,     // a reasonable size, and a length that runs past the end
    NotAPicture,  // a format neither player reads
};

struct HostilePicture {
    const char* Name;
    std::string Bytes;
    size_t ExpectedSize;  // the size of the file as it was found
    Hostility Kind;
};

namespace hostile_detail {

using namespace picture_bytes;

inline std::string Padded(std::string Out, size_t Size, char Fill = '\0') {
    Out.resize(Size, Fill);
    return Out;
}

// Bytes written two hex digits each.
inline std::string FromHex(const char* Hex) {
    std::string Out;
    for (; Hex[0] && Hex[1]; Hex += 2) Out.push_back(char(std::stoi(std::string(Hex, 2), nullptr, 16)));
    return Out;
}

// Out with Bytes in place of as many bytes from At.
inline std::string Replaced(std::string Out, size_t At, const std::string& Bytes) {
    return Out.replace(At, Bytes.size(), Bytes);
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

// A 7 x 5 picture's header, then a chunk of Type whose Length runs past the
// end; Rest follows its type, and the file is filled to Size.
inline std::string PngCutShort(const char* Type, uint32_t Length, const std::string& Rest, size_t Size) {
    std::string Out = PngStart(7, 5, 8, 6);
    BE32(Out, Length);
    Out += std::string(Type, 4) + Rest;
    return Padded(Out, Size);
}

// The same after a gamma chunk whose check sum is wrong, with what a
// picture's chunks would hold, byte for byte as it was found.
inline std::string PngSlow() {
    return FromHex(
        "89504e470d0a1a0a0000000d4948445200000007000000050806000000899af6"
        "d80000000467414d410000b18f0b61000500fc00206348524d00417a26840000"
        "000080fa00000080e8000075300000ea6000003a98000017709cba513c000000"
        "06624b474400ff00ff00ffa0bda7930000000774494d4507ea0c0f113b19a3a5"
        "e1ac000000174944415408d7633433326b60c00158be7fffce40674900d7170c"
        "c83e0131980000002574455874646174653a63726561746500323032362d3132"
        "2d31355431373a35393a32352b30303a3030ef625fec00000025744558746461"
        "74653a6d6f6469667900323032362d31322d31355431373a35393a32352b3030"
        "3a30309e3fe7500000000049454e44ae426082");
}

// Rows reached by moves of the most rows each, then the end mark.
inline std::string BmpRle8OfMoves(int Side) {
    std::string Runs;
    for (int Row = 0; Row < Side; Row += 255) Runs += std::string{0, 2, 0, char(std::min(255, Side - Row))};
    Runs.append("\0\1", 2);
    std::string Out = BmpHeaders(Side, Side, 8, 1, 256, uint32_t(Runs.size()));
    std::vector<uint32_t> Grey;
    for (uint32_t Level = 0; Level < 256; ++Level) Grey.push_back(Level * 0x010101u);
    Palette(Out, Grey);
    return Out + Runs;
}

// The 8192 x 8192 bitmap as it was found: its image size says 4 GB less 16,
// and its palette is the default one of 256 colours.
inline std::string BmpRle8DeltasAsFound() {
    return Replaced(Replaced(BmpRle8OfMoves(8192), 34, std::string("\xF0\xFF\xFF\xFF", 4)), 46, std::string(4, '\0'));
}

// A 1 x 1 screen and an 8192 x 8192 image of three codes (clear, one pixel,
// end), as it was found.
inline std::string GifTinyScreenBigFrame() { return Replaced(Gif(1, 1, 0, 0, 8192, 8192, 35), 31, "\x4C\x01"); }

// A small progressive JPEG that declares Width x Height, cut KeepData bytes
// after the header of its first scan: libjpeg would end it with an end
// marker of its own and show the rest grey.
inline std::string JpegCutInItsFirstScan(int Width, int Height, size_t KeepData) {
    std::string Out = MakeJpeg(16, 16, Gradient(16, 16), true);
    const size_t Frame = Out.find("\xFF\xC2");
    Out[Frame + 5] = char(Height >> 8);
    Out[Frame + 6] = char(Height & 0xFF);
    Out[Frame + 7] = char(Width >> 8);
    Out[Frame + 8] = char(Width & 0xFF);
    const size_t Scan = Out.find("\xFF\xDA");
    return Out.substr(0, Scan + 2 + ((uint8_t(Out[Scan + 2]) << 8) | uint8_t(Out[Scan + 3])) + KeepData);
}

}  // namespace hostile_detail

inline std::vector<HostilePicture> HostilePictures() {
    using namespace hostile_detail;
    return {
        {"GIF 65535 x 65535", Gif(65535, 65535, 0, 0, 65535, 65535, 53), 53, Hostility::HugeSize},
        {"ICO of 1.5 GB", IcoOfOneAndAHalfGigabytes(), 111, Hostility::HugeSize},
        {"BMP RLE8 15109 x 4087", BmpRle8(), 78, Hostility::HugeSize},
        {"JPEG 2820 x 63507", Jpeg2820x63507(), 287, Hostility::HugeSize},
        {"TGA 64256 x 3141", Tga64256x3141(), 38, Hostility::HugeSize},
        // A small screen, and a first image far larger than it.
        {"GIF that runs out of memory", Gif(16, 16, 0, 0, 40000, 40000, 60), 60, Hostility::HugeSize},
        {"GIF placed far outside its screen", Gif(16, 16, 60000, 60000, 100, 100, 60), 60, Hostility::HugeSize},
        {"SVG 29500 x 26486", Svg29500x26486(), 265, Hostility::NotAPicture},
        // A chunk of 16 MB, 1 MB and again 16 MB in a file of a few bytes.
        {"PNG cHRM of 16 MB", PngCutShort("cHRM", 16515104, "", 49), 49, Hostility::CutShort},
        {"PNG tEXt of 1 MB", PngCutShort("tEXt", 1048576, std::string("a\0b", 3), 44), 44, Hostility::CutShort},
        {"PNG that decoded slowly", PngSlow(), 275, Hostility::CutShort},
        {"PNG 8192 x 8192 of one colour", MakeOneColourPng(8192, 8192), 8247, Hostility::HugeSize},
        {"GIF of 1 x 1 with an 8192 x 8192 image", GifTinyScreenBigFrame(), 35, Hostility::HugeSize},
        {"BMP RLE8 8192 x 8192 reached by moves", BmpRle8DeltasAsFound(), 1212, Hostility::HugeSize},
        {"JPEG 4096 x 3072 cut after its first scan header", JpegCutInItsFirstScan(4096, 3072, 0), 239,
         Hostility::CutShort},
        {"JPEG 4096 x 2048 cut inside its first scan", JpegCutInItsFirstScan(4096, 2048, 40), 279, Hostility::CutShort},
    };
}

// Scenario lines that show every reproducer as a background in turn, each
// written into the game's Folder.
inline std::string HostileBackgroundLines(TempFolder& Folder) {
    std::string Lines;
    int Count = 0;
    for (const HostilePicture& P : HostilePictures()) {
        const std::string Name = "hostile" + std::to_string(Count++) + ".pic";
        Folder.Write(Name, P.Bytes);
        Lines += "bg " + Name + " 0 0 255 0 0 800 600\n";
    }
    return Lines;
}

}  // namespace tovrel_test
