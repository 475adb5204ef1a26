#include "CommandHeap.h"

#include <algorithm>

#include "ICmd_Base.h"
#include "IIOStream.h"
#include "INovelEngine.h"
#include "ITextStream.h"
#include "PluginRegistry.h"
#include "Reporting.h"

namespace nsTovrelLib {
namespace {

[[noreturn]] void UnknownCommand(unsigned int CommandType) {
    RuntimeError(nullptr, "不正な命令です！（CommandType = %d）", static_cast<int>(CommandType));
}

CommandFactoryFunc FactoryFor(unsigned int CommandType) {
    const auto& Factories = Registries().PFactoryMap;
    const auto It = Factories.find(CommandType);
    if (It == Factories.end() || !It->second) UnknownCommand(CommandType);
    return It->second;
}

// The factories one list load has used. A type keeps the first factory
// registered for it while the plug-ins stay loaded, so each type is looked
// up once instead of once per command.
class FactoryCache {
public:
    ICmd_Base* Create(unsigned int CommandType) {
        Slot& S = m_Slots[CommandType % kSlots];
        if (!S.Make || S.Type != CommandType) S = {CommandType, FactoryFor(CommandType)};
        return S.Make();
    }

private:
    struct Slot {
        unsigned int Type;
        CommandFactoryFunc Make;
    };
    static constexpr unsigned int kSlots = 64;
    Slot m_Slots[kSlots] = {};
};

// How many command slots a load makes ready for the count in the file. A
// count up to this either holds, or the file ends during the load.
constexpr size_t kMaxCommandsAhead = size_t(1) << 16;

// In list order while the list is still whole, then the list is emptied.
// No iterator is held across a call into a command.
void ReleaseAll(std::vector<ICmd_Base*>& List) {
    for (size_t i = 0; i < List.size(); ++i) List[i]->Release();
    List.clear();
}

// Commands read so far, released unless they were taken: also when a fatal
// stop unwinds instead of ending the process (the fuzzers' harness).
struct FreshCommands {
    std::vector<ICmd_Base*> List;
    ~FreshCommands() { ReleaseAll(List); }
};

}  // namespace

CommandHeap::CommandHeap() : m_IteratorStack{-1} {}

CommandHeap::~CommandHeap() { Clear(); }

HWND CommandHeap::Owner() const { return m_Engine ? m_Engine->GetWindowHandle() : nullptr; }

int CommandHeap::Print(ITextStream* Stream) const {
    if (Stream) {
        // A command may add to the list while it prints, so no iterator is
        // held across the call.
        for (size_t i = 0; i < m_CommandList.size(); ++i) {
            Stream->Print("%4d：", static_cast<int>(i));
            m_CommandList[i]->Print(Stream);
        }
    }
    return static_cast<int>(m_CommandList.size());
}

int CommandHeap::GetIterator() const {
    if (m_IteratorStack.empty()) RuntimeError(Owner(), "イテレータは存在しません！");
    return m_IteratorStack.back();
}

void CommandHeap::AddIterator(int Delta) {
    if (m_IteratorStack.empty()) RuntimeError(Owner(), "イテレータは存在しません！");
    // The delta comes from a script: wrap instead of overflowing.
    m_IteratorStack.back() =
        static_cast<int32_t>(static_cast<uint32_t>(m_IteratorStack.back()) + static_cast<uint32_t>(Delta));
}

void CommandHeap::SetIterator(int Index) {
    if (m_IteratorStack.empty()) RuntimeError(Owner(), "イテレータは存在しません！");
    m_IteratorStack.back() = Index;
}

void CommandHeap::PopIterator() {
    if (m_IteratorStack.empty()) RuntimeError(Owner(), "イテレータは既に存在しません！");
    m_IteratorStack.pop_back();
}

void CommandHeap::PushIterator(int Index) { m_IteratorStack.push_back(Index); }

int CommandHeap::PrintIterators(ITextStream* Stream) const {
    if (Stream) {
        for (size_t i = 0; i < m_IteratorStack.size(); ++i)
            Stream->Print("%d：%d\n", static_cast<int>(i), m_IteratorStack[i]);
    }
    return static_cast<int>(m_IteratorStack.size());
}

int32_t CommandHeap::AddCommand(ICmd_Base* Command, int32_t Value) {
    m_CommandList.push_back(Command);
    Command->SetNovelEngine(m_Engine);
    return Command->Setup(Value);
}

void CommandHeap::Clear() { ReleaseAll(m_CommandList); }

void CommandHeap::Init() {
    for (size_t i = 0; i < m_CommandList.size(); ++i) {
        ICmd_Base* Command = m_CommandList[i];
        Command->Init();
        Command->SetNovelEngine(m_Engine);
    }
    ClearIterators();
    PushIterator(-1);
}

int CommandHeap::Run() {
    if (m_CommandList.empty()) RuntimeError(Owner(), "命令リストが存在しません！");
    if (m_IteratorStack.empty()) RuntimeError(Owner(), "イテレータが存在しません！");
    const int Index = GetIterator();
    if (Index < 0) RuntimeError(Owner(), "スクリプトを実行出来ません！（イテレータが0未満）");
    if (static_cast<int64_t>(Index) >= static_cast<int64_t>(m_CommandList.size()))
        RuntimeError(Owner(), "スクリプトを実行出来ません！（イテレータが終端以上）");
    // Execute may link more commands in, which can move the vector's storage.
    ICmd_Base* Command = m_CommandList[Index];
    return Command->Execute();
}

bool CommandHeap::Load(IIOStream* Stream) {
    int Count = 0;
    Stream->ReadInt(&Count);
    if (Stream->ReadFailed()) return false;
    FreshCommands Fresh;
    if (Count > 0) Fresh.List.reserve(std::min(size_t(Count), kMaxCommandsAhead));
    FactoryCache Factories;
    for (int i = 0; i < Count; ++i) {
        int Type = 0;
        Stream->ReadInt(&Type);
        if (Stream->ReadFailed()) return false;
        ICmd_Base* Command = Factories.Create(static_cast<unsigned int>(Type));
        if (!Command) UnknownCommand(static_cast<unsigned int>(Type));
        Fresh.List.push_back(Command);
        Command->SetNovelEngine(m_Engine);
        Command->Load(Stream);
        if (Stream->ReadFailed()) return false;
    }
    Clear();
    m_CommandList.swap(Fresh.List);
    return true;
}

void CommandHeap::Save(IIOStream* Stream) const {
    Stream->WriteInt(static_cast<int>(m_CommandList.size()));
    for (size_t i = 0; i < m_CommandList.size(); ++i) {
        ICmd_Base* Command = m_CommandList[i];
        Stream->WriteInt(static_cast<int>(Command->GetType()));
        Command->Save(Stream);
    }
}

bool CommandHeap::LoadIterators(IIOStream* Stream) {
    int Count = 0;
    Stream->ReadInt(&Count);
    if (Stream->ReadFailed()) return false;
    std::vector<int32_t> Fresh;
    for (int i = 0; i < Count; ++i) {
        int Index = 0;
        Stream->ReadInt(&Index);
        if (Stream->ReadFailed()) return false;
        Fresh.push_back(Index);
    }
    m_IteratorStack.swap(Fresh);
    return true;
}

void CommandHeap::SaveIterators(IIOStream* Stream) const {
    Stream->WriteInt(static_cast<int>(m_IteratorStack.size()));
    for (int32_t Index : m_IteratorStack) Stream->WriteInt(Index);
}

ICmd_Base* CreateCommand(unsigned int CommandType) { return FactoryFor(CommandType)(); }

void ClearEngineCommands(INovelEngine* Engine) {
    if (!Engine) return;
    if (auto* Heap = dynamic_cast<CommandHeap*>(Engine->GetCommandHeap())) Heap->Clear();
}

}  // namespace nsTovrelLib
