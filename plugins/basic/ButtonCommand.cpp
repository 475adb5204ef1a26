/*
 * Carries out the button command and gives its text and stored forms. Execute creates the button
 * and registers its name as a button symbol the first time the name is seen. It then sets each
 * property in turn and shows and enables the button, so running the command again on an existing
 * name only updates it. Print, Save and Load keep one field order, with the four state rectangles
 * last.
 */
#include "ButtonCommand.h"

#include "Payload.h"
#include "foundation/ISingleHeap.h"

namespace nsBasicPlugin {

int ButtonCommand::Execute() {
    nsTovrelLib::nsTaskManager::ITaskManager* T = Tasks();
    const char* Name = m_Name.c_str();
    // The symbol is set only together with the new button, so a second run on the same name does
    // not register it twice.
    if (!T->ButtonExists(Name)) {
        T->AddButton(Name);
        m_Engine->GetSymbolHeap()->Set(Name, nsTovrelLib::SYMBOL_BUTTON);
    }
    const RECT* S = m_Src;
    // Each of the four state rectangles is spread out as left, top, right and bottom; the 0 and
    // the trailing 1.0, 1.0, 0.0 are the same for every button.
    T->SetButtonGraphic(Name, m_File.c_str(), 0, S[0].left, S[0].top, S[0].right, S[0].bottom, S[1].left, S[1].top,
                        S[1].right, S[1].bottom, S[2].left, S[2].top, S[2].right, S[2].bottom, S[3].left, S[3].top,
                        S[3].right, S[3].bottom, 1.0f, 1.0f, 0.0f);
    T->SetButtonPosition(Name, m_X, m_Y, m_Z, 255);
    T->SetButtonDestLabel(Name, m_Label.c_str());
    T->SetButtonSE(Name, m_OnCursorSE.c_str(), m_OnClickSE.c_str());
    T->SetButtonShow(Name, true);
    T->SetButtonEnable(Name, true);
    Next();
    return 0;
}

int ButtonCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("button %s %s %d %d %d %s %s %s", Payload::Quoted(m_Name.c_str()).c_str(),
                  Payload::Quoted(m_File.c_str()).c_str(), m_X, m_Y, m_Z, m_Label.c_str(),
                  Payload::Quoted(m_OnCursorSE.c_str()).c_str(), Payload::Quoted(m_OnClickSE.c_str()).c_str());
    for (const RECT& Rect : m_Src) Stream->Print(" %s", Payload::RectText(Rect).c_str());
    Stream->Print("\n");
    return 0;
}

int ButtonCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Name);
    Stream->WriteString(m_File);
    Payload::Write(Stream, m_X);
    Payload::Write(Stream, m_Y);
    Payload::Write(Stream, m_Z);
    Stream->WriteString(m_Label);
    Stream->WriteString(m_OnCursorSE);
    Stream->WriteString(m_OnClickSE);
    for (const RECT& Rect : m_Src) Payload::Write(Stream, Rect);
    return 0;
}

int ButtonCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Name);
    Stream->ReadString(m_File);
    Payload::Read(Stream, m_X);
    Payload::Read(Stream, m_Y);
    Payload::Read(Stream, m_Z);
    Stream->ReadString(m_Label);
    Stream->ReadString(m_OnCursorSE);
    Stream->ReadString(m_OnClickSE);
    for (RECT& Rect : m_Src) Payload::Read(Stream, Rect);
    return 0;
}

}  // namespace nsBasicPlugin
