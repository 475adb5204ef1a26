#include "d3d9/RasterPicture.h"

#include <algorithm>

namespace {

// What one row holds from From on: whether a visible texel is not white, and
// whether a texel is neither opaque nor transparent black. Branch-free, so
// that the scan of a large texture stays quick.
struct RowFacts {
    uint32_t NotWhite = 0;
    uint32_t NotPlain = 0;
};

RowFacts ScanRow(const uint32_t* __restrict Row, int From, int Width) {
    RowFacts Facts;
    for (int x = From; x < Width; ++x) {
        const uint32_t c = Row[x], a = c >> 24;
        Facts.NotWhite |= (a != 0) & ((c & 0xFFFFFFu) != 0xFFFFFFu);
        Facts.NotPlain |= (a != 0xFF) & (c != 0);
    }
    return Facts;
}

// The same, copying each texel's alpha into Alpha on the way.
RowFacts ScanRowWithAlpha(const uint32_t* __restrict Row, int From, int Width, uint8_t* __restrict Alpha) {
    RowFacts Facts;
    for (int x = From; x < Width; ++x) {
        const uint32_t c = Row[x], a = c >> 24;
        Alpha[x] = uint8_t(a);
        Facts.NotWhite |= (a != 0) & ((c & 0xFFFFFFu) != 0xFFFFFFu);
        Facts.NotPlain |= (a != 0xFF) & (c != 0);
    }
    return Facts;
}

void CopyAlpha(uint8_t* __restrict Out, const uint32_t* __restrict In, int Width) {
    for (int x = 0; x < Width; ++x) Out[x] = uint8_t(In[x] >> 24);
}

}  // namespace

RasterPicture::RasterPicture(const uint32_t* Pixels, int Width, int Height, int Pitch, bool WhiteCoverage)
    : m_Straight(Pixels), m_Width(Width), m_Height(Height), m_Pitch(Pitch), m_OpaqueRun(size_t(Height), 0) {
    // The 8-bit mask of a white picture (rendered text, drawn through it at
    // its first draw) is copied in the same pass as the scan; the first row
    // that is not white drops it.
    const size_t Words = size_t(Width + 3) / 4;
    if (Width > 0) m_Alpha.reserve(Words * size_t(Height));
    if (WhiteCoverage) m_PremultipliedIsStraight = false;  // not looked for; premultiplying is then exact anyway
    for (int y = 0; y < Height; ++y) {
        const uint32_t* Row = Pixels + size_t(y) * size_t(Pitch);
        int Run = 0;
        while (Run < Width && (Row[Run] >> 24) == 0xFF) ++Run;
        m_OpaqueRun[size_t(y)] = Run;
        if (WhiteCoverage) {
            if (Width == 0) continue;
            m_Alpha.resize(Words * size_t(y + 1));
            CopyAlpha(reinterpret_cast<uint8_t*>(m_Alpha.data() + Words * size_t(y)), Row, Width);
            continue;
        }
        RowFacts Facts;
        if (m_White && Width > 0) {
            m_Alpha.resize(Words * size_t(y + 1));
            auto* Alpha = reinterpret_cast<uint8_t*>(m_Alpha.data() + Words * size_t(y));
            Facts = ScanRowWithAlpha(Row, Run, Width, Alpha);
            std::fill(Alpha, Alpha + Run, uint8_t(0xFF));
        } else {
            Facts = ScanRow(Row, Run, Width);
        }
        for (int x = 0; x < Run; ++x) Facts.NotWhite |= (Row[x] & 0xFFFFFFu) != 0xFFFFFFu;
        if (Facts.NotWhite && m_White) {
            m_White = false;
            std::vector<uint32_t>().swap(m_Alpha);
        }
        if (Facts.NotPlain) m_PremultipliedIsStraight = false;
    }
}

const uint32_t* RasterPicture::Premultiplied() const { return Premultiplied(RECT{0, 0, m_Width, m_Height}); }

const uint32_t* RasterPicture::Premultiplied(const RECT& Rect) const {
    if (m_PremultipliedIsStraight) return m_Straight;
    if (m_Width <= 0 || m_Height <= 0) return nullptr;
    if (!m_Premultiplied) {
        // Each texel is written before it is read, so the storage is not cleared first.
        m_Premultiplied.reset(new uint32_t[size_t(m_Pitch) * size_t(m_Height - 1) + size_t(m_Width)]);
        m_PremultipliedSpan.assign(size_t(m_Height), {0, 0});
    }
    const int Left = int(std::clamp<LONG>(Rect.left, 0, m_Width)),
              Right = int(std::clamp<LONG>(Rect.right, 0, m_Width));
    const int Top = int(std::clamp<LONG>(Rect.top, 0, m_Height)),
              Bottom = int(std::clamp<LONG>(Rect.bottom, 0, m_Height));
    if (Left >= Right) return m_Premultiplied.get();
    auto Make = [this](int Y, int From, int To) {
        const size_t At = size_t(Y) * size_t(m_Pitch) + size_t(From);
        PremultiplyRow(m_Premultiplied.get() + At, m_Straight + At, To - From);
    };
    // A row's span grows to take in what is asked; it stays one run.
    for (int Y = Top; Y < Bottom; ++Y) {
        auto& [First, Last] = m_PremultipliedSpan[size_t(Y)];
        if (First == Last) {
            Make(Y, Left, Right);
            First = Left;
            Last = Right;
            continue;
        }
        if (Left < First) {
            Make(Y, Left, First);
            First = Left;
        }
        if (Right > Last) {
            Make(Y, Last, Right);
            Last = Right;
        }
    }
    return m_Premultiplied.get();
}

bool RasterPicture::IsOpaque(const RECT& Rect) const {
    for (LONG y = Rect.top; y < Rect.bottom; ++y)
        if (m_OpaqueRun[size_t(y)] < Rect.right) return false;
    return true;
}

pixman_image_t* RasterPicture::PremultipliedImage(const RECT& Rect) const {
    const uint32_t* Texels = Premultiplied(Rect);
    if (!m_PremultipliedImage) m_PremultipliedImage = PixmanImage::Wrap(Texels, m_Width, m_Height, m_Pitch);
    return m_PremultipliedImage.Get();
}

pixman_image_t* RasterPicture::OpaqueImage() const {
    if (!m_OpaqueImage) m_OpaqueImage = PixmanImage::Wrap(m_Straight, m_Width, m_Height, m_Pitch, PIXMAN_x8r8g8b8);
    return m_OpaqueImage.Get();
}

pixman_image_t* RasterPicture::AlphaImage() const {
    if (!m_AlphaImage) {
        const int words = (m_Width + 3) / 4;
        // A white picture has its mask from the scan.
        if (m_Alpha.size() != size_t(words) * size_t(m_Height)) {
            m_Alpha.assign(size_t(words) * size_t(m_Height), 0u);
            for (int y = 0; y < m_Height; ++y)
                CopyAlpha(reinterpret_cast<uint8_t*>(m_Alpha.data() + size_t(y) * size_t(words)),
                          m_Straight + size_t(y) * size_t(m_Pitch), m_Width);
        }
        m_AlphaImage =
            PixmanImage(pixman_image_create_bits_no_clear(PIXMAN_a8, m_Width, m_Height, m_Alpha.data(), words * 4));
    }
    return m_AlphaImage.Get();
}
