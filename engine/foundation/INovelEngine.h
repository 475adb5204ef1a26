// The one face of the engine object that the managers, scenes, shells,
// commands and plug-in callbacks see. Its slot order is part of the plug-in
// interface: keep every declaration where it is, the const form of a pair
// first.
#pragma once
#include "win32/windows_types.h"

namespace nsTovrelLib {

class ISingleHeap;
class ICommandHeap;
class ITextStream;
class IIOStream;
class IInputManager;
namespace nsTaskManager {
class ITaskManager;
}
namespace nsTextManager {
class ITextManager;
}
namespace nsSoundManager {
class ISoundManager;
}
namespace nsDrawManager {
class IDrawManager;
}

// Scene ids; the top of the engine's scene stack is the current scene.
inline constexpr int SCENE_NORMAL = 0;
inline constexpr int SCENE_BACKLOG = 1;
inline constexpr int SCENE_SAVE = 2;
inline constexpr int SCENE_LOAD = 3;
inline constexpr int SCENE_CONFIG = 4;
inline constexpr int SCENE_MENU = 5;
inline constexpr int SCENE_STOP = 6;
inline constexpr int SCENE_EXIT = 7;

// Kinds in the symbol table. In object files a negative kind marks a name
// that is referred to there but defined elsewhere.
inline constexpr int SYMBOL_LOCAL_VARIABLE = 1;
inline constexpr int SYMBOL_GLOBAL_VARIABLE = 2;
inline constexpr int SYMBOL_BUTTON = 3;
inline constexpr int SYMBOL_SPRITE = 4;

class INovelEngine {
public:
    // 0
    virtual void Reset() = 0;
    // 1 to 10: the tables and the command list.
    virtual const ISingleHeap* GetLabelHeap() const = 0;
    virtual ISingleHeap* GetLabelHeap() = 0;
    virtual const ISingleHeap* GetLocalVariableHeap() const = 0;
    virtual ISingleHeap* GetLocalVariableHeap() = 0;
    virtual const ISingleHeap* GetGlobalVariableHeap() const = 0;
    virtual ISingleHeap* GetGlobalVariableHeap() = 0;
    virtual const ISingleHeap* GetSymbolHeap() const = 0;
    virtual ISingleHeap* GetSymbolHeap() = 0;
    virtual const ICommandHeap* GetCommandHeap() const = 0;
    virtual ICommandHeap* GetCommandHeap() = 0;
    // 11 to 22: the managers and the log stream. 15 to 22 never answer null.
    virtual const nsTaskManager::ITaskManager* GetTaskManager() const = 0;
    virtual nsTaskManager::ITaskManager* GetTaskManager() = 0;
    virtual const nsTextManager::ITextManager* GetTextManager() const = 0;
    virtual nsTextManager::ITextManager* GetTextManager() = 0;
    virtual const ITextStream* GetTextStream() const = 0;
    virtual ITextStream* GetTextStream() = 0;
    virtual const IInputManager* GetInputManager() const = 0;
    virtual IInputManager* GetInputManager() = 0;
    virtual const nsSoundManager::ISoundManager* GetSoundManager() const = 0;
    virtual nsSoundManager::ISoundManager* GetSoundManager() = 0;
    virtual const nsDrawManager::IDrawManager* GetDrawManager() const = 0;
    virtual nsDrawManager::IDrawManager* GetDrawManager() = 0;
    // 23: the owner of every message box the engine and the commands show.
    virtual HWND GetWindowHandle() = 0;
    // 24 to 28: the scene stack and the system menu.
    virtual int GetSceneID() = 0;
    virtual void SetSceneID(int ID) = 0;
    virtual void PushSceneID(int ID) = 0;
    virtual bool IsSystemMenuEnabled() = 0;
    virtual void SetSystemMenuEnabled(bool Enabled) = 0;
    // 29 to 32: whether a file a command loaded is still in use elsewhere.
    virtual bool IsSEUsed(const char* Name) const = 0;
    virtual bool IsBGMUsed(const char* Name) const = 0;
    virtual bool IsVoiceUsed(const char* Name) const = 0;
    virtual bool IsGraphicUsed(const char* Name) const = 0;
    // 33 to 35: each takes a closed stream and opens and closes it.
    virtual bool SaveLocalData(const char* FileName, IIOStream* Stream) = 0;
    virtual bool LoadLocalData(const char* FileName, IIOStream* Stream) = 0;
    virtual bool LinkObject(const char* FileName, IIOStream* Stream) = 0;
    // 36, 37: the spare stream for plug-ins; the engine owns it.
    virtual void SetIOStream(IIOStream* Stream) = 0;
    virtual IIOStream* GetIOStream() = 0;

protected:
    // Engines are never deleted through this face; their owners hold the
    // concrete type.
    ~INovelEngine() = default;
};

}  // namespace nsTovrelLib
