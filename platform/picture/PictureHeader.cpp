/*
 * Hands each type to its own header reader. JPEG's segments are counted first, so a file with too
 * many of them fails before its header is walked.
 */
#include "PictureHeader.h"

#include "JpegSegments.h"

bool ReadPictureHeader(PictureType Type, const uint8_t* Data, size_t Size, PictureSize& Out) {
    // Reset first, so Unknown or a failing reader leaves a zero size.
    Out = PictureSize{};
    switch (Type) {
        case PictureType::BMP: return ReadBmpHeader(Data, Size, Out);
        case PictureType::JPEG: return JpegSegmentsFit(Data, Size) && ReadJpegHeader(Data, Size, Out);
        case PictureType::GIF: return ReadGifHeader(Data, Size, Out);
        case PictureType::PNG: return ReadPngHeader(Data, Size, Out);
        case PictureType::ICO: return ReadIcoHeader(Data, Size, Out);
        case PictureType::TGA: return ReadTgaHeader(Data, Size, Out);
        case PictureType::PNM: return ReadPnmHeader(Data, Size, Out);
        case PictureType::Unknown: break;
    }
    return false;
}
