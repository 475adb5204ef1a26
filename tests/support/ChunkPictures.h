// Valid PNGs whose bytes make few pixels but would cost a decoder that
// reads all their chunks hundreds of megabytes of inflating: text chunks
// that each inflate to almost 1 MiB, a colour profile of almost 1 MiB, and
// far more data in the pixel chunk than its rows take. Their pixels are
// those of the same picture without them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/PictureBytes.h"

namespace tovrel_test {

struct ChunkPicture {
    std::string Name;
    std::string Bytes;
    std::string Plain;   // the same pixels without the costly chunks
    uint64_t RowBytes;   // what its rows inflate to
    uint64_t AfterRows;  // what its pixel chunk inflates to after them
};

// libpng takes a pixel chunk 8 KiB at a time: when the last row comes, the
// rest of that piece may still be inflated, at most 1032 bytes of each.
inline constexpr uint64_t kMostInflatedAfterTheLastRow = 8192 * 1032;

// The most a decoder that inflates only the rows of P inflates.
inline uint64_t MostInflated(const ChunkPicture& P) {
    return P.RowBytes + (P.AfterRows < kMostInflatedAfterTheLastRow ? P.AfterRows : kMostInflatedAfterTheLastRow);
}

namespace chunk_detail {

using namespace picture_bytes;

constexpr uint32_t kTextBytes = (1u << 20) - 1024;

// Colour samples of Width x Height that differ from pixel to pixel.
inline std::vector<uint16_t> Colours(int Width, int Height) {
    std::vector<uint16_t> Out;
    for (int i = 0; i < Width * Height * 3; ++i) Out.push_back(uint16_t((i * 37 + i / 3) & 0xFF));
    return Out;
}

// Count text chunks of Type (zTXt, iTXt or tEXt), each of kTextBytes
// letters, inflated from a few hundred bytes where the type packs.
inline std::string TextChunks(const char* Type, int Count) {
    const std::string Letters(kTextBytes, 'a');
    const std::string Type_(Type);
    std::string Data;
    if (Type_ == "zTXt") Data = std::string("Comment\0\0", 9) + Deflated(Letters);
    else if (Type_ == "iTXt") Data = std::string("Comment\0\1\0\0\0", 12) + Deflated(Letters);
    else Data = std::string("Comment\0", 8) + Letters;
    const std::string One = PngChunk(Type, Data);
    std::string Out;
    for (int i = 0; i < Count; ++i) Out += One;
    return Out;
}

// A colour profile of Bytes for an RGB picture: a header that a reader of
// profiles takes, no tags, and zeros to its end.
inline std::string ProfileChunk(uint32_t Bytes) {
    std::string Profile;
    BE32(Profile, Bytes);
    Profile += std::string(4, '\0') + std::string("\x02\x10\0\0", 4) + "mntrRGB XYZ ";
    Profile.resize(36, '\0');
    Profile += "acsp";
    Profile.resize(68, '\0');
    Profile += std::string("\0\0\xF6\xD6\0\1\0\0\0\0\xD3\x2D", 12);  // the D50 white
    Profile.resize(Bytes, '\0');
    return PngChunk("iCCP", std::string("Profile\0\0", 9) + Deflated(Profile));
}

inline ChunkPicture Make(const std::string& Name, int Width, int Height, bool Interlaced, const std::string& Chunks,
                         size_t ZerosAfterRows = 0) {
    const std::vector<uint16_t> Samples = Colours(Width, Height);
    return {Name, MakeRawPng(Width, Height, 8, 2, Samples, Interlaced, Chunks, ZerosAfterRows),
            MakeRawPng(Width, Height, 8, 2, Samples, Interlaced),
            PngRows(Width, Height, 8, 2, Samples, Interlaced).size(), ZerosAfterRows};
}

}  // namespace chunk_detail

// Text that a decoder keeping it holds at once: 100 chunks of almost 1 MiB,
// all but 20 of them packed.
inline std::string TextChunksOfHundredsOfMegabytes() {
    using namespace chunk_detail;
    return TextChunks("zTXt", 40) + TextChunks("iTXt", 40) + TextChunks("tEXt", 20);
}

// A 16 x 16 picture after those text chunks.
inline std::string PngAfterTextChunks() {
    return picture_bytes::MakeRawPng(16, 16, 8, 2, chunk_detail::Colours(16, 16), false,
                                     TextChunksOfHundredsOfMegabytes());
}

inline std::vector<ChunkPicture> ChunkPictures() {
    using namespace chunk_detail;
    constexpr uint64_t kZeros = uint64_t(64) << 20;
    std::vector<ChunkPicture> Out = {
        Make("zTXt chunks", 16, 16, false, TextChunks("zTXt", 100)),
        Make("iTXt chunks", 16, 16, false, TextChunks("iTXt", 100)),
        Make("text of all three kinds", 16, 16, false, TextChunksOfHundredsOfMegabytes()),
        Make("a colour profile", 16, 16, false, ProfileChunk(kTextBytes)),
        Make("data after the last row", 16, 16, false, "", kZeros),
    };
    // Interlaced, the last row is that of the last pass with pixels.
    for (const auto& [Width, Height] : {std::pair{16, 16}, {13, 11}, {1, 1}, {1, 9}, {9, 1}, {3, 2}})
        Out.push_back(Make("interlaced " + std::to_string(Width) + " x " + std::to_string(Height) +
                               ", data after the last row",
                           Width, Height, true, "", kZeros));
    return Out;
}

}  // namespace tovrel_test
