// Puts the page that the picture and button commands edited on the screen:
// at once, or by a cross-fade over a number of milliseconds that the script
// waits for. In skip mode the page comes at once.
#pragma once
#include "MediaCommand.h"

namespace nsBasicPlugin {

class ShowCommand final : public MediaCommand {
public:
    int Init() override;
    int Execute() override;
    unsigned int GetType() override { return kShow; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int32_t m_Milliseconds = 0;
    // The cross-fade has been started; not stored.
    bool m_Fading = false;
};

}  // namespace nsBasicPlugin
