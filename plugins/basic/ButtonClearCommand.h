// Disables every button and hides it on the page being edited (buttons are
// never taken away); show takes them off the screen. It takes
// the system keys, without which no button may be disabled.
#pragma once
#include "MediaCommand.h"

namespace nsBasicPlugin {

class ButtonClearCommand final : public MediaCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kButtonClear; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream*) override { return 0; }
    int Load(nsTovrelLib::IIOStream*) override { return 0; }
};

}  // namespace nsBasicPlugin
