// A jump to a label.
#pragma once
#include "BasicCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

// Execute sets the index directly and, unlike call, pushes no entry for a return.
class JumpCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kJump; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    // The label's name, which Execute looks up each time the command runs.
    nsTovrelLib::mystr m_Label;
};

}  // namespace nsBasicPlugin
