// The player's kga pictures as a decoder of the kit's picture loader.
#pragma once
#include <string>

#include "KgaPicture.h"
#include "kit/IKitPictureDecoder.h"

class KgaDecoder : public IKitPictureDecoder {
public:
    // KgaPicture's answers: 0 kga, 1 not a kga name, 2 not kga data, 3 a kga
    // whose header cannot be right (the load then fails: no other decoder
    // reads kga data).
    int Detect(const std::string& Name, const BYTE* Data, size_t Size, int* Width, int* Height,
               bool* HasAlpha) override;
    // The data of the last Detect that answered 0, into a plane of its size.
    // KgaPicture's answers: 0, -1 the plane does not fit, 3 unpacking failed.
    int Render(const BYTE* Data, size_t Size, CFastPlane& Target) override;

private:
    KgaPicture m_Picture;
    const BYTE* m_Data = nullptr;
    size_t m_Size = 0;
};
