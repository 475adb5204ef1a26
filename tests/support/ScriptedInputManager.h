// An input back-end fed with scripted mouse snapshots, one per Update, that
// logs every primitive it is asked.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "managers/BaseInputManager.h"

namespace tovrel_test {

struct MouseSnapshot {
    bool L = false;
    bool M = false;
    bool R = false;
    int X = 0;
    int Y = 0;
    int Wheel = 0;
};

class ScriptedInputManager : public nsTovrelLib::BaseInputManager {
public:
    ScriptedInputManager() = default;
    explicit ScriptedInputManager(std::vector<MouseSnapshot> Script);

    // Appended after the snapshots still waiting.
    void Queue(const MouseSnapshot& Snapshot);
    void Queue(const std::vector<MouseSnapshot>& Snapshots);

    // Takes the next scripted snapshot. Once the script is used up the mouse
    // rests: buttons and pointer as last scripted, the wheel still.
    // Before the first Update every button is up.
    void Update() override;

    bool IsLButtonHold() override;
    bool IsLButtonPush() override;
    bool IsLButtonRelease() override;
    bool IsMButtonHold() override;
    bool IsMButtonPush() override;
    bool IsMButtonRelease() override;
    bool IsRButtonHold() override;
    bool IsRButtonPush() override;
    bool IsRButtonRelease() override;
    void GetMousePos(int* X, int* Y) override;
    void GetMouseWheel(int* Delta) override;

    const MouseSnapshot& Now() const { return m_Now; }
    const MouseSnapshot& Previous() const { return m_Previous; }
    int UpdateCount() const { return m_Updates; }

    // The primitives asked since construction or the last ClearCalls, by name.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }

private:
    bool Log(const char* Primitive, bool Answer);

    std::deque<MouseSnapshot> m_Script;
    MouseSnapshot m_Now;
    MouseSnapshot m_Previous;
    int m_Updates = 0;
    std::vector<std::string> m_Calls;
};

}  // namespace tovrel_test
