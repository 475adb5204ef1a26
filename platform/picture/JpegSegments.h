// A flood of tiny marker segments (comments, application data, tables) in a
// JPEG costs libjpeg a call or two each, in its header read and again in the
// decoding, however little each holds. The segments are counted, walking the
// file from its start to its end of image (over the coded data of its
// scans), before libjpeg sees it.
#pragma once
#include <cstddef>
#include <cstdint>

// More segments than any picture needs: a picture of the most scans the
// decoder takes, each with its tables, beside a large profile and notes in
// segments of 64 KiB, needs a few thousand.
inline constexpr uint64_t kMaxJpegSegments = uint64_t(1) << 16;

// False when the Size bytes at Data hold more than kMaxJpegSegments segments
// with a length. Everything else is left to libjpeg to judge.
bool JpegSegmentsFit(const uint8_t* Data, size_t Size);
