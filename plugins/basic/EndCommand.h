// The end of the game: asks the program to close.
#pragma once
#include "BasicCommand.h"

namespace nsBasicPlugin {

class EndCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kEnd; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream*) override { return 0; }
    int Load(nsTovrelLib::IIOStream*) override { return 0; }
};

}  // namespace nsBasicPlugin
