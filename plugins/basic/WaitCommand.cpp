#include "WaitCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int WaitCommand::Init() {
    m_Waited = 0;
    return 0;
}

// Runs once a frame while current; the frame that completes the count moves on.
int WaitCommand::Execute() {
    if (m_Waited < m_Frames) ++m_Waited;
    if (m_Waited >= m_Frames) {
        m_Waited = 0;
        Commands()->AddIterator(1);
    }
    return 0;
}

int WaitCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("wait %d\n", m_Frames);
    return 0;
}

int WaitCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteInt(m_Frames);
    return 0;
}

int WaitCommand::Load(nsTovrelLib::IIOStream* Stream) {
    int Frames = m_Frames;
    Stream->ReadInt(&Frames);
    m_Frames = Frames;
    return 0;
}

}  // namespace nsBasicPlugin
