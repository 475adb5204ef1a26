// The command list of a loaded script: the command objects in script order,
// which the list owns, and the stack of command indices.
#pragma once
#include <cstdint>
#include <vector>

#include "ICommandHeap.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {

class ICmd_Base;
class INovelEngine;
class IIOStream;

class CommandHeap : public ICommandHeap {
public:
    CommandHeap();
    ~CommandHeap();
    CommandHeap(const CommandHeap&) = delete;
    CommandHeap& operator=(const CommandHeap&) = delete;

    int Print(ITextStream* Stream) const override;
    int GetIterator() const override;
    void AddIterator(int Delta) override;
    void SetIterator(int Index) override;
    void PopIterator() override;
    void PushIterator(int Index) override;
    int PrintIterators(ITextStream* Stream) const override;

    // The engine handed to every command; the commands themselves are not
    // told here.
    void SetNovelEngine(INovelEngine* Engine) { m_Engine = Engine; }
    INovelEngine* GetNovelEngine() const { return m_Engine; }

    // Appends Command, gives it the engine, and answers its Setup(Value).
    int32_t AddCommand(ICmd_Base* Command, int32_t Value);
    // Releases every command; the index stack stays.
    void Clear();
    void ClearIterators() { m_IteratorStack.clear(); }
    // Every command back to its first state, and the index before the start.
    void Init();

    const std::vector<ICmd_Base*>& GetList() const { return m_CommandList; }
    std::vector<ICmd_Base*>& GetList() { return m_CommandList; }

    // Executes the current command once; the command moves the index.
    int Run();

    // Replaces the commands from the stream. A list that ends early leaves the
    // commands as they were and answers false; the index stack is not touched.
    bool Load(IIOStream* Stream);
    void Save(IIOStream* Stream) const;
    // The same for the index stack.
    bool LoadIterators(IIOStream* Stream);
    void SaveIterators(IIOStream* Stream) const;

    // Exchanges the commands (not the index stack or the engine) with Other,
    // for callers that load into a fresh list and keep it only on success.
    void SwapList(CommandHeap& Other) { m_CommandList.swap(Other.m_CommandList); }

private:
    HWND Owner() const;

    INovelEngine* m_Engine = nullptr;
    std::vector<int32_t> m_IteratorStack;
    std::vector<ICmd_Base*> m_CommandList;
};

// Makes a command of CommandType through the factory a plug-in registered;
// an unregistered type ends the program.
ICmd_Base* CreateCommand(unsigned int CommandType);

// Releases the engine's commands while the plug-ins that made them are still
// loaded; every shell calls it before unloading them.
void ClearEngineCommands(INovelEngine* Engine);

}  // namespace nsTovrelLib
