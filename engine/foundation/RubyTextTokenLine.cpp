/*
 * Measures and compares a line of ruby tokens by looking only at the first m_Count elements, never
 * at the reset spares past them.
 */
#include "RubyTextTokenLine.h"

#include <algorithm>

#include "SaturatingAdd.h"

namespace nsTovrelLib {

bool RubyTextTokenLine::push_back(const RubyTextToken& Src) {
    Append(Src);
    return true;
}

unsigned RubyTextTokenLine::GetWidth() const {
    uint32_t Width = 0;
    // Folded with SaturatingAdd over the counted tokens only; an empty line gives 0.
    for (uint32_t i = 0; i < m_Count; ++i) Width = SaturatingAdd(Width, m_Items[i]->Width);
    return Width;
}

unsigned RubyTextTokenLine::GetHeight() const {
    uint32_t Height = 0;
    // An empty line gives 0.
    for (uint32_t i = 0; i < m_Count; ++i) Height = std::max(Height, m_Items[i]->Height);
    return Height;
}

bool RubyTextTokenLine::operator==(const RubyTextTokenLine& Other) const {
    // Capacities may differ; only the count and each counted token's fields decide.
    if (m_Count != Other.m_Count) return false;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (*m_Items[i] != *Other.m_Items[i]) return false;
    return true;
}

}  // namespace nsTovrelLib
