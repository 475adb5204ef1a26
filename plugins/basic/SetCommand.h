// Sets a local or global variable to the value of an expression.
#pragma once
#include "BasicCommand.h"
#include "foundation/Expression.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class SetCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kSet; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int32_t m_Scope = kLocalScope;
    nsTovrelLib::mystr m_Name;
    nsTovrelLib::Expression m_Value;
};

}  // namespace nsBasicPlugin
