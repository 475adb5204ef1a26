// A jump to a label when a condition is not 0.
#pragma once
#include "BasicCommand.h"
#include "foundation/Expression.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class IfCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kIf; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::Expression m_Condition;
    nsTovrelLib::mystr m_Label;
};

}  // namespace nsBasicPlugin
