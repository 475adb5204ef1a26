// What the Direct3D 9 layer's software drawing needs of pixman: images over
// pixels that someone else owns, solid colours, and premultiplying straight
// ARGB (pixman composites premultiplied colours only). The benchmarks measure
// the desktop kit's blits against pixman through it too.
#pragma once
#include <pixman.h>

#include <cstdint>

// 0xAARRGGBB with each colour channel multiplied by the alpha, rounded to nearest.
uint32_t PremultiplyArgb(uint32_t Straight);
void PremultiplyRow(uint32_t* Out, const uint32_t* In, int Count);

// pixman's 16-bit premultiplied colour of a straight 0xAARRGGBB.
pixman_color_t PixmanColour(uint32_t Straight);

// One reference to a pixman image, given back when it goes.
class PixmanImage {
public:
    PixmanImage() = default;
    explicit PixmanImage(pixman_image_t* Image) : m_Image(Image) {}
    ~PixmanImage() { Reset(); }
    PixmanImage(PixmanImage&& Other) noexcept : m_Image(Other.m_Image) { Other.m_Image = nullptr; }
    PixmanImage& operator=(PixmanImage&& Other) noexcept;
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    // Rows of 32-bit pixels (Pitch in pixels) that outlive the image.
    static PixmanImage Wrap(const uint32_t* Pixels, int Width, int Height, int Pitch,
                            pixman_format_code_t Format = PIXMAN_a8r8g8b8);
    // A colour given as straight 0xAARRGGBB.
    static PixmanImage Solid(uint32_t Straight);

    pixman_image_t* Get() const { return m_Image; }
    explicit operator bool() const { return m_Image != nullptr; }
    void Reset();

private:
    pixman_image_t* m_Image = nullptr;
};
