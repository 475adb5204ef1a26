#include "CTextFastPlane.h"

#include <cstring>

#include "KitFontCache.h"

void CTextFastPlane::SetFont(const std::string& FaceName, int Height, int Weight, bool Italic) {
    m_FaceName = FaceName;
    m_Height = Height;
    m_Weight = Weight;
    m_Italic = Italic;
}

int CTextFastPlane::UpdateText() {
    KitFontRequest Request;
    Request.Face = m_FaceName;
    Request.Height = m_Height;
    Request.Weight = m_Weight;
    Request.Italic = m_Italic;
    KitTextCoverage Line = KitFontCache::Instance().Render(Request, KitCp932ToUtf32(m_Text));
    if (Line.Width <= 0 || Line.Height <= 0 || Create(Line.Width, Line.Height, true) != 0) {
        Release();
        return 0;
    }
    for (int Y = 0; Y < Line.Height; ++Y) {
        uint32_t* Row = reinterpret_cast<uint32_t*>(GetPixels() + size_t(Y) * size_t(GetPitch()));
        const uint8_t* Cover = Line.Alpha.data() + size_t(Y) * size_t(Line.Width);
        for (int X = 0; X < Line.Width; ++X) Row[X] = (uint32_t(Cover[X]) << 24) | m_TextColor;
    }
    return 0;
}
