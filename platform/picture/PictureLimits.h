// The largest picture either player decodes. A picture's header is checked
// against these before any decoder allocates for it.
#pragma once
#include <cstdint>

// Each side, in pixels.
inline constexpr int64_t kMaxPictureSide = 16384;
// The whole picture at four bytes a pixel.
inline constexpr int64_t kMaxPictureBytes = int64_t(256) << 20;
inline constexpr int64_t kMaxPicturePixels = kMaxPictureBytes / 4;

// Positive sides, neither beyond MaxSide (and kMaxPictureSide), and no more
// than kMaxPicturePixels.
inline bool PictureSizeFits(int64_t Width, int64_t Height, int64_t MaxSide = kMaxPictureSide) {
    if (MaxSide > kMaxPictureSide) MaxSide = kMaxPictureSide;
    return Width > 0 && Height > 0 && Width <= MaxSide && Height <= MaxSide && Width * Height <= kMaxPicturePixels;
}
