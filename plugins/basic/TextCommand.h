// A line of message text with the speaker's name (empty for narration).
#pragma once
#include "BasicCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class TextCommand final : public BasicCommand {
public:
    int Execute() override;
    unsigned int GetType() override { return kText; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Name;
    nsTovrelLib::mystr m_Text;
};

}  // namespace nsBasicPlugin
