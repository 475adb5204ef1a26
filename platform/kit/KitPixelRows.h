// The per-row mixing kernels of the kit's blits. Pixels are 0xAARRGGBB; each
// kernel answers every destination pixel of one row and is written so that
// the compiler vectorises it (no branch inside the loop). A source pixel
// whose RGB equals Key is not drawn; kNoKey never matches an RGB.
//
// Every kernel keeps the destination's alpha byte, except the copies, which
// write (S & KeepMask) | SetMask, and the fill.
#pragma once
#include <cstdint>

namespace KitPixelRows {

inline constexpr uint32_t kNoKey = 0xFFFFFFFFu;

void Copy(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t KeepMask, uint32_t SetMask, uint32_t Key);
// Every pixel Value.
void Fill(uint32_t* Dst, int64_t N, uint32_t Value);
// (S * A + D * (255 - A)) / 255, rounded, per colour channel.
void Blend(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A, uint32_t Key);
// By the source's alpha byte Sa weighted by A: (S * W + D * (65025 - W)) / 65025
// with W = Sa * A, rounded.
void Alpha(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A);
// D plus or minus (S * W) / 65025, rounded, saturating; W = A * 255 when the
// source has no alpha channel, else Sa * A.
void Add(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A, bool SrcAlpha, uint32_t Key);
void Sub(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A, bool SrcAlpha, uint32_t Key);

}  // namespace KitPixelRows
