// A laid-out page as it shows while its characters appear one after
// another. Every token keeps the measures of the whole page, so a character
// stands where it stands on the whole page; a ruby shows whole from the
// first character of its base on.
#pragma once
#include "foundation/TextTokenSection.h"

namespace nsBasicPlugin {

class TextReveal {
public:
    // The characters of the page's tokens; ruby does not count.
    static unsigned CountChars(const nsTovrelLib::TextTokenSection& Page);
    // The page's first Chars characters.
    static nsTovrelLib::TextTokenSection Prefix(const nsTovrelLib::TextTokenSection& Page, unsigned Chars);
};

}  // namespace nsBasicPlugin
