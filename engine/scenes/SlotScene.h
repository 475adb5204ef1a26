// What the save and the load screens share: 100 numbered slots shown ten at
// a time, a button per page and a back button, over the dimmed game screen.
// Slot n of the game lives in the file "Save%02d.dat" of the current folder.
// The two screens differ in their question, their title and what a slot
// click does; those are theirs.
#pragma once
#include "core/IScene_Base.h"
#include "scenes/UICButtonDraw.h"

namespace nsTovrelLib {
class IIOStream;
}

namespace nsTovrelLib::nsScene {

class SlotScene : public IScene_Base {
public:
    static constexpr int kSlotsPerPage = 10;
    static constexpr int kPages = 10;

    ~SlotScene() override;

    void Reset() override;
    void BeginFrame() override;
    void EndFrame() override;
    // Hands the engine on to every button as well.
    void SetNovelEngine(NovelPlayer* Engine) override;

    // Asks the user; true for Yes.
    virtual bool Confirm() = 0;
    // The file of slot Index; the text stays valid until the next call.
    virtual const char* GetFileName(int Index);
    // The caption of slot button Slot of the page shown: the slot number and
    // the local time its file was last written, or dashes without a file.
    virtual void RefreshSlotLabel(int Slot);

    unsigned int GetPage() const { return m_Page; }

protected:
    // Without a stream the scene makes one of its own; it owns either.
    explicit SlotScene(IIOStream* Stream);

    // Every slot's caption, and the button of the page shown disabled.
    void RefreshPage();
    // The game screen, dimmed, the title and the buttons, if the engine's
    // scene id is ID.
    void DrawScreen(int ID, const char* Title);
    // Yes or No to Question, in a box owned by the engine's window.
    bool Ask(const char* Question);

    unsigned int m_Page = 0;
    nsComponent::UICButtonDraw m_SlotButtons[kSlotsPerPage];
    nsComponent::UICButtonDraw m_PageButtons[kPages];
    nsComponent::UICButtonDraw m_BackButton;
    IIOStream* m_pIOStream;

private:
    char m_FileName[32] = {};
};

}  // namespace nsTovrelLib::nsScene
