/*
 * Each call received appends "<name>.<step>" to the caller's log when one was given. Update runs
 * the OnUpdate hook after its note. Draw reads the scene id from the engine. The destructor raises
 * the caller's counter when one was given.
 */
#include "support/RecordingScene.h"

#include "core/NovelPlayer.h"

namespace tovrel_test {

RecordingScene::RecordingScene(std::string Name, std::vector<std::string>* Log, int* Destroyed)
    : m_Name(std::move(Name)), m_Log(Log), m_Destroyed(Destroyed) {}

RecordingScene::~RecordingScene() {
    if (m_Destroyed) ++*m_Destroyed;
}

void RecordingScene::Reset() { Note("Reset"); }
void RecordingScene::BeginFrame() { Note("BeginFrame"); }

void RecordingScene::Update() {
    Note("Update");
    if (OnUpdate) OnUpdate();
}

void RecordingScene::Draw() { Note("Draw@" + std::to_string(m_Engine->GetSceneID())); }
void RecordingScene::EndFrame() { Note("EndFrame"); }

void RecordingScene::SetNovelEngine(nsTovrelLib::NovelPlayer* Engine) {
    // Draw reads m_Engine, so SetNovelEngine has to come before any Draw.
    IScene_Base::SetNovelEngine(Engine);
    Note("SetNovelEngine");
}

void RecordingScene::Note(const std::string& Step) {
    if (m_Log) m_Log->push_back(m_Name + "." + Step);
}

}  // namespace tovrel_test
