// Lays out message, name and choice text for the draw manager, which draws
// the tokens as they are measured here. The default faces are monospaced, so
// a double-byte character is as wide as the font size and a single-byte one
// half as wide; a line is as high as its font, plus its ruby's.
#pragma once
#include <string>

#include "foundation/TextTokenSection.h"
#include "win32/windows_types.h"

namespace nsBasicPlugin {

struct TextStyle {
    std::string FontName;
    int Size = 25;
    COLORREF Color = 0xFFFFFF;
    std::string RubyFontName;
    int RubySize = 10;
};

class TextLayout {
public:
    // Markup is the engine's text (code page 932): {base|ruby} sets ruby over
    // base, a line feed breaks the line, and lines wrap before MaxWidth. What
    // does not fit in MaxHeight is left out.
    static nsTovrelLib::TextTokenSection Layout(const char* Markup, const TextStyle& Style, unsigned MaxWidth,
                                                unsigned MaxHeight);
    // Bytes of the character that starts at Text (1 or 2, 0 at the end).
    static unsigned CharLength(const char* Text);
    static unsigned TextWidth(const std::string& Text, int Size);
};

}  // namespace nsBasicPlugin
