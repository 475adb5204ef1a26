// What the picture, button, choice, sound and message commands share on top
// of a basic command: the engine's managers.
#pragma once
#include <algorithm>
#include <cstdint>

#include "BasicCommand.h"
#include "MediaFormat.h"
#include "managers/IDrawManager.h"
#include "managers/IInputManager.h"
#include "managers/ISoundManager.h"
#include "managers/ITaskManager.h"
#include "managers/ITextManager.h"

namespace nsBasicPlugin {

class MediaCommand : public BasicCommand {
protected:
    nsTovrelLib::nsTaskManager::ITaskManager* Tasks() { return m_Engine->GetTaskManager(); }
    nsTovrelLib::nsDrawManager::IDrawManager* Drawing() { return m_Engine->GetDrawManager(); }
    nsTovrelLib::nsSoundManager::ISoundManager* Sound() { return m_Engine->GetSoundManager(); }
    nsTovrelLib::nsTextManager::ITextManager* Text() { return m_Engine->GetTextManager(); }
    nsTovrelLib::IInputManager* Input() { return m_Engine->GetInputManager(); }
    void Next() { Commands()->AddIterator(1); }

    // A stored alpha outside 0 to 255 is taken as the nearest end.
    static BYTE Alpha(int32_t A) { return static_cast<BYTE>(std::clamp<int32_t>(A, 0, 255)); }
};

}  // namespace nsBasicPlugin
