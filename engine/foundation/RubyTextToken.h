// One piece of ruby text over a text token.
#pragma once
#include <cstdint>

#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {

struct RubyTextToken {
    // A new token is in the reset state.
    RubyTextToken();
    void Reset();
    // True when any field differs; Degree is compared as a float.
    bool operator!=(const RubyTextToken& Other) const;

    mystr Text;
    uint32_t Size;  // font size
    COLORREF Color;
    mystr FontName;
    uint8_t A;  // alpha, 0 to 255
    bool IsBold;
    bool IsItalic;
    uint32_t Width;   // pixels
    uint32_t Height;  // pixels
    float Degree;     // rotation
};

static_assert(offsetof(RubyTextToken, Text) == 0);
static_assert(offsetof(RubyTextToken, Size) == sizeof(mystr));
static_assert(offsetof(RubyTextToken, Color) == offsetof(RubyTextToken, Size) + 4);
static_assert(offsetof(RubyTextToken, FontName) == offsetof(RubyTextToken, Color) + 4);
static_assert(offsetof(RubyTextToken, A) == offsetof(RubyTextToken, FontName) + sizeof(mystr));
static_assert(offsetof(RubyTextToken, IsBold) == offsetof(RubyTextToken, A) + 1);
static_assert(offsetof(RubyTextToken, IsItalic) == offsetof(RubyTextToken, IsBold) + 1);
static_assert(offsetof(RubyTextToken, Width) == offsetof(RubyTextToken, IsItalic) + 2);
static_assert(offsetof(RubyTextToken, Height) == offsetof(RubyTextToken, Width) + 4);
static_assert(offsetof(RubyTextToken, Degree) == offsetof(RubyTextToken, Height) + 4);

}  // namespace nsTovrelLib
