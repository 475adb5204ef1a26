/*
 * Builds the scratch engine with its own silent sound and draw managers, held by unique_ptr,
 * beside its own heaps and managers. The text stream, input manager and window come from the real
 * engine on every call, so the real engine must outlive this one.
 */
#include "core/ScratchEngine.h"

#include "foundation/IIOStream.h"
#include "managers/SilentDrawManager.h"
#include "managers/SilentSoundManager.h"

namespace nsTovrelLib {

ScratchEngine::ScratchEngine(INovelEngine& Real)
    : m_Real(Real),
      m_SoundManager(new nsSoundManager::SilentSoundManager()),
      m_DrawManager(new nsDrawManager::SilentDrawManager()) {
    // These parts are pointed at this engine before any reader runs, so a reader that asks its
    // part for the engine reaches the scratch copies.
    m_CommandHeap.SetNovelEngine(this);
    m_TaskManager.SetNovelEngine(this);
    m_DrawManager->SetNovelEngine(this);
}

// Defined here, where the managers' full types are included, since the header only
// forward-declares them for the unique_ptrs.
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
    // Resetting to the pointer already held would delete the stream still in use, so passing the
    // same stream again does nothing.
    if (Stream != m_IOStream.get()) m_IOStream.reset(Stream);
}

}  // namespace nsTovrelLib
