// A scene for engine tests: it writes each call it receives to a shared log
// as "<name>.<step>", and Draw also notes the scene id it sees. A test can
// hook into its Update and count its destruction.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/IScene_Base.h"

namespace tovrel_test {

class RecordingScene : public nsTovrelLib::nsScene::IScene_Base {
public:
    RecordingScene(std::string Name, std::vector<std::string>* Log, int* Destroyed = nullptr);
    ~RecordingScene() override;

    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    // Logged as "<name>.Draw@<scene id>".
    void Draw() override;
    void EndFrame() override;
    void SetNovelEngine(nsTovrelLib::NovelPlayer* Engine) override;

    nsTovrelLib::NovelPlayer* Engine() const { return m_Engine; }

    // Runs inside Update, after it was logged.
    std::function<void()> OnUpdate;

private:
    void Note(const std::string& Step);

    std::string m_Name;
    std::vector<std::string>* m_Log;
    int* m_Destroyed;
};

}  // namespace tovrel_test
