// The 18-byte TGA header, which is all a TGA file has by way of a signature.
#pragma once
#include <cstddef>
#include <cstdint>

struct TgaFields {
    uint8_t IdLength;
    uint8_t ColorMapType;
    uint8_t ImageType;
    uint16_t ColorMapLength;
    uint8_t ColorMapEntryBits;
    bool ColorMapSpecEmpty;  // first index, length and entry size all 0
    uint16_t Width;
    uint16_t Height;
    uint8_t PixelBits;
    uint8_t Descriptor;
};

// The fields of the first 18 bytes; false when there are fewer.
bool ReadTgaFields(const uint8_t* Data, size_t Size, TgaFields& Out);
// Every field holds a value that TGA allows for the image type it names.
bool TgaFieldsValid(const uint8_t* Data, size_t Size);
