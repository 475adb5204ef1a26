/*
 * Renders one line of text into the plane through the shared font cache, and keeps every rendering
 * under a key built from font, colour and text. UpdateText builds the key, puts the shown
 * rendering back into the keep, finds or renders the one asked for and swaps its pixels into the
 * plane. m_ShownKey and m_ShownPixels record which kept rendering the plane's pixels are, so a
 * plane created anew in between is noticed. Release frees the pixels and the keep together.
 */
#include "CTextFastPlane.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "KitFontCache.h"

namespace {

template <class T>
void AppendBytes(std::string& Out, const T& Value) {
    // The key is binary: the raw bytes of each value, so the callers cast to fixed-width types
    // first.
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

// The colour in every pixel, the coverage as alpha. Apart, so that it is
// vectorised.
void ColourRow(uint32_t* __restrict Row, const uint8_t* __restrict Cover, int Width, DWORD Color) {
    // Color's top byte is always zero (SetTextColor masks it), so coverage becomes the alpha;
    // coverage 0x80 with colour 0x00FF0000 gives 0x80FF0000.
    for (int X = 0; X < Width; ++X) Row[X] = (uint32_t(Cover[X]) << 24) | Color;
}

}  // namespace

void CTextFastPlane::SetFont(const std::string& FaceName, int Height, int Weight, bool Italic) {
    m_FaceName = FaceName;
    m_Height = Height;
    m_Weight = Weight;
    m_Italic = Italic;
}

std::string CTextFastPlane::RenderingKey() const {
    std::string Key;
    Key.reserve(24 + m_FaceName.size() + m_Text.size());
    AppendBytes(Key, int32_t(m_Height));
    AppendBytes(Key, int32_t(m_Weight));
    // The colour uses only the low 24 bits, so the italic flag takes the top bit without colliding
    // with any colour.
    AppendBytes(Key, uint32_t(m_TextColor) | (m_Italic ? 0x80000000u : 0u));
    // The face length goes first so that face and text cannot run into each other: face "AB" with
    // text "C" differs from face "A" with text "BC".
    AppendBytes(Key, uint32_t(m_FaceName.size()));
    Key += m_FaceName;
    Key += m_Text;
    return Key;
}

KitFontRequest CTextFastPlane::Request() const {
    KitFontRequest Out;
    Out.Face = m_FaceName;
    Out.Height = m_Height;
    Out.Weight = m_Weight;
    Out.Italic = m_Italic;
    return Out;
}

int CTextFastPlane::HeadWidth(const std::string& Head) const {
    // The head goes through the same conversion and request as Render, so its width matches where
    // those characters stand in the rendering.
    return KitFontCache::Instance().Advance(Request(), KitCp932ToUtf32(Head));
}

void CTextFastPlane::Render(CFastPlane& Into) const {
    KitTextCoverage Line = KitFontCache::Instance().Render(Request(), KitCp932ToUtf32(m_Text));
    // A line that draws nothing, or a failed Create, leaves Into without pixels rather than with
    // stale ones.
    if (Line.Width <= 0 || Line.Height <= 0 || Into.Create(Line.Width, Line.Height, true) != 0) {
        Into.Release();
        return;
    }
    // Plane rows are GetPitch apart; coverage rows are packed Line.Width apart.
    for (int Y = 0; Y < Line.Height; ++Y)
        ColourRow(reinterpret_cast<uint32_t*>(Into.GetPixels() + size_t(Y) * size_t(Into.GetPitch())),
                  Line.Alpha.data() + size_t(Y) * size_t(Line.Width), Line.Width, m_TextColor);
}

// The pixels change hands; the colour key and fill colour stay the plane's.
void CTextFastPlane::TradePixels(CFastPlane& Other) {
    // The swap exchanges the whole base object, fill colour and key included, so they are saved
    // first and put back after.
    const DWORD Fill = GetFillColor();
    const bool Keyed = HasColorKey();
    const DWORD Key = GetColorKey();
    std::swap(static_cast<CFastPlane&>(*this), Other);
    SetFillColor(Fill);
    // The saved key goes back as its three low bytes, high to low.
    if (Keyed) SetColorKey(BYTE(Key >> 16), BYTE(Key >> 8), BYTE(Key));
    else ClearColorKey();
}

// The shown rendering goes back to the cache, unless the plane was made
// anew since; then it is dropped.
void CTextFastPlane::PutBackShown() {
    if (m_ShownKey.empty()) return;
    CFastPlane* Slot = m_Kept.Find(m_ShownKey);
    // Pixels unchanged since they were shown, so the rendering returns to its slot; otherwise the
    // slot holds the plane's older pixels and the entry is dropped.
    if (Slot && GetPixels() == m_ShownPixels) TradePixels(*Slot);
    else m_Kept.Erase(m_ShownKey);
    m_ShownKey.clear();
    m_ShownPixels = nullptr;
}

int CTextFastPlane::UpdateText() {
    std::string Key = RenderingKey();
    // The same text in the same font and colour, with the plane untouched, needs nothing.
    if (!m_ShownKey.empty() && Key == m_ShownKey && GetPixels() == m_ShownPixels) return 0;
    // Done before the lookup: when the key matches but the plane was recreated, the entry is
    // erased here, so Find misses and the text is rendered anew.
    PutBackShown();
    CFastPlane* Kept = m_Kept.Find(Key);
    if (!Kept) {
        CFastPlane Fresh;
        // A failed render leaves Fresh empty, and that empty rendering is still kept.
        Render(Fresh);
        Kept = &m_Kept.Keep(Key, std::move(Fresh));
    }
    TradePixels(*Kept);
    m_ShownKey = std::move(Key);
    // The pixel address tells later calls whether the plane was created anew since.
    m_ShownPixels = GetPixels();
    return 0;
}

int CTextFastPlane::Release() {
    CFastPlane::Release();
    // The keep goes too, and the shown key with it, so the next UpdateText renders from scratch.
    m_Kept.Clear();
    m_ShownKey.clear();
    m_ShownPixels = nullptr;
    return 0;
}
