#include "core/ScratchEngine.h"

#include <string>

#include "foundation/IIOStream.h"
#include "managers/BaseDrawManager.h"
#include "managers/SilentSoundManager.h"

namespace nsTovrelLib {
namespace {

// Every load succeeds, as with the silent sound back-end; nothing is drawn.
class SilentDrawManager final : public nsDrawManager::BaseDrawManager {
public:
    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    bool IsFullScreen() const override { return m_FullScreen; }
    void SetFullScreen(bool FullScreen) override { m_FullScreen = FullScreen; }
    void Present() override {}
    bool _LoadGraphic(const char*) override { return true; }
    bool _UnloadGraphic(const char*) override { return true; }
    void _Clear(COLORREF) override {}
    void _Blt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _AddBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _SubBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _BltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _AddBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _SubBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _DrawFreeText(const std::string&, int, int, BYTE, const std::string&, int, COLORREF, bool, bool,
                       float) override {}
    void _DrawRect(RECT, COLORREF, BYTE, float) override {}

private:
    bool m_FullScreen = false;
};

}  // namespace

ScratchEngine::ScratchEngine(INovelEngine& Real)
    : m_Real(Real), m_SoundManager(new nsSoundManager::SilentSoundManager()), m_DrawManager(new SilentDrawManager()) {
    m_CommandHeap.SetNovelEngine(this);
    m_TaskManager.SetNovelEngine(this);
    m_DrawManager->SetNovelEngine(this);
}

ScratchEngine::~ScratchEngine() = default;

const ITextStream* ScratchEngine::GetTextStream() const { return m_Real.GetTextStream(); }
ITextStream* ScratchEngine::GetTextStream() { return m_Real.GetTextStream(); }
const IInputManager* ScratchEngine::GetInputManager() const { return m_Real.GetInputManager(); }
IInputManager* ScratchEngine::GetInputManager() { return m_Real.GetInputManager(); }
const nsSoundManager::ISoundManager* ScratchEngine::GetSoundManager() const { return m_SoundManager.get(); }
nsSoundManager::ISoundManager* ScratchEngine::GetSoundManager() { return m_SoundManager.get(); }
const nsDrawManager::IDrawManager* ScratchEngine::GetDrawManager() const { return m_DrawManager.get(); }
nsDrawManager::IDrawManager* ScratchEngine::GetDrawManager() { return m_DrawManager.get(); }

void ScratchEngine::SetIOStream(IIOStream* Stream) {
    if (Stream != m_IOStream.get()) m_IOStream.reset(Stream);
}

}  // namespace nsTovrelLib
