// The classes behind an engine's getters. The getters hand out interfaces,
// which is what plug-ins are given; the engine's own code also calls what
// only these classes have (the record readers and writers, the frame steps),
// and reaches it here. Every engine that plays a game or reads its files
// into itself holds these classes. Each part is asked for through the
// engine's own virtual getter, so that a subclass is still heard.
#pragma once

namespace nsTovrelLib {

class INovelEngine;
class SingleHeap;
class CommandHeap;
class BaseInputManager;
namespace nsTaskManager {
class TaskManager;
}
namespace nsTextManager {
class TextManager;
}
namespace nsSoundManager {
class BaseSoundManager;
}
namespace nsDrawManager {
class BaseDrawManager;
}

class EngineParts {
public:
    explicit EngineParts(INovelEngine& Engine) : m_Engine(Engine) {}

    INovelEngine& Engine() const { return m_Engine; }
    SingleHeap& Labels() const;
    SingleHeap& Locals() const;
    SingleHeap& Globals() const;
    SingleHeap& Symbols() const;
    CommandHeap& Commands() const;
    nsTaskManager::TaskManager& Tasks() const;
    nsTextManager::TextManager& Text() const;
    BaseInputManager& Input() const;
    nsSoundManager::BaseSoundManager& Sound() const;
    nsDrawManager::BaseDrawManager& Drawing() const;

    // Null where the engine answers none (a test's engine).
    nsTaskManager::TaskManager* FindTasks() const;
    nsDrawManager::BaseDrawManager* FindDrawing() const;

private:
    INovelEngine& m_Engine;
};

}  // namespace nsTovrelLib
