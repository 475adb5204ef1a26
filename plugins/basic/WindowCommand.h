// The text window as a framed box, opaque or see-through.
#pragma once
#include "MediaCommand.h"

namespace nsBasicPlugin {

class WindowCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kWindow; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    RECT m_Position = {0, 0, 0, 0};
    uint32_t m_Color = 0;
    int32_t m_A = 255;
    int32_t m_FrameWidth = 0;
    uint32_t m_FrameColor = 0;
};

}  // namespace nsBasicPlugin
