/*
 * Hands one sound request to the sound manager and advances in the same call without waiting. The
 * channel picks BGM, voice or, for any other value, sound effects. The action picks stop, play
 * once or play. Save and Load keep channel, action and name in that order.
 */
#include "SoundCommand.h"

#include "Payload.h"

namespace nsBasicPlugin {

// A sound that cannot be played does not hold the script up.
int SoundCommand::Execute() {
    nsTovrelLib::nsSoundManager::ISoundManager* S = Sound();
    const char* Name = m_Name.c_str();
    switch (m_Channel) {
        case kBGMChannel:
            // A BGM stop takes no name, and only BGM has a separate play-once call; the other
            // channels play for any action that is not a stop.
            if (m_Action == kStop) S->StopBGM();
            else if (m_Action == kPlayOnce) S->PlayBGMOnce(Name);
            else S->PlayBGM(Name);
            break;
        case kVoiceChannel:
            if (m_Action == kStop) S->StopVoice(Name);
            else S->PlayVoice(Name);
            break;
        default:
            if (m_Action == kStop) S->StopSE(Name);
            else S->PlaySE(Name);
            break;
    }
    Next();
    return 0;
}

int SoundCommand::Print(nsTovrelLib::ITextStream* Stream) {
    const char* Channel = m_Channel == kBGMChannel ? "bgm" : m_Channel == kVoiceChannel ? "voice" : "se";
    const char* Action = m_Action == kStop ? "stop" : m_Action == kPlayOnce ? "once" : "play";
    Stream->Print("%s %s %s\n", Channel, Action, Payload::Quoted(m_Name.c_str()).c_str());
    return 0;
}

int SoundCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Payload::Write(Stream, m_Channel);
    Payload::Write(Stream, m_Action);
    Stream->WriteString(m_Name);
    return 0;
}

int SoundCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Payload::Read(Stream, m_Channel);
    Payload::Read(Stream, m_Action);
    Stream->ReadString(m_Name);
    return 0;
}

}  // namespace nsBasicPlugin
