// One line of laid-out text tokens, left to right.
#pragma once
#include "OwnedArray.h"
#include "TextToken.h"

namespace nsTovrelLib {

class TextTokenLine : public OwnedArray<TextToken> {
public:
    // False, and nothing added, when the line would grow wider than MaxWidth.
    bool push_back(const TextToken& Src, unsigned MaxWidth);

    // Sum over the tokens of the wider of the token and its ruby.
    unsigned GetWidth() const;
    // The largest token height plus its ruby's height.
    unsigned GetHeight() const;

    bool operator==(const TextTokenLine& Other) const;
    bool operator!=(const TextTokenLine& Other) const { return !(*this == Other); }
};

static_assert(sizeof(TextTokenLine) == sizeof(void*) + 8);
static_assert(offsetof(TextTokenLine, m_Items) == 0);
static_assert(offsetof(TextTokenLine, m_Count) == sizeof(void*));
static_assert(offsetof(TextTokenLine, m_Capacity) == sizeof(void*) + 4);

}  // namespace nsTovrelLib
