/*
 * Carries out the bg command for the background on the page being edited: Execute fills a draw
 * task and hands it to the task manager, Print writes a script line, and Save and Load move the
 * payload in the order MediaFormat.h lists, File, X, Y, A, Src.
 */
#include "BGCommand.h"

#include "Payload.h"
#include "foundation/DrawTask.h"

namespace nsBasicPlugin {

int BGCommand::Execute() {
    nsTovrelLib::nsTaskManager::DrawTask Task;
    // With an empty File the task is left unfilled, and the payload table says an empty File takes
    // the background away.
    if (m_File != "") {
        Task.Type = nsTovrelLib::nsTaskManager::TYPE_GRAPHIC;
        Task.FileName = m_File;
        Task.X = m_X;
        Task.Y = m_Y;
        Task.A = Alpha(m_A);
        Task.SrcRect = m_Src;
        Task.IsShow = true;
    }
    Tasks()->SetBG(Task);
    Next();
    return 0;
}

int BGCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("bg %s %d %d %d %s\n", Payload::Quoted(m_File.c_str()).c_str(), m_X, m_Y, m_A,
                  Payload::RectText(m_Src).c_str());
    return 0;
}

int BGCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_File);
    Payload::Write(Stream, m_X);
    Payload::Write(Stream, m_Y);
    Payload::Write(Stream, m_A);
    Payload::Write(Stream, m_Src);
    return 0;
}

int BGCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_File);
    Payload::Read(Stream, m_X);
    Payload::Read(Stream, m_Y);
    Payload::Read(Stream, m_A);
    Payload::Read(Stream, m_Src);
    return 0;
}

}  // namespace nsBasicPlugin
