/*
 * Measures and fills one line of tokens. A token counts as wide as the wider of its text and its
 * ruby. The line's width is the saturating sum of those widths, and push_back adds a token only
 * when the new sum stays within MaxWidth.
 */
#include "TextTokenLine.h"

#include <algorithm>

#include "SaturatingAdd.h"

namespace nsTovrelLib {
namespace {

uint32_t TokenWidth(const TextToken& Token) { return std::max(Token.Width, Token.Ruby.GetWidth()); }

}  // namespace

bool TextTokenLine::push_back(const TextToken& Src, unsigned MaxWidth) {
    if (SaturatingAdd(GetWidth(), TokenWidth(Src)) > MaxWidth) return false;
    Append(Src);
    return true;
}

unsigned TextTokenLine::GetWidth() const {
    uint32_t Width = 0;
    for (uint32_t i = 0; i < m_Count; ++i) Width = SaturatingAdd(Width, TokenWidth(*m_Items[i]));
    return Width;
}

unsigned TextTokenLine::GetHeight() const {
    uint32_t Height = 0;
    for (uint32_t i = 0; i < m_Count; ++i)
        Height = std::max(Height, SaturatingAdd(m_Items[i]->Height, m_Items[i]->Ruby.GetHeight()));
    return Height;
}

bool TextTokenLine::operator==(const TextTokenLine& Other) const {
    if (m_Count != Other.m_Count) return false;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (*m_Items[i] != *Other.m_Items[i]) return false;
    return true;
}

}  // namespace nsTovrelLib
