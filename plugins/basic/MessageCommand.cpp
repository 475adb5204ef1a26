#include "MessageCommand.h"

#include <cstdint>
#include <string>

#include "Payload.h"
#include "TextLayout.h"
#include "TextReveal.h"
#include "foundation/Record.h"
#include "win32/WinTime.h"

namespace nsBasicPlugin {
namespace {

// The text cursor that asks for a click, and none.
constexpr int kNoCursor = 0;
constexpr int kClickCursor = 1;

unsigned NonNegative(int Value) { return Value > 0 ? static_cast<unsigned>(Value) : 0u; }

bool SameStrings(const nsTovrelLib::vector_mystr& A, const nsTovrelLib::vector_mystr& B) {
    if (A.size() != B.size()) return false;
    for (unsigned i = 0; i < A.size(); ++i)
        if (!(A.at(i) == B.at(i))) return false;
    return true;
}

// Whether the backlog's newest record is Page, made by the same command.
// The record is read under the cursor, which goes back where it was.
bool IsNewestRecord(nsTovrelLib::nsTextManager::ITextManager* T, const nsTovrelLib::nsTextManager::Record& Page) {
    if (T->IsEmptyRecord()) return false;
    const unsigned Cursor = T->GetRecordCursor();
    T->SetRecordCursor(1);
    const nsTovrelLib::nsTextManager::Record& Newest = T->GetRecordData();
    const bool Same = Newest.Text == Page.Text && Newest.Name == Page.Name && SameStrings(Newest.Strings, Page.Strings);
    T->SetRecordCursor(Cursor);
    return Same;
}

}  // namespace

int MessageCommand::Init() {
    m_Restored = true;
    m_Shown = false;
    m_Index = -1;
    m_Page.clear();
    return 0;
}

uint32_t MessageCommand::CharInterval(int TextSpeed) {
    const int64_t Speed = TextSpeed;
    return static_cast<uint32_t>(Speed < 0 ? -Speed : Speed);
}

void MessageCommand::Show(uint32_t Now) {
    nsTovrelLib::nsDrawManager::IDrawManager* D = Drawing();
    TextStyle Style;
    Style.RubyFontName = D->GetRubyFont();
    Style.RubySize = D->GetRubyFontSize();

    Style.FontName = D->GetNameFont();
    Style.Size = D->GetNameFontSize();
    Style.Color = D->GetNameColor();
    nsTovrelLib::nsTextManager::Record Page;
    Page.Name =
        TextLayout::Layout(m_Name.c_str(), Style, NonNegative(D->GetNameWidth()), NonNegative(D->GetNameHeight()));

    Style.FontName = D->GetTextFont();
    Style.Size = D->GetTextFontSize();
    Style.Color = D->GetTextColor();
    Page.Text =
        TextLayout::Layout(m_Text.c_str(), Style, NonNegative(D->GetTextWidth()), NonNegative(D->GetTextHeight()));

    D->SetName(Page.Name);
    // A slot saved on this page holds the page's record already, and a load
    // brings it back with the page. The record names its command, so that
    // the same text of another command still gets its own record.
    m_Index = Commands()->GetIterator();
    Page.Strings.push_back(nsTovrelLib::mystr(std::to_string(m_Index).c_str()));
    if (!m_Restored || !IsNewestRecord(Text(), Page)) Text()->AddRecord(Page);
    m_Restored = false;
    m_Page = Page.Text;
    m_Chars = TextReveal::CountChars(m_Page);
    m_Revealed = 0;
    m_Interval = CharInterval(D->GetTextSpeed());
    m_Whole = false;
    m_Shown = true;
    m_Begin = Now;
}

// The first character shows when the page begins, each further one an
// interval later.
void MessageCommand::Reveal(uint32_t Now) {
    const uint64_t Steps = m_Chars > 0 ? m_Chars - 1 : 0;
    const uint64_t Elapsed = static_cast<uint32_t>(Now - m_Begin);
    if (Elapsed >= Steps * m_Interval) {
        ShowWhole(static_cast<uint32_t>(m_Begin + Steps * m_Interval));
        return;
    }
    const unsigned Revealed = static_cast<unsigned>(Elapsed / m_Interval + 1);
    if (Revealed == m_Revealed) return;
    m_Revealed = Revealed;
    Drawing()->SetText(TextReveal::Prefix(m_Page, Revealed));
    Drawing()->SetTextCursorMode(kNoCursor);
}

void MessageCommand::ShowWhole(uint32_t Since) {
    m_Whole = true;
    m_WholeSince = Since;
    m_Revealed = m_Chars;
    Drawing()->SetText(m_Page);
    Drawing()->SetTextCursorMode(kClickCursor);
}

// A press that a button took is no click on the text.
bool MessageCommand::IsClick() {
    nsTovrelLib::IInputManager* In = Input();
    return In->IsClickText() && !In->IsWait();
}

// Auto mode counts from the moment the page shows whole.
bool MessageCommand::IsDone(uint32_t Now) {
    nsTovrelLib::nsTextManager::ITextManager* T = Text();
    if (T->GetSkipMode() && (T->GetForceSkip() || T->IsKidoku(m_Index))) return true;
    if (!m_Whole) {
        if (IsClick()) ShowWhole(Now);
        return false;
    }
    if (IsClick()) return true;
    return T->GetAutoMode() && int64_t(static_cast<uint32_t>(Now - m_WholeSince)) >= int64_t(T->GetAutoSpeed());
}

int MessageCommand::Execute() {
    const uint32_t Now = timeGetTime();
    if (!m_Shown) Show(Now);
    if (!m_Whole) Reveal(Now);
    if (IsDone(Now)) {
        if (!m_Whole) Drawing()->SetText(m_Page);
        Text()->AddKidoku(m_Index);
        Drawing()->SetTextCursorMode(kNoCursor);
        m_Shown = false;
        m_Page.clear();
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
