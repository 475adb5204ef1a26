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
size_t HeadBytes(const char* Text, unsigned Chars) {
    const char* End = Text;
    for (unsigned Length; Chars > 0 && (Length = TextLayout::CharLength(End)) != 0; --Chars) End += Length;
    return size_t(End - Text);
}

// Token with only its first Chars characters shown. Its ruby keeps its
// widths, so that the base stays centred as it will be, but shows only with
// the whole base.
void AddHead(TextTokenLine& Line, const TextToken& Token, unsigned Chars) {
    const std::string Text = Token.Text.c_str();
    const size_t Split = HeadBytes(Text.c_str(), Chars);
    TextToken Head = Token;
    Head.Text = Text.substr(0, Split).c_str();
    if (Head.Ruby.empty()) Head.Width = TextLayout::TextWidth(Head.Text.c_str(), int(Head.Size));
    for (unsigned r = 0; r < Head.Ruby.size(); ++r) Head.Ruby.at(r).A = 0;
    Line.push_back(Head, UINT32_MAX);

    TextToken Rest = Token;
    Rest.Text = Text.substr(Split).c_str();
    Rest.A = 0;
    Rest.Width = 0;
    Rest.Ruby.clear();
    Line.push_back(Rest, UINT32_MAX);
}

// Nothing to draw, as high as the whole line.
TextToken Strut(unsigned Height) {
    TextToken Token;
    Token.Height = Height;
    return Token;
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
        unsigned Reached = 0;  // tokens shown whole or in part
        while (Reached < Line.size() && Chars > 0) {
            const TextToken& Token = Line.at(Reached++);
            const unsigned Count = CharsOf(Token.Text.c_str());
            if (Count > Chars) {
                AddHead(Part, Token, Chars);
                Chars = 0;
            } else {
                Part.push_back(Token, UINT32_MAX);
                Chars -= Count;
            }
        }
        if (Reached < Line.size()) Part.push_back(Strut(Line.GetHeight()), UINT32_MAX);
        Shown.push_back(Part, UINT32_MAX, UINT32_MAX);
    }
    return Shown;
}

}  // namespace nsBasicPlugin
