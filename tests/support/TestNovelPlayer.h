// The player engine for tests: no window, a close of the main window and the
// stop hook only counted, and the test doubles as its log stream and its
// input, sound and draw back-ends.
#pragma once
#include <vector>

#include "core/NovelPlayer.h"
#include "support/ModelSoundManager.h"
#include "support/RecordingDrawManager.h"
#include "support/RecordingTextStream.h"
#include "support/ScriptedInputManager.h"

namespace tovrel_test {

class TestNovelPlayer : public nsTovrelLib::NovelPlayer {
public:
    TestNovelPlayer();
    // With an input back-end of the test's own, taken over.
    explicit TestNovelPlayer(ScriptedInputManager* Input);

    HWND GetWindowHandle() override { return nullptr; }
    void CloseMainWindow() override { ++CloseCalls; }
    void OnStop() override;

    int CloseCalls = 0;
    int StopCalls = 0;

    RecordingTextStream& Log() { return *static_cast<RecordingTextStream*>(m_TextStream); }
    ScriptedInputManager& Input() { return *static_cast<ScriptedInputManager*>(m_InputManager); }
    ModelSoundManager& Sound() { return *static_cast<ModelSoundManager*>(m_SoundManager); }
    RecordingDrawManager& Draw() { return *static_cast<RecordingDrawManager*>(m_DrawManager); }

    // What the engine keeps for itself.
    const char* ScriptFileNames() const { return m_ScriptFileNames.c_str(); }
    const nsTovrelLib::SingleHeap& ScriptSymbols() const { return m_ScriptSymbolHeap; }
    const std::vector<int>& SceneStack() const { return m_SceneStack; }

    // The tables and the list behind the getters.
    nsTovrelLib::SingleHeap::Map& LabelMap();
    nsTovrelLib::SingleHeap::Map& LocalMap();
    nsTovrelLib::SingleHeap::Map& GlobalMap();
    nsTovrelLib::SingleHeap::Map& KindMap();
    nsTovrelLib::CommandHeap& CommandList();
};

}  // namespace tovrel_test
