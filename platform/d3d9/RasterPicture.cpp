#include "d3d9/RasterPicture.h"

RasterPicture::RasterPicture(const uint32_t* Pixels, int Width, int Height, int Pitch)
    : m_Straight(Pixels), m_Width(Width), m_Height(Height), m_Pitch(Pitch), m_OpaqueRun(size_t(Height), 0) {
    for (int y = 0; y < Height; ++y) {
        const uint32_t* Row = Pixels + size_t(y) * size_t(Pitch);
        int Run = 0;
        while (Run < Width && (Row[Run] >> 24) == 0xFF) ++Run;
        m_OpaqueRun[size_t(y)] = Run;
        // Branch-free, so that the scan of a large texture stays quick.
        uint32_t NotWhite = 0, NotPlain = 0;
        for (int x = Run; x < Width; ++x) {
            const uint32_t c = Row[x], a = c >> 24;
            NotWhite |= (a != 0) & ((c & 0xFFFFFFu) != 0xFFFFFFu);
            NotPlain |= (a != 0xFF) & (c != 0);
        }
        for (int x = 0; x < Run; ++x) NotWhite |= (Row[x] & 0xFFFFFFu) != 0xFFFFFFu;
        if (NotWhite) m_White = false;
        if (NotPlain) m_PremultipliedIsStraight = false;
    }
}

const uint32_t* RasterPicture::Premultiplied() const {
    if (m_PremultipliedIsStraight) return m_Straight;
    if (m_Premultiplied.empty() && m_Width > 0 && m_Height > 0) {
        m_Premultiplied.resize(size_t(m_Pitch) * size_t(m_Height - 1) + size_t(m_Width));
        for (int y = 0; y < m_Height; ++y)
            PremultiplyRow(m_Premultiplied.data() + size_t(y) * size_t(m_Pitch), m_Straight + size_t(y) * size_t(m_Pitch),
                           m_Width);
    }
    return m_Premultiplied.data();
}

bool RasterPicture::IsOpaque(const RECT& Rect) const {
    for (LONG y = Rect.top; y < Rect.bottom; ++y)
        if (m_OpaqueRun[size_t(y)] < Rect.right) return false;
    return true;
}

pixman_image_t* RasterPicture::PremultipliedImage() const {
    if (!m_PremultipliedImage) m_PremultipliedImage = PixmanImage::Wrap(Premultiplied(), m_Width, m_Height, m_Pitch);
    return m_PremultipliedImage.Get();
}

pixman_image_t* RasterPicture::OpaqueImage() const {
    if (!m_OpaqueImage) m_OpaqueImage = PixmanImage::Wrap(m_Straight, m_Width, m_Height, m_Pitch, PIXMAN_x8r8g8b8);
    return m_OpaqueImage.Get();
}

pixman_image_t* RasterPicture::AlphaImage() const {
    if (!m_AlphaImage) {
        const int words = (m_Width + 3) / 4;
        m_Alpha.assign(size_t(words) * size_t(m_Height), 0u);
        for (int y = 0; y < m_Height; ++y) {
            auto* out = reinterpret_cast<uint8_t*>(m_Alpha.data() + size_t(y) * size_t(words));
            const uint32_t* in = m_Straight + size_t(y) * size_t(m_Pitch);
            for (int x = 0; x < m_Width; ++x) out[x] = uint8_t(in[x] >> 24);
        }
        m_AlphaImage = PixmanImage(pixman_image_create_bits_no_clear(PIXMAN_a8, m_Width, m_Height, m_Alpha.data(),
                                                                     words * 4));
    }
    return m_AlphaImage.Get();
}
