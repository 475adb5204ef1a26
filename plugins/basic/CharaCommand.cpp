/*
 * Carries out chara: Execute fills a draw task for one of the three character slots on the page
 * being edited and hands it to that slot. Print, Save and Load handle the slot, file, alpha and
 * source rectangle in payload order.
 */
#include "CharaCommand.h"

#include "Payload.h"
#include "foundation/DrawTask.h"

namespace nsBasicPlugin {
namespace {

// Gives Print the slot's name; a stored value such as 7 prints as centre, the slot Execute also
// picks for it.
const char* PositionName(int32_t Position) {
    switch (Position) {
        case kLeft: return "left";
        case kRight: return "right";
        default: return "centre";
    }
}

}  // namespace

// A position other than left or right is the centre.
int CharaCommand::Execute() {
    nsTovrelLib::nsTaskManager::DrawTask Task;
    if (m_File != "") {
        Task.Type = nsTovrelLib::nsTaskManager::TYPE_GRAPHIC;
        Task.FileName = m_File;
        // A stored 300 is drawn at 255, and -5 at 0.
        Task.A = Alpha(m_A);
        Task.SrcRect = m_Src;
        Task.IsShow = true;
    }
    if (m_Position == kLeft) Tasks()->SetLCh(Task);
    else if (m_Position == kRight) Tasks()->SetRCh(Task);
    else Tasks()->SetCCh(Task);
    Next();
    return 0;
}

int CharaCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("chara %s %s %d %s\n", PositionName(m_Position), Payload::Quoted(m_File.c_str()).c_str(), m_A,
                  Payload::RectText(m_Src).c_str());
    return 0;
}

int CharaCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Payload::Write(Stream, m_Position);
    Stream->WriteString(m_File);
    Payload::Write(Stream, m_A);
    Payload::Write(Stream, m_Src);
    return 0;
}

int CharaCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Payload::Read(Stream, m_Position);
    Stream->ReadString(m_File);
    Payload::Read(Stream, m_A);
    Payload::Read(Stream, m_Src);
    return 0;
}

}  // namespace nsBasicPlugin
