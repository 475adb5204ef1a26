// A named button: made on first use, then given its pictures by state, its
// place and depth, the label a click calls and its sounds, and shown and
// enabled. Buttons may be added and enabled only while the player takes
// input, so this type takes the system keys.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class ButtonCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kButton; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Name;
    nsTovrelLib::mystr m_File;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Z = 0;
    nsTovrelLib::mystr m_Label;
    nsTovrelLib::mystr m_OnCursorSE;
    nsTovrelLib::mystr m_OnClickSE;
    // Normal, OnCursor, OnHold, Disable.
    RECT m_Src[4] = {};
};

}  // namespace nsBasicPlugin
