/*
 * Puts the edited page on screen through CrossFade, either flipping at once or starting a fade and
 * then polling until it ends. m_Fading carries the command across calls.
 */
#include "ShowCommand.h"

#include "CrossFade.h"
#include "Payload.h"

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
    // A duration of zero or less, or skip mode, flips at once instead of fading.
    if (m_Milliseconds <= 0 || Text()->GetSkipMode()) {
        CrossFade::Flip(m_Engine);
        Next();
        return 0;
    }
    // Only positive durations reach this cast, so the unsigned value is the same number.
    CrossFade::Start(m_Engine, static_cast<uint32_t>(m_Milliseconds));
    m_Fading = true;
    return 0;
}

int ShowCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("show %d\n", m_Milliseconds);
    return 0;
}

int ShowCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Payload::Write(Stream, m_Milliseconds);
    return 0;
}

int ShowCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Payload::Read(Stream, m_Milliseconds);
    return 0;
}

}  // namespace nsBasicPlugin
