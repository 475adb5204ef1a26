/*
 * Stacks lines into a section. The section is as wide as its widest line and as high as the
 * saturating sum of its line heights. push_back refuses a line that is too wide by itself or that
 * would push the total height past MaxHeight.
 */
#include "TextTokenSection.h"

#include <algorithm>

#include "SaturatingAdd.h"

namespace nsTovrelLib {

bool TextTokenSection::push_back(const TextTokenLine& Src, unsigned MaxWidth, unsigned MaxHeight) {
    // Only the new line's own width is checked, since lines sit one under another.
    if (Src.GetWidth() > MaxWidth) return false;
    if (SaturatingAdd(GetHeight(), Src.GetHeight()) > MaxHeight) return false;
    Append(Src);
    return true;
}

unsigned TextTokenSection::GetWidth() const {
    uint32_t Width = 0;
    for (uint32_t i = 0; i < m_Count; ++i) Width = std::max(Width, uint32_t(m_Items[i]->GetWidth()));
    return Width;
}

unsigned TextTokenSection::GetHeight() const {
    uint32_t Height = 0;
    for (uint32_t i = 0; i < m_Count; ++i) Height = SaturatingAdd(Height, m_Items[i]->GetHeight());
    return Height;
}

bool TextTokenSection::operator==(const TextTokenSection& Other) const {
    if (m_Count != Other.m_Count) return false;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (*m_Items[i] != *Other.m_Items[i]) return false;
    return true;
}

}  // namespace nsTovrelLib
