// Holds the script while the buttons take the user's clicks; a click calls
// the button's label, and a return from there comes back here. It takes the
// system keys, without which no button answers.
#pragma once
#include "MediaCommand.h"

namespace nsBasicPlugin {

class ButtonWaitCommand final : public MediaCommand {
public:
    int Execute() override { return 0; }
    unsigned int GetType() override { return kButtonWait; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream*) override { return 0; }
    int Load(nsTovrelLib::IIOStream*) override { return 0; }
};

}  // namespace nsBasicPlugin
