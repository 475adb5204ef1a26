// A call of the subroutine at a label; return comes back to the next command.
#pragma once
#include "BasicCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class CallCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kCall; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Label;
};

}  // namespace nsBasicPlugin
