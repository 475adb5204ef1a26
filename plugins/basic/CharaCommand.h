// One of the three character pictures. The task manager places them on the
// bottom edge of the screen itself.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class CharaCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kChara; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int32_t m_Position = kCentre;
    nsTovrelLib::mystr m_File;
    int32_t m_A = 255;
    RECT m_Src = {0, 0, 0, 0};
};

}  // namespace nsBasicPlugin
