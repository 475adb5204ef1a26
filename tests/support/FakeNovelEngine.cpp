/*
 * Starts the test engine with a scene stack of one SCENE_NORMAL and hands the command list this
 * engine; Reset returns to that state and counts each call. The engine owns its IO stream,
 * deleting the old one when another is set and the last one on destruction.
 */
#include "FakeNovelEngine.h"

#include <cstdio>

#include "foundation/BaseIOStream.h"
#include "foundation/Reporting.h"

namespace tovrel_test {

FakeNovelEngine::FakeNovelEngine()
    : m_SceneStack{nsTovrelLib::SCENE_NORMAL}, m_IOStream(new nsTovrelLib::BaseIOStream) {
    m_CommandHeap.SetNovelEngine(this);
}

FakeNovelEngine::~FakeNovelEngine() {
    // The commands may still talk to this engine while they are released.
    m_CommandHeap.Clear();
    // This runs only after the commands are cleared, so none of them can still reach a freed
    // stream.
    delete m_IOStream;
}

void FakeNovelEngine::Reset() {
    ++m_ResetCount;
    m_LocalVariableHeap.Clear();
    m_CommandHeap.Init();
    m_SceneStack.assign(1, nsTovrelLib::SCENE_NORMAL);
    m_SystemMenuEnabled = true;
}

int FakeNovelEngine::GetSceneID() {
    if (m_SceneStack.empty()) {
        std::fputs("FakeNovelEngine::GetSceneID: the scene stack is empty\n", stderr);
        // RuntimeError gets an empty message, so the line on standard error is what names the
        // failing call.
        RuntimeError(m_WindowHandle, "%s", "");
    }
    return m_SceneStack.back();
}

void FakeNovelEngine::SetSceneID(int ID) {
    if (m_SceneStack.empty()) {
        std::fputs("FakeNovelEngine::SetSceneID: the scene stack is empty\n", stderr);
        RuntimeError(m_WindowHandle, "%s", "");
    }
    m_SceneStack.back() = ID;
}

void FakeNovelEngine::SetIOStream(nsTovrelLib::IIOStream* Stream) {
    if (Stream == m_IOStream) return;
    delete m_IOStream;
    m_IOStream = Stream;
}

}  // namespace tovrel_test
