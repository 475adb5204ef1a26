// The ruby tokens over one text token, left to right.
#pragma once
#include "OwnedArray.h"
#include "RubyTextToken.h"

namespace nsTovrelLib {

class RubyTextTokenLine : public OwnedArray<RubyTextToken> {
public:
    // Always accepted.
    bool push_back(const RubyTextToken& Src);

    // Sum of the token widths.
    unsigned GetWidth() const;
    // The largest token height.
    unsigned GetHeight() const;

    bool operator==(const RubyTextTokenLine& Other) const;
    bool operator!=(const RubyTextTokenLine& Other) const { return !(*this == Other); }
};

static_assert(sizeof(RubyTextTokenLine) == sizeof(void*) + 8);
static_assert(offsetof(RubyTextTokenLine, m_Items) == 0);
static_assert(offsetof(RubyTextTokenLine, m_Count) == sizeof(void*));
static_assert(offsetof(RubyTextTokenLine, m_Capacity) == sizeof(void*) + 4);

}  // namespace nsTovrelLib
