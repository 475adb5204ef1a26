// The largest picture either player takes, stated as memory: at its peak, a
// picture may take kMaxPictureMemory bytes together, counting what its
// decoder makes and works in, its ARGB copy, and the plane or texture a
// player makes of it. A picture's header is checked against this before any
// decoder allocates for it. Only libjpeg's working memory is held apart: it
// may take what the picture's frame needs (JpegDecoder.h), which for a
// progressive JPEG is all its coefficients, up to 8 bytes a pixel.
#pragma once
#include <cstdint>
#include <functional>

// Each side, in pixels.
inline constexpr int64_t kMaxPictureSide = 16384;
// 96 MiB: a 4096 x 3072 picture in ARGB beside a plane of its size. The
// Direct3D 9 player keeps two textures of each picture (plain and keyed),
// each within it: with its own copies, a picture stays well below 256 MB.
inline constexpr int64_t kMaxPictureMemory = int64_t(96) << 20;
inline constexpr int64_t kArgbPixelBytes = 4;
// The most pixels any picture has: its ARGB copy and a plane of its size
// fill the memory.
inline constexpr int64_t kMaxPicturePixels = kMaxPictureMemory / (2 * kArgbPixelBytes);

// The widest pixels a picture file stores unpacked: 16-bit red, green, blue
// and alpha (PNG); every other format stores fewer bytes a pixel.
inline constexpr int64_t kMaxStoredPixelBytes = 8;
// Room in a picture file beside its pixels: chunks, markers, tables,
// profiles and notes.
inline constexpr int64_t kPictureFileRoom = int64_t(16) << 20;
// No picture of at most Pixels pixels needs a larger file: a player refuses
// a larger one before it reads any of it.
inline constexpr int64_t PictureFileBytesFor(int64_t Pixels) {
    return Pixels * kMaxStoredPixelBytes + kPictureFileRoom;
}
// The desktop player's, for a picture of up to kMaxPicturePixels: 112 MiB.
inline constexpr int64_t kMaxPictureFileBytes = PictureFileBytesFor(kMaxPicturePixels);
static_assert(kMaxPictureFileBytes == int64_t(112) << 20);

// Positive sides, neither beyond MaxSide (and kMaxPictureSide), and no more
// than kMaxPicturePixels.
inline bool PictureSizeFits(int64_t Width, int64_t Height, int64_t MaxSide = kMaxPictureSide) {
    if (MaxSide > kMaxPictureSide) MaxSide = kMaxPictureSide;
    return Width > 0 && Height > 0 && Width <= MaxSide && Height <= MaxSide && Width * Height <= kMaxPicturePixels;
}

// How a player keeps a decoded picture.
struct PictureTarget {
    PictureTarget() = default;
    explicit PictureTarget(int64_t Side) : MaxSide(Side) {}

    // The longest side it takes.
    int64_t MaxSide = kMaxPictureSide;
    // The bytes of its copy of a Width x Height picture; unset, a plane of
    // 32-bit pixels of the picture's size. Called only for a size that fits.
    std::function<int64_t(int64_t Width, int64_t Height)> Bytes;
    // Copies of that size it may come to hold at once when the ARGB picture
    // is gone (a texture and the premultiplied form its drawing makes: 2).
    int HeldCopies = 1;
};

// The most memory a picture of Width x Height takes, a size that fits: its
// ARGB copy beside the larger of the decoder's own output (DecoderBytes, which
// is converted into that copy) and the target's copy, or later the copies the
// target holds, whichever is more.
inline int64_t PicturePeakBytes(int64_t Width, int64_t Height, int64_t DecoderBytes, const PictureTarget& Target) {
    const int64_t Argb = Width * Height * kArgbPixelBytes;
    const int64_t Copy = Target.Bytes ? Target.Bytes(Width, Height) : Argb;
    const int64_t Loading = Argb + (DecoderBytes > Copy ? DecoderBytes : Copy);
    const int64_t Held = Copy * Target.HeldCopies;
    return Loading > Held ? Loading : Held;
}
