// A block of laid-out text: its lines, top to bottom.
#pragma once
#include "OwnedArray.h"
#include "TextTokenLine.h"

namespace nsTovrelLib {

class TextTokenSection : public OwnedArray<TextTokenLine> {
public:
    // False, and nothing added, when the line is wider than MaxWidth or the
    // section would grow higher than MaxHeight.
    bool push_back(const TextTokenLine& Src, unsigned MaxWidth, unsigned MaxHeight);

    // The widest line.
    unsigned GetWidth() const;
    // Sum of the line heights.
    unsigned GetHeight() const;

    bool operator==(const TextTokenSection& Other) const;
    bool operator!=(const TextTokenSection& Other) const { return !(*this == Other); }
};

static_assert(sizeof(TextTokenSection) == sizeof(void*) + 8);
static_assert(offsetof(TextTokenSection, m_Items) == 0);
static_assert(offsetof(TextTokenSection, m_Count) == sizeof(void*));
static_assert(offsetof(TextTokenSection, m_Capacity) == sizeof(void*) + 4);

}  // namespace nsTovrelLib
