/*
 * Shows a choice window and waits for a pick. The first Execute opens the window, creating the
 * variable at 0 in the local table when neither table has it, and lays out each choice as its own
 * section. Later calls poll the draw manager until it reports a choice, then close the window and
 * advance. Save and Load keep the variable name, a count and the choices in that order.
 */
#include "SelectCommand.h"

#include <vector>

#include "Payload.h"
#include "TextLayout.h"
#include "foundation/ISingleHeap.h"

namespace nsBasicPlugin {

int SelectCommand::Init() {
    m_Open = false;
    return 0;
}

void SelectCommand::Open() {
    const char* Name = m_Variable.c_str();
    if (!m_Engine->GetLocalVariableHeap()->Exists(Name) && !m_Engine->GetGlobalVariableHeap()->Exists(Name))
        m_Engine->GetLocalVariableHeap()->Set(Name, 0);

    nsTovrelLib::nsDrawManager::IDrawManager* D = Drawing();
    TextStyle Style;
    Style.FontName = D->GetSelectFont();
    Style.Size = D->GetSelectFontSize();
    Style.RubyFontName = D->GetRubyFont();
    Style.RubySize = D->GetRubyFontSize();
    // A width or height of zero or less becomes 0 rather than wrapping to a huge unsigned value.
    const unsigned Width = D->GetSelectWidth() > 0 ? unsigned(D->GetSelectWidth()) : 0u;
    const unsigned Height = D->GetSelectHeight() > 0 ? unsigned(D->GetSelectHeight()) : 0u;
    std::vector<nsTovrelLib::TextTokenSection> Sections;
    for (unsigned i = 0; i < m_Choices.size(); ++i)
        Sections.push_back(TextLayout::Layout(m_Choices.at(i).c_str(), Style, Width, Height));
    D->SetSelect(Name, static_cast<unsigned>(Sections.size()), Sections.data());
    m_Open = true;
}

int SelectCommand::Execute() {
    if (!m_Open) Open();
    // CheckSelect is polled once per call, and clearing m_Open means a later pass over this
    // command opens the window again.
    if (Drawing()->CheckSelect()) {
        Drawing()->ClearSelect();
        m_Open = false;
        Next();
    }
    return 0;
}

int SelectCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("select %s", m_Variable.c_str());
    for (unsigned i = 0; i < m_Choices.size(); ++i)
        Stream->Print(" %s", Payload::Quoted(m_Choices.at(i).c_str()).c_str());
    Stream->Print("\n");
    return 0;
}

int SelectCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Variable);
    // The count goes before the strings so that Load knows how many to read.
    Payload::Write(Stream, static_cast<int32_t>(m_Choices.size()));
    for (unsigned i = 0; i < m_Choices.size(); ++i) Stream->WriteString(m_Choices.at(i));
    return 0;
}

int SelectCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Variable);
    int32_t Count = 0;
    Payload::Read(Stream, Count);
    m_Choices.clear();
    // A count beyond the file's end stops with the file.
    for (int32_t i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        nsTovrelLib::mystr Choice;
        Stream->ReadString(Choice);
        if (!Stream->ReadFailed()) m_Choices.push_back(Choice);
    }
    return 0;
}

}  // namespace nsBasicPlugin
