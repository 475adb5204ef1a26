#include "TextReveal.h"

#include <cstdint>
#include <string>

#include "TextLayout.h"

namespace nsBasicPlugin {
namespace {

using nsTovrelLib::TextToken;
using nsTovrelLib::TextTokenLine;
using nsTovrelLib::TextTokenSection;

unsigned CharsOf(const char* Text) {
    unsigned Count = 0;
    for (unsigned Length; (Length = TextLayout::CharLength(Text)) != 0; Text += Length) ++Count;
    return Count;
}

// The bytes of Text's first Chars characters.
std::string Head(const char* Text, unsigned Chars) {
    const char* End = Text;
    for (unsigned Length; Chars > 0 && (Length = TextLayout::CharLength(End)) != 0; --Chars) End += Length;
    return std::string(Text, End);
}

}  // namespace

unsigned TextReveal::CountChars(const TextTokenSection& Page) {
    unsigned Count = 0;
    for (unsigned l = 0; l < Page.size(); ++l)
        for (unsigned t = 0; t < Page.at(l).size(); ++t) Count += CharsOf(Page.at(l).at(t).Text.c_str());
    return Count;
}

TextTokenSection TextReveal::Prefix(const TextTokenSection& Page, unsigned Chars) {
    TextTokenSection Shown;
    for (unsigned l = 0; l < Page.size() && Chars > 0; ++l) {
        const TextTokenLine& Line = Page.at(l);
        TextTokenLine Part;
        for (unsigned t = 0; t < Line.size() && Chars > 0; ++t) {
            TextToken Token = Line.at(t);
            const unsigned Count = CharsOf(Token.Text.c_str());
            if (Count > Chars) Token.Text = Head(Token.Text.c_str(), Chars).c_str();
            Chars -= Count < Chars ? Count : Chars;
            Part.push_back(Token, UINT32_MAX);
        }
        Shown.push_back(Part, UINT32_MAX, UINT32_MAX);
    }
    return Shown;
}

}  // namespace nsBasicPlugin
