#include "support/TestNovelPlayer.h"

namespace tovrel_test {

TestNovelPlayer::TestNovelPlayer() : TestNovelPlayer(new ScriptedInputManager()) {}

TestNovelPlayer::TestNovelPlayer(ScriptedInputManager* Input)
    : NovelPlayer(new RecordingTextStream(), Input, new ModelSoundManager(), new RecordingDrawManager()) {}

void TestNovelPlayer::OnStop() {
    ++StopCalls;
    NovelPlayer::OnStop();
}

nsTovrelLib::SingleHeap::Map& TestNovelPlayer::LabelMap() {
    return static_cast<nsTovrelLib::SingleHeap*>(GetLabelHeap())->GetMap();
}
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::LocalMap() {
    return static_cast<nsTovrelLib::SingleHeap*>(GetLocalVariableHeap())->GetMap();
}
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::GlobalMap() {
    return static_cast<nsTovrelLib::SingleHeap*>(GetGlobalVariableHeap())->GetMap();
}
nsTovrelLib::SingleHeap::Map& TestNovelPlayer::KindMap() {
    return static_cast<nsTovrelLib::SingleHeap*>(GetSymbolHeap())->GetMap();
}
nsTovrelLib::CommandHeap& TestNovelPlayer::CommandList() {
    return *static_cast<nsTovrelLib::CommandHeap*>(GetCommandHeap());
}

}  // namespace tovrel_test
