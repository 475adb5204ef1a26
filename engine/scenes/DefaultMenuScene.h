// The system menu: a column of buttons over the dimmed game screen that
// switch auto or skip mode, open the save, load and settings scenes over
// itself, end the game after asking, or return to the script. The right
// button returns to the script too.
#pragma once
#include "core/IScene_Base.h"
#include "scenes/UICButtonDraw.h"

namespace nsTovrelLib::nsScene {

class DefaultMenuScene : public IScene_Base {
public:
    DefaultMenuScene();

    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    void Draw() override;
    void EndFrame() override;
    // Hands the engine to the buttons as well.
    void SetNovelEngine(NovelPlayer* Engine) override;
    // Asks the user whether to end the game; true on Yes.
    virtual bool Confirm();

    enum Entry { AUTO, SKIP, SAVE, LOAD, CONFIG, EXIT, RETURN, ENTRY_COUNT };

protected:
    nsComponent::UICButtonDraw m_Buttons[ENTRY_COUNT];

private:
    // What a click on the entry does; false when the scene stack stayed as
    // it was.
    bool Choose(int Entry);
};

}  // namespace nsTovrelLib::nsScene
