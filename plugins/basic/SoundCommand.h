// Plays or stops a sound effect, the background music or a voice. The music
// has one name at a time; stopping it needs none.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class SoundCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kSound; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int32_t m_Channel = kSEChannel;
    int32_t m_Action = kPlay;
    nsTovrelLib::mystr m_Name;
};

}  // namespace nsBasicPlugin
