#include "KgaDecoder.h"

#include "kit/CFastPlane.h"

int KgaDecoder::Detect(const std::string& Name, const BYTE* Data, size_t Size, int* Width, int* Height,
                       bool* HasAlpha) {
    m_Data = nullptr;
    m_Size = 0;
    const int Result = m_Picture.Detect(Name, Data, Size);
    if (Result != KgaPicture::kIsKga) return Result;
    m_Data = Data;
    m_Size = Size;
    // The sides are at most KgaPicture::kMaxSide, so they fit an int.
    if (Width) *Width = int(m_Picture.GetWidth());
    if (Height) *Height = int(m_Picture.GetHeight());
    if (HasAlpha) *HasAlpha = m_Picture.HasAlpha();
    return Result;
}

int KgaDecoder::Render(const BYTE* Data, size_t Size, CFastPlane& Target) {
    // Only the bytes that were detected: the picture holds no other header.
    if (!m_Data || Data != m_Data || Size != m_Size || Target.GetWidth() <= 0 || Target.GetHeight() <= 0 ||
        Target.GetPitch() <= 0)
        return KgaPicture::kRenderBadSize;
    // The kit's planes keep a pixel as blue, green, red, alpha, as kga does.
    return m_Picture.Render(Target.GetPixels(), DWORD(Target.GetWidth()), DWORD(Target.GetHeight()),
                            size_t(Target.GetPitch()));
}
