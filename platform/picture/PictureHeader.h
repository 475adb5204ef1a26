// Reading a picture's header without decoding it: the size it declares, and
// whether the data can hold what the header announces. Each reader walks only
// the header structures (for GIF the blocks before the first image and the
// lengths of its data, for PNG the lengths of its chunks), never the
// compressed pixels; JPEG's is read by libjpeg, up to its first scan, once
// its marker segments were counted (JpegSegments.h). An RLE bitmap's run
// codes are left to its decoder.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PictureType.h"

struct PictureSize {
    int64_t Width = 0;
    int64_t Height = 0;
};

// False for a header that is cut short, inconsistent, or declares pixel data
// that the file cannot hold. Out is the size the decoder of Type may allocate
// for; where a file declares several sizes (the images of an icon, the screen
// and the first image of a GIF), the largest width and the largest height.
// A size beyond the limits is answered as read: the caller refuses it.
bool ReadPictureHeader(PictureType Type, const uint8_t* Data, size_t Size, PictureSize& Out);

// The readers behind it, one per format.
bool ReadBmpHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadIcoHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadGifHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadPngHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadJpegHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadTgaHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
bool ReadPnmHeader(const uint8_t* Data, size_t Size, PictureSize& Out);
