/*
 * Builds the engine from fresh test doubles and counts each stop before the engine's own stop
 * runs. It reaches the engine's label, local, global and symbol tables and its command list
 * through the engine's getters.
 */
#include "support/TestNovelPlayer.h"

namespace tovrel_test {

// Delegates with a new scripted input, so the default and custom constructors build the engine the
// same way.
TestNovelPlayer::TestNovelPlayer() : TestNovelPlayer(new ScriptedInputManager()) {}

TestNovelPlayer::TestNovelPlayer(ScriptedInputManager* Input)
    : NovelPlayer(new RecordingTextStream(), Input, new ModelSoundManager(), new RecordingDrawManager()) {}

void TestNovelPlayer::OnStop() {
    ++StopCalls;
    NovelPlayer::OnStop();
}

nsTovrelLib::SingleHeap::Map& TestNovelPlayer::LabelMap() { return Labels().GetMap(); }
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::LocalMap() { return Locals().GetMap(); }
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::GlobalMap() { return Globals().GetMap(); }
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::KindMap() { return Symbols().GetMap(); }
nsTovrelLib::CommandHeap& TestNovelPlayer::CommandList() { return Commands(); }

}  // namespace tovrel_test
