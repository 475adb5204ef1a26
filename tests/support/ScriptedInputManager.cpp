/*
 * Replays queued mouse snapshots. Each Update moves the current snapshot into the previous one and
 * takes the next from the front of the queue. Hold answers come from the current snapshot, while
 * push and release compare it with the previous one. Every query adds its name to the call log
 * before it answers.
 */
#include "support/ScriptedInputManager.h"

namespace tovrel_test {

ScriptedInputManager::ScriptedInputManager(std::vector<MouseSnapshot> Script)
    : m_Script(Script.begin(), Script.end()) {}

void ScriptedInputManager::Queue(const MouseSnapshot& Snapshot) { m_Script.push_back(Snapshot); }

void ScriptedInputManager::Queue(const std::vector<MouseSnapshot>& Snapshots) {
    m_Script.insert(m_Script.end(), Snapshots.begin(), Snapshots.end());
}

void ScriptedInputManager::Update() {
    ++m_Updates;
    m_Previous = m_Now;
    // When the script is used up, Now stays as it was and Previous becomes equal to it. Push and
    // release then answer false, and only the wheel is zeroed.
    if (m_Script.empty()) {
        m_Now.Wheel = 0;
        return;
    }
    m_Now = m_Script.front();
    m_Script.pop_front();
}

bool ScriptedInputManager::Log(const char* Primitive, bool Answer) {
    m_Calls.emplace_back(Primitive);
    return Answer;
}

bool ScriptedInputManager::IsLButtonHold() { return Log("IsLButtonHold", m_Now.L); }
// An edge, not a level. With snapshots up, down, down, push is true only after the second Update,
// and hold after the second and third.
bool ScriptedInputManager::IsLButtonPush() { return Log("IsLButtonPush", m_Now.L && !m_Previous.L); }
bool ScriptedInputManager::IsLButtonRelease() { return Log("IsLButtonRelease", !m_Now.L && m_Previous.L); }
bool ScriptedInputManager::IsMButtonHold() { return Log("IsMButtonHold", m_Now.M); }
bool ScriptedInputManager::IsMButtonPush() { return Log("IsMButtonPush", m_Now.M && !m_Previous.M); }
bool ScriptedInputManager::IsMButtonRelease() { return Log("IsMButtonRelease", !m_Now.M && m_Previous.M); }
bool ScriptedInputManager::IsRButtonHold() { return Log("IsRButtonHold", m_Now.R); }
bool ScriptedInputManager::IsRButtonPush() { return Log("IsRButtonPush", m_Now.R && !m_Previous.R); }
bool ScriptedInputManager::IsRButtonRelease() { return Log("IsRButtonRelease", !m_Now.R && m_Previous.R); }

void ScriptedInputManager::GetMousePos(int* X, int* Y) {
    // The true only satisfies Log; the answer itself is unused.
    Log("GetMousePos", true);
    *X = m_Now.X;
    *Y = m_Now.Y;
}

void ScriptedInputManager::GetMouseWheel(int* Delta) {
    Log("GetMouseWheel", true);
    *Delta = m_Now.Wheel;
}

}  // namespace tovrel_test
