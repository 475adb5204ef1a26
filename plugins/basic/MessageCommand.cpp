#include "MessageCommand.h"

#include "Payload.h"
#include "TextLayout.h"
#include "managers/Record.h"

namespace nsBasicPlugin {
namespace {

// The text cursor that asks for a click, and none.
constexpr int kNoCursor = 0;
constexpr int kClickCursor = 1;

unsigned NonNegative(int Value) { return Value > 0 ? static_cast<unsigned>(Value) : 0u; }

}  // namespace

int MessageCommand::Init() {
    m_Shown = false;
    m_Frames = 0;
    m_Index = -1;
    return 0;
}

int32_t MessageCommand::AutoFrames(int AutoSpeed) { return AutoSpeed > 0 ? AutoSpeed * 60 / 1000 : 0; }

void MessageCommand::Show() {
    nsTovrelLib::nsDrawManager::IDrawManager* D = Drawing();
    TextStyle Style;
    Style.RubyFontName = D->GetRubyFont();
    Style.RubySize = D->GetRubyFontSize();

    Style.FontName = D->GetNameFont();
    Style.Size = D->GetNameFontSize();
    Style.Color = D->GetNameColor();
    nsTovrelLib::nsTextManager::Record Page;
    Page.Name = TextLayout::Layout(m_Name.c_str(), Style, NonNegative(D->GetNameWidth()), NonNegative(D->GetNameHeight()));

    Style.FontName = D->GetTextFont();
    Style.Size = D->GetTextFontSize();
    Style.Color = D->GetTextColor();
    Page.Text = TextLayout::Layout(m_Text.c_str(), Style, NonNegative(D->GetTextWidth()), NonNegative(D->GetTextHeight()));

    D->SetName(Page.Name);
    D->SetText(Page.Text);
    D->SetTextCursorMode(kClickCursor);
    Text()->AddRecord(Page);
    m_Shown = true;
    m_Frames = 0;
    m_Index = Commands()->GetIterator();
}

// A press that a button took is no click on the text.
bool MessageCommand::IsDone() {
    nsTovrelLib::IInputManager* In = Input();
    if (In->IsClickText() && !In->IsWait()) return true;
    nsTovrelLib::nsTextManager::ITextManager* T = Text();
    if (T->GetSkipMode() && (T->GetForceSkip() || T->IsKidoku(m_Index))) return true;
    return T->GetAutoMode() && ++m_Frames >= AutoFrames(T->GetAutoSpeed());
}

int MessageCommand::Execute() {
    if (!m_Shown) Show();
    if (IsDone()) {
        Text()->AddKidoku(m_Index);
        Drawing()->SetTextCursorMode(kNoCursor);
        m_Shown = false;
        Next();
    }
    return 0;
}

int MessageCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("message %s %s\n", Payload::Quoted(m_Name.c_str()).c_str(), Payload::Quoted(m_Text.c_str()).c_str());
    return 0;
}

int MessageCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Name);
    Stream->WriteString(m_Text);
    return 0;
}

int MessageCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Name);
    Stream->ReadString(m_Text);
    return 0;
}

}  // namespace nsBasicPlugin
