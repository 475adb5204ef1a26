// One mode of the player's screen. The engine calls the scene on top of its
// scene stack four times a frame; the system scenes add operations after
// these, so the order of the virtual operations stays as it is. The engine
// knows its scenes through this interface alone; they live in scenes/.
#pragma once

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsScene {

class IScene_Base {
public:
    // The engine destroys its scenes through this base.
    virtual ~IScene_Base() {}
    // Called in scene-id order at the end of the engine's Reset.
    virtual void Reset() = 0;
    virtual void BeginFrame() = 0;
    virtual void Update() = 0;
    // A scene left during this frame is still drawn: every Draw first checks
    // that the engine's scene id is its own and draws nothing otherwise.
    virtual void Draw() = 0;
    virtual void EndFrame() = 0;
    // The engine installs the scene through one of its scene setters.
    virtual void SetNovelEngine(NovelPlayer* Engine) { m_Engine = Engine; }

protected:
    IScene_Base() = default;
    IScene_Base(const IScene_Base&) = delete;
    IScene_Base& operator=(const IScene_Base&) = delete;

    // Not owned.
    NovelPlayer* m_Engine = nullptr;
};

}  // namespace nsTovrelLib::nsScene
