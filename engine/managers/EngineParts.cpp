/*
 * Each getter asks the engine's virtual getter and static_casts the interface pointer it returns
 * to the concrete class, so the result holds only when the engine's objects are of these classes.
 * The reference getters dereference with no check. Tasks and Drawing go through FindTasks and
 * FindDrawing, which hand back the raw pointer.
 */
#include "managers/EngineParts.h"

#include "foundation/CommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/SingleHeap.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/BaseSoundManager.h"
#include "managers/TaskManager.h"
#include "managers/TextManager.h"

namespace nsTovrelLib {

// The four heaps share the one class SingleHeap; only the command heap has its own.
SingleHeap& EngineParts::Labels() const { return *static_cast<SingleHeap*>(m_Engine.GetLabelHeap()); }
SingleHeap& EngineParts::Locals() const { return *static_cast<SingleHeap*>(m_Engine.GetLocalVariableHeap()); }
SingleHeap& EngineParts::Globals() const { return *static_cast<SingleHeap*>(m_Engine.GetGlobalVariableHeap()); }
SingleHeap& EngineParts::Symbols() const { return *static_cast<SingleHeap*>(m_Engine.GetSymbolHeap()); }
CommandHeap& EngineParts::Commands() const { return *static_cast<CommandHeap*>(m_Engine.GetCommandHeap()); }
nsTaskManager::TaskManager& EngineParts::Tasks() const { return *FindTasks(); }

nsTextManager::TextManager& EngineParts::Text() const {
    return *static_cast<nsTextManager::TextManager*>(m_Engine.GetTextManager());
}

BaseInputManager& EngineParts::Input() const { return *static_cast<BaseInputManager*>(m_Engine.GetInputManager()); }

nsSoundManager::BaseSoundManager& EngineParts::Sound() const {
    return *static_cast<nsSoundManager::BaseSoundManager*>(m_Engine.GetSoundManager());
}

nsDrawManager::BaseDrawManager& EngineParts::Drawing() const { return *FindDrawing(); }

// Returns the getter's answer as it is, so a null from the engine reaches a caller that tests for
// it.
nsTaskManager::TaskManager* EngineParts::FindTasks() const {
    return static_cast<nsTaskManager::TaskManager*>(m_Engine.GetTaskManager());
}

nsDrawManager::BaseDrawManager* EngineParts::FindDrawing() const {
    return static_cast<nsDrawManager::BaseDrawManager*>(m_Engine.GetDrawManager());
}

}  // namespace nsTovrelLib
