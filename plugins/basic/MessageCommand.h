// A page of message text with the speaker's name (empty for narration),
// both with ruby. It puts them into the text window and the backlog and
// waits for a click on the text, takes the system keys meanwhile, and goes
// on by itself in skip mode (over read text, or any with force skip) and in
// auto mode.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"

namespace nsBasicPlugin {

class MessageCommand final : public MediaCommand {
public:
    int Init() override;
    int Execute() override;
    unsigned int GetType() override { return kMessage; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Name;
    nsTovrelLib::mystr m_Text;

    // Not stored: the page is up, since which frame count, at which index.
    bool m_Shown = false;
    int32_t m_Frames = 0;
    int32_t m_Index = -1;

    // Frames a page stays in auto mode: the auto speed counts milliseconds
    // at 60 frames a second.
    static int32_t AutoFrames(int AutoSpeed);

private:
    void Show();
    bool IsDone();
};

}  // namespace nsBasicPlugin
