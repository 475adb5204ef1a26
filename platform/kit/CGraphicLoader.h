// The kit's picture loader: decodes the bytes of a picture file into a plane.
// The decoders are tried in this order and the first that takes the picture
// decodes it: BMP, the player's kga decoder (when one is set), then JPEG, GIF,
// PNG and ICO. Each picture's header is checked against the limits before it
// is decoded (platform/picture). Only kga gives a plane with an alpha channel;
// the alpha of every other format is dropped, so that the colour key applies.
#pragma once
#include <cstddef>
#include <string>

#include "IKitPictureDecoder.h"
#include "win32/windows_types.h"

class CFastPlane;

class CGraphicLoader {
public:
    // 0 on success; -1 a picture too large or not positive in size, 1 no
    // decoder takes the data, 2 the decoder that took it failed. On failure
    // the plane is left as the decoder left it; CFastPlane::Load empties it.
    int Load(const std::string& Name, const BYTE* Data, size_t Size, CFastPlane& Target);

    // The decoder of kga pictures; null (the default) leaves kga to nobody.
    // Not owned; set it before the window thread loads anything.
    static void SetKGADecoder(IKitPictureDecoder* Decoder);
    static IKitPictureDecoder* GetKGADecoder();

    // The kga steps over the picture that Load is working on: 0 when it is a
    // kga picture (its size and alpha are then known), otherwise not kga.
    int DetectKGA();
    int RenderKGA(CFastPlane& Target);

private:
    int LoadBMP(CFastPlane& Target);
    int LoadSystem(CFastPlane& Target);

    const std::string* m_Name = nullptr;
    const BYTE* m_Data = nullptr;
    size_t m_Size = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_HasAlpha = false;
};
