// The background picture.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class BGCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kBG; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    // An empty name means no background picture; Execute then fills nothing.
    nsTovrelLib::mystr m_File;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    // Full strength unless set; Execute clamps it into 0 to 255 when it runs.
    int32_t m_A = 255;
    RECT m_Src = {0, 0, 0, 0};
};

}  // namespace nsBasicPlugin
