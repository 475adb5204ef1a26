#include "TextCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"
#include "foundation/TextTokenSection.h"
#include "managers/IDrawManager.h"

namespace nsBasicPlugin {
namespace {

constexpr unsigned kNoLimit = 4294967295u;

// One line of one token in the given font: each byte is half the font size
// wide, so a double-byte character is a square. An empty text is an empty
// section, which draws nothing.
nsTovrelLib::TextTokenSection LayOut(const nsTovrelLib::mystr& Text, const char* Font, int Size, COLORREF Color) {
    nsTovrelLib::TextTokenSection Section;
    if (Text.size() == 0) return Section;
    nsTovrelLib::TextToken Token;
    Token.Text = Text;
    Token.Size = uint32_t(Size);
    Token.Color = Color;
    Token.FontName = Font;
    Token.A = 255;
    Token.Width = uint32_t(Text.size()) * uint32_t(Size) / 2;
    Token.Height = uint32_t(Size);
    nsTovrelLib::TextTokenLine Line;
    Line.push_back(Token, kNoLimit);
    Section.push_back(Line, kNoLimit, kNoLimit);
    return Section;
}

}  // namespace

// The text goes to the text window in the draw manager's fonts; waiting for
// the reader's click comes with the input handling, so the script goes on.
int TextCommand::Execute() {
    nsTovrelLib::nsDrawManager::IDrawManager* Draw = m_Engine->GetDrawManager();
    Draw->SetName(LayOut(m_Name, Draw->GetNameFont(), Draw->GetNameFontSize(), Draw->GetNameColor()));
    Draw->SetText(LayOut(m_Text, Draw->GetTextFont(), Draw->GetTextFontSize(), Draw->GetTextColor()));
    Commands()->AddIterator(1);
    return 0;
}

int TextCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("text \"%s\" \"%s\"\n", m_Name.c_str(), m_Text.c_str());
    return 0;
}

int TextCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Name);
    Stream->WriteString(m_Text);
    return 0;
}

int TextCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Name);
    Stream->ReadString(m_Text);
    return 0;
}

}  // namespace nsBasicPlugin
