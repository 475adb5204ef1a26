// Holds the script for a number of milliseconds of the clock, counted from
// the frame the wait began.
#pragma once
#include <cstdint>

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

    int32_t m_Milliseconds = 0;
    // The wait is under way, since when; not stored.
    bool m_Waiting = false;
    uint32_t m_Begin = 0;
};

}  // namespace nsBasicPlugin
