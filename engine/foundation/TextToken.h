// One piece of laid-out text with its ruby.
#pragma once
#include <cstdint>

#include "RubyTextTokenLine.h"
#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {

struct TextToken {
    // A new token is in the reset state.
    TextToken();
    void Reset();
    // True when any field differs, the ruby included; Degree as a float.
    bool operator!=(const TextToken& Other) const;

    mystr Text;
    uint32_t Size;  // font size
    COLORREF Color;
    mystr FontName;
    uint8_t A;  // alpha, 0 to 255
    bool IsBold;
    bool IsItalic;
    uint32_t Width;   // pixels
    uint32_t Height;  // pixels
    RubyTextTokenLine Ruby;
    float Degree;  // rotation; after Ruby, unlike RubyTextToken
};

static_assert(offsetof(TextToken, Text) == 0);
static_assert(offsetof(TextToken, Size) == sizeof(mystr));
static_assert(offsetof(TextToken, Color) == offsetof(TextToken, Size) + 4);
static_assert(offsetof(TextToken, FontName) == offsetof(TextToken, Color) + 4);
static_assert(offsetof(TextToken, A) == offsetof(TextToken, FontName) + sizeof(mystr));
static_assert(offsetof(TextToken, IsBold) == offsetof(TextToken, A) + 1);
static_assert(offsetof(TextToken, IsItalic) == offsetof(TextToken, IsBold) + 1);
static_assert(offsetof(TextToken, Width) == offsetof(TextToken, IsItalic) + 2);
static_assert(offsetof(TextToken, Height) == offsetof(TextToken, Width) + 4);
static_assert(offsetof(TextToken, Ruby) > offsetof(TextToken, Height));
static_assert(offsetof(TextToken, Degree) == offsetof(TextToken, Ruby) + sizeof(RubyTextTokenLine));

}  // namespace nsTovrelLib
