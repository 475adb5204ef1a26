/*
 * Turns code page 932 markup into a section of token lines. Layout scans the text character by
 * character, sending line feeds to BreakLine, closed {base|ruby} groups to AddRuby and anything
 * else to AddChar. Builder collects plain characters into a run that becomes one token when a ruby
 * group, a break or the end flushes it. It wraps before MaxWidth and stops adding lines once the
 * section refuses one for height.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "win32/CodePage.h"

namespace nsBasicPlugin {
namespace {

using nsTovrelLib::RubyTextToken;
using nsTovrelLib::TextToken;
using nsTovrelLib::TextTokenLine;
using nsTovrelLib::TextTokenSection;

// A negative font size counts as 0 for both width and height.
unsigned SizeOf(int Size) { return Size > 0 ? static_cast<unsigned>(Size) : 0u; }

// Where a {base|ruby} group that opens at Open ends: Bar and Close are set
// to the offsets of its '|' and '}'. False when it is not closed on its line.
bool FindRubyGroup(const std::string& Text, size_t Open, size_t& Bar, size_t& Close) {
    Bar = std::string::npos;
    // Stepping by CharLength keeps the trail byte of a double-byte character from being read as
    // '|', '{' or '}'.
    for (size_t i = Open + 1; i < Text.size();) {
        const char c = Text[i];
        if (c == '\n' || c == '{') return false;
        // Only the first '|' splits base from ruby, and a later one stays in the ruby text; for
        // example, {a|b|c} gives base a and ruby b|c.
        if (c == '|' && Bar == std::string::npos) Bar = i;
        if (c == '}') {
            Close = i;
            return Bar != std::string::npos;
        }
        i += TextLayout::CharLength(Text.c_str() + i);
    }
    return false;
}

class Builder {
public:
    Builder(const TextStyle& Style, unsigned MaxWidth, unsigned MaxHeight)
        : m_Style(Style), m_MaxWidth(MaxWidth), m_MaxHeight(MaxHeight) {}

    void AddChar(const std::string& Char) {
        const unsigned Width = TextLayout::TextWidth(Char, m_Style.Size);
        if (!Room(Width)) BreakLine();
        m_Run += Char;
        m_RunWidth += Width;
    }

    void AddRuby(const std::string& Base, const std::string& Ruby) {
        // The pending run is flushed first, so the ruby token follows it in order.
        FlushRun();
        TextToken Token = MakeToken(Base);
        RubyTextToken Over;
        Over.Text = Ruby.c_str();
        Over.Size = SizeOf(m_Style.RubySize);
        Over.Color = m_Style.Color;
        Over.FontName = m_Style.RubyFontName.c_str();
        Over.A = 255;
        Over.Width = TextLayout::TextWidth(Ruby, m_Style.RubySize);
        Over.Height = SizeOf(m_Style.RubySize);
        Token.Ruby.push_back(Over);
        // Example: a base of two double-byte characters at size 25 is 50 wide and a ruby of six
        // single-byte characters at size 10 is 30 wide, so the group takes 50.
        const unsigned Width = std::max(Token.Width, Over.Width);
        if (!Room(Width)) BreakLine();
        m_Line.push_back(Token, UINT32_MAX);
        m_LineWidth += Width;
    }

    // A line feed. A line with nothing on it still takes its height.
    void BreakLine() {
        FlushRun();
        if (m_Line.empty()) m_Line.push_back(MakeToken(""), UINT32_MAX);
        EndLine();
    }

    TextTokenSection Finish() {
        FlushRun();
        // A trailing line feed has already ended its line, so no extra empty line is added at the
        // end.
        if (!m_Line.empty()) EndLine();
        return m_Section;
    }

private:
    TextToken MakeToken(const std::string& Text) const {
        TextToken Token;
        Token.Text = Text.c_str();
        Token.Size = SizeOf(m_Style.Size);
        Token.Color = m_Style.Color;
        Token.FontName = m_Style.FontName.c_str();
        Token.A = 255;
        Token.Width = TextLayout::TextWidth(Text, m_Style.Size);
        Token.Height = SizeOf(m_Style.Size);
        return Token;
    }

    // Whether Width more fits on the line; a line with nothing on it takes
    // anything, so that one wide piece cannot stop the text.
    bool Room(unsigned Width) const {
        return (m_Line.empty() && m_Run.empty()) || m_LineWidth + m_RunWidth + Width <= m_MaxWidth;
    }

    void FlushRun() {
        if (m_Run.empty()) return;
        m_Line.push_back(MakeToken(m_Run), UINT32_MAX);
        m_LineWidth += m_RunWidth;
        m_Run.clear();
        m_RunWidth = 0;
    }

    void EndLine() {
        // After the first refusal m_Full stays set, so no later, shorter line can slip in below
        // the cut.
        if (!m_Full && !m_Section.push_back(m_Line, UINT32_MAX, m_MaxHeight)) m_Full = true;
        m_Line.clear();
        m_LineWidth = 0;
    }

    const TextStyle& m_Style;
    unsigned m_MaxWidth;
    unsigned m_MaxHeight;
    TextTokenSection m_Section;
    TextTokenLine m_Line;
    unsigned m_LineWidth = 0;
    std::string m_Run;
    unsigned m_RunWidth = 0;
    bool m_Full = false;
};

}  // namespace

unsigned TextLayout::CharLength(const char* Text) {
    if (!Text[0]) return 0;
    // A lead byte followed by the terminator counts as one byte, so a string cut after a lead byte
    // is never read past its end.
    return IsCp932LeadByte(static_cast<unsigned char>(Text[0])) && Text[1] ? 2 : 1;
}

unsigned TextLayout::TextWidth(const std::string& Text, int Size) {
    unsigned Width = 0;
    for (size_t i = 0; i < Text.size();) {
        const unsigned Length = CharLength(Text.c_str() + i);
        // Example: at size 25 a double-byte character adds 25 and a single-byte one adds 12,
        // because the half is rounded down.
        Width += Length == 2 ? SizeOf(Size) : SizeOf(Size) / 2;
        i += Length;
    }
    return Width;
}

TextTokenSection TextLayout::Layout(const char* Markup, const TextStyle& Style, unsigned MaxWidth, unsigned MaxHeight) {
    const std::string Text = Markup ? Markup : "";
    Builder Out(Style, MaxWidth, MaxHeight);
    for (size_t i = 0; i < Text.size();) {
        size_t Bar = 0, Close = 0;
        if (Text[i] == '\n') {
            Out.BreakLine();
            ++i;
        } else if (Text[i] == '{' && FindRubyGroup(Text, i, Bar, Close)) {
            Out.AddRuby(Text.substr(i + 1, Bar - i - 1), Text.substr(Bar + 1, Close - Bar - 1));
            i = Close + 1;
        } else {
            const unsigned Length = CharLength(Text.c_str() + i);
            Out.AddChar(Text.substr(i, Length));
            i += Length;
        }
    }
    return Out.Finish();
}

}  // namespace nsBasicPlugin
