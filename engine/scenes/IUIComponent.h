// A control that a system scene places, updates in its update step and draws
// in its drawing step: a bar or a button drawn from plain rectangles and text.
#pragma once

namespace nsTovrelLib::nsComponent {

class IUIComponent {
public:
    virtual ~IUIComponent() {}
    virtual void Draw() = 0;
    // Once per frame, after the input manager took its snapshot; true when the
    // control did what it is there for in this frame.
    virtual bool Update() = 0;
    // 0 for a bar, 1 for a button.
    virtual int GetType() = 0;
};

// The index of every colour array of a control.
enum UILook { UI_LOOK_NORMAL, UI_LOOK_ON_CURSOR, UI_LOOK_ON_HOLD, UI_LOOK_DISABLE, UI_LOOK_COUNT };

}  // namespace nsTovrelLib::nsComponent
