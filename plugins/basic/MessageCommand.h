// A page of message text with the speaker's name (empty for narration),
// both with ruby. It puts them into the text window and the backlog; the
// name shows at once and the text character by character at the text speed,
// a click showing the rest at once. Then it waits for a click on the text,
// takes the system keys meanwhile, and goes on by itself in skip mode (over
// read text, or any with force skip) and in auto mode. Its times are the
// clock's milliseconds.
#pragma once
#include "MediaCommand.h"
#include "foundation/TextTokenSection.h"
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

    // Milliseconds between two characters for the draw manager's text speed
    // (a script's own, or the player's setting when negative); 0 shows the
    // page at once.
    static uint32_t CharInterval(int TextSpeed);

    // Not stored: the state was just reset or loaded, the page is up (since
    // when, at which index), its text, how much of it shows, and since when
    // it shows whole.
    bool m_Restored = false;
    bool m_Shown = false;
    uint32_t m_Begin = 0;
    int32_t m_Index = -1;
    nsTovrelLib::TextTokenSection m_Page;
    unsigned m_Chars = 0;
    unsigned m_Revealed = 0;
    uint32_t m_Interval = 0;
    bool m_Whole = false;
    uint32_t m_WholeSince = 0;

private:
    void Show(uint32_t Now);
    void Reveal(uint32_t Now);
    void ShowWhole(uint32_t Since);
    bool IsClick();
    bool IsDone(uint32_t Now);
};

}  // namespace nsBasicPlugin
