// A laid-out page as it shows while its characters appear one after
// another. The page is laid out whole first and the reveal shows a growing
// part of that layout: every token keeps its place, every line its height,
// so no character moves as more appear. A ruby shows once its whole base
// does.
#pragma once
#include "foundation/TextTokenSection.h"

namespace nsBasicPlugin {

class TextReveal {
public:
    // The characters of the page's tokens; ruby does not count.
    static unsigned CountChars(const nsTovrelLib::TextTokenSection& Page);
    // The page's first Chars characters. The lines before the one being
    // revealed are whole; the lines after it are left out. On it, the token
    // being revealed is its shown head, followed by the hidden rest of its
    // text (alpha 0, no width, no ruby), from which the draw manager knows
    // to draw the head as it stands in the whole run; an empty hidden token
    // at the line's end holds the line's whole height.
    static nsTovrelLib::TextTokenSection Prefix(const nsTovrelLib::TextTokenSection& Page, unsigned Chars);
};

}  // namespace nsBasicPlugin
