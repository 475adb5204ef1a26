/*
 * Turns straight ARGB into the premultiplied form pixman composites, and holds one pixman image
 * reference that can be moved but not copied. Wrap and Solid make the two kinds of image.
 */
#include "pixman/PixmanImage.h"

namespace {

// Rounds a * b / 255 to nearest without dividing: with a 128 and b 255, t is 32768 and (32768 +
// 128) >> 8 gives 128.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

uint32_t PremultiplyArgb(uint32_t c) {
    const uint32_t a = c >> 24;
    if (a == 0xFF) return c;
    if (a == 0) return 0;
    return (a << 24) | (Mul255((c >> 16) & 0xFF, a) << 16) | (Mul255((c >> 8) & 0xFF, a) << 8) | Mul255(c & 0xFF, a);
}

// Unlike PremultiplyArgb every pixel is multiplied; alpha 255 gives each channel back and alpha 0
// gives 0.
void PremultiplyRow(uint32_t* Out, const uint32_t* In, int Count) {
    for (int i = 0; i < Count; ++i) {
        const uint32_t c = In[i], a = c >> 24;
        Out[i] = (a << 24) | (Mul255((c >> 16) & 0xFF, a) << 16) | (Mul255((c >> 8) & 0xFF, a) << 8) |
                 Mul255(c & 0xFF, a);
    }
}

pixman_color_t PixmanColour(uint32_t Straight) {
    const uint32_t p = PremultiplyArgb(Straight);
    // Multiplying by 0x101 widens 8 bits to 16: 0xAB becomes 0xABAB and 0xFF becomes 0xFFFF.
    auto wide = [](uint32_t c) { return uint16_t(c * 0x101u); };
    return pixman_color_t{wide((p >> 16) & 0xFF), wide((p >> 8) & 0xFF), wide(p & 0xFF), wide(p >> 24)};
}

PixmanImage& PixmanImage::operator=(PixmanImage&& Other) noexcept {
    if (this != &Other) {
        Reset();
        m_Image = Other.m_Image;
        Other.m_Image = nullptr;
    }
    return *this;
}

void PixmanImage::Reset() {
    if (m_Image) pixman_image_unref(m_Image);
    m_Image = nullptr;
}

PixmanImage PixmanImage::Wrap(const uint32_t* Pixels, int Width, int Height, int Pitch, pixman_format_code_t Format) {
    // pixman writes only to images that are composited into.
    return PixmanImage(pixman_image_create_bits_no_clear(Format, Width, Height, const_cast<uint32_t*>(Pixels),
                                                         Pitch * 4));
}

PixmanImage PixmanImage::Solid(uint32_t Straight) {
    const pixman_color_t Colour = PixmanColour(Straight);
    return PixmanImage(pixman_image_create_solid_fill(&Colour));
}
