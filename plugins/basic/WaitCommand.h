// Holds the script for a number of frames.
#pragma once
#include "BasicCommand.h"

namespace nsBasicPlugin {

class WaitCommand final : public BasicCommand {
public:
    int Init() override;
    int Execute() override;
    unsigned int GetType() override { return kWait; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int32_t m_Frames = 0;
    // Frames waited so far; not stored.
    int32_t m_Waited = 0;
};

}  // namespace nsBasicPlugin
