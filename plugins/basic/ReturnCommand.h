// The end of a subroutine: back to the command after its call.
#pragma once
#include "BasicCommand.h"

namespace nsBasicPlugin {

class ReturnCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kReturn; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream*) override { return 0; }
    int Load(nsTovrelLib::IIOStream*) override { return 0; }
};

}  // namespace nsBasicPlugin
