// A named sprite: made on first use, then given its picture, place and depth
// and shown. An empty file name hides it.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class SpriteCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kSprite; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Name;
    nsTovrelLib::mystr m_File;
    uint32_t m_BltType = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Z = 0;
    int32_t m_A = 255;
    RECT m_Src = {0, 0, 0, 0};
};

}  // namespace nsBasicPlugin
