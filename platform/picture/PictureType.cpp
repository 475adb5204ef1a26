/*
 * Types are told first from fixed leading signatures, and TGA from its header fields only when
 * none of them matched. Names are provided for messages.
 */
#include "PictureType.h"

#include <cstring>

#include "TgaFields.h"

namespace {

// Size is checked before memcmp, so a short file is never read past its end.
bool StartsWith(const uint8_t* Data, size_t Size, const char* Signature, size_t Length) {
    return Size >= Length && std::memcmp(Data, Signature, Length) == 0;
}

// The signatures are tried in this order, and the first match wins.
PictureType SignatureType(const uint8_t* Data, size_t Size) {
    if (StartsWith(Data, Size, "BM", 2)) return PictureType::BMP;
    if (StartsWith(Data, Size, "\xFF\xD8\xFF", 3)) return PictureType::JPEG;
    if (StartsWith(Data, Size, "GIF87a", 6) || StartsWith(Data, Size, "GIF89a", 6)) return PictureType::GIF;
    if (StartsWith(Data, Size, "\x89PNG\r\n\x1A\n", 8)) return PictureType::PNG;
    // An icon directory (type 1) with at least one entry; cursors are not pictures here.
    if (StartsWith(Data, Size, "\0\0\1\0", 4) && Size >= 6 && (Data[4] | Data[5]) != 0) return PictureType::ICO;
    // The signature is 'P', a digit from 1 to 6, then white space, as in "P6\n".
    if (Size >= 3 && Data[0] == 'P' && Data[1] >= '1' && Data[1] <= '6' && IsPnmSpace(Data[2])) return PictureType::PNM;
    return PictureType::Unknown;
}

}  // namespace

PictureType DetectPictureType(const uint8_t* Data, size_t Size, PictureTypes Allowed) {
    // Null or empty data is Unknown before any signature is compared.
    if (!Data || Size == 0) return PictureType::Unknown;
    const PictureType Type = SignatureType(Data, Size);
    // A matched signature whose type is not allowed gives Unknown, never TGA: PNG bytes with only
    // TGA allowed are refused.
    if (Type != PictureType::Unknown) return (Allowed & PictureTypeBit(Type)) ? Type : PictureType::Unknown;
    if ((Allowed & PictureTypeBit(PictureType::TGA)) && TgaFieldsValid(Data, Size)) return PictureType::TGA;
    return PictureType::Unknown;
}

const char* PictureTypeName(PictureType Type) {
    switch (Type) {
        case PictureType::BMP: return "BMP";
        case PictureType::JPEG: return "JPEG";
        case PictureType::GIF: return "GIF";
        case PictureType::PNG: return "PNG";
        case PictureType::ICO: return "ICO";
        case PictureType::TGA: return "TGA";
        case PictureType::PNM: return "PNM";
        case PictureType::Unknown: break;
    }
    // This is reached for Unknown and for any value outside the enum.
    return "unknown";
}
