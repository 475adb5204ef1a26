#include "ShowCommand.h"

#include "CrossFade.h"
#include "Payload.h"
#include "managers/ITMAccessor.h"
#include "managers/UpdateData.h"

namespace nsBasicPlugin {

int ShowCommand::Init() {
    m_Fading = false;
    return 0;
}

int ShowCommand::Execute() {
    if (m_Fading) {
        // The pattern sets the update type back when the fade is over.
        if (Tasks()->GetUpdateType() != kCrossFadeUpdate) {
            m_Fading = false;
            Next();
        }
        return 0;
    }
    if (m_Frames <= 0 || Text()->GetSkipMode()) {
        CrossFade::Flip(m_Engine);
        Next();
        return 0;
    }
    nsTovrelLib::nsTaskManager::UpdateData Fade;
    Fade.Type = kCrossFadeUpdate;
    Fade.Time = static_cast<uint32_t>(m_Frames);
    Tasks()->SetUpdateData(Fade);
    SetTMAccessor(m_Engine);
    *GetTMAccessor()->GetUpdateI(0) = 0;
    m_Fading = true;
    return 0;
}

int ShowCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("show %d\n", m_Frames);
    return 0;
}

int ShowCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Payload::Write(Stream, m_Frames);
    return 0;
}

int ShowCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Payload::Read(Stream, m_Frames);
    return 0;
}

}  // namespace nsBasicPlugin
