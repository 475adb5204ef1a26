// A picture format that the player decodes itself (its kga pictures). The
// kit's picture loader tries the decoder that is set after BMP and before the
// system decoders.
#pragma once
#include <cstddef>
#include <string>

#include "win32/windows_types.h"

class CFastPlane;

class IKitPictureDecoder {
public:
    virtual ~IKitPictureDecoder() = default;
    // 0 when Data (the whole file Name, CP932) is a picture of this format:
    // *Width, *Height and *HasAlpha are then set. Any other answer means "not
    // this format" and the next decoders try.
    virtual int Detect(const std::string& Name, const BYTE* Data, size_t Size, int* Width, int* Height,
                       bool* HasAlpha) = 0;
    // Fills Target, which the loader has created at the detected size and
    // kind (GetPixels, GetPitch). 0 on success; any other answer fails the load.
    virtual int Render(const BYTE* Data, size_t Size, CFastPlane& Target) = 0;
};
