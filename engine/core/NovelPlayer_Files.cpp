// The save slots, the global variables and the settings of the player engine.
//
// A load first reads the whole file into a scratch engine through the
// managers' own readers; only a file that reads whole and within range there
// is read again into this engine, so that a damaged file changes nothing.
// Plug-in sections cannot be read without their plug-in's effects, so the
// engine's own part of the current state is first kept in memory, and read
// back should a section fail; a load calls no save hook and writes no file,
// except that it first puts back the old contents of a file whose in-place
// rewrite was killed.
// What a loader took from a damaged section is its plug-in's affair.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/NovelPlayer.h"
#include "core/ScratchEngine.h"
#include "foundation/IIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/MemoryIOStream.h"
#include "foundation/PluginRegistry.h"
#include "foundation/SafeFileWrite.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseSoundManager.h"

namespace nsTovrelLib {
namespace {

using nsDrawManager::BaseDrawManager;
using nsSoundManager::BaseSoundManager;
using nsTaskManager::TaskManager;
using nsTextManager::TextManager;
using PluginFuncMap = std::map<std::string, PluginDataFunc>;

constexpr char kSlotMagic[4] = {'.', 'l', 's', 'v'};
constexpr char kGlobalMagic[4] = {'.', 'g', 's', 'v'};
constexpr char kEnvironmentMagic[4] = {'.', 'e', 'n', 'v'};

// The concrete objects behind an engine's getters; every engine that keeps
// save slots holds these classes.
SingleHeap& LocalsOf(INovelEngine& E) { return *static_cast<SingleHeap*>(E.GetLocalVariableHeap()); }
SingleHeap& GlobalsOf(INovelEngine& E) { return *static_cast<SingleHeap*>(E.GetGlobalVariableHeap()); }
SingleHeap& KindsOf(INovelEngine& E) { return *static_cast<SingleHeap*>(E.GetSymbolHeap()); }
CommandHeap& CommandsOf(INovelEngine& E) { return *static_cast<CommandHeap*>(E.GetCommandHeap()); }
TaskManager& TasksOf(INovelEngine& E) { return *static_cast<TaskManager*>(E.GetTaskManager()); }
TextManager& TextOf(INovelEngine& E) { return *static_cast<TextManager*>(E.GetTextManager()); }
BaseSoundManager& SoundOf(INovelEngine& E) { return *static_cast<BaseSoundManager*>(E.GetSoundManager()); }
BaseDrawManager& DrawOf(INovelEngine& E) { return *static_cast<BaseDrawManager*>(E.GetDrawManager()); }

bool ReadMagic(IIOStream* Stream, const char (&Magic)[4]) {
    char Read[sizeof Magic] = {};
    Stream->Read(Read, sizeof Read);
    return !Stream->ReadFailed() && std::memcmp(Read, Magic, sizeof Read) == 0;
}

void WritePluginSections(INovelEngine* Engine, IIOStream* Stream, const PluginFuncMap& Savers) {
    for (const auto& [Name, Save] : Savers) {
        WriteStdString(Stream, Name);
        Save(Engine, Stream);
    }
}

// One name and section per registered loader. A file that ends where a name
// would begin has no more sections (it was written with fewer plug-ins); a
// name no loader is registered for ends the walk, since where its section
// ends cannot be known.
bool ReadPluginSections(INovelEngine* Engine, IIOStream* Stream, const PluginFuncMap& Loaders) {
    const size_t Count = Loaders.size();
    for (size_t i = 0; i < Count; ++i) {
        std::string Name;
        ReadStdString(Stream, Name);
        if (Stream->ReadFailed()) return Name.empty();
        const auto Found = Loaders.find(Name);
        if (Found == Loaders.end() || !Found->second) return true;
        Found->second(Engine, Stream);
        if (Stream->ReadFailed()) return false;
    }
    return true;
}

// Every index of a checked stack must name a command, or be the place
// before the first one. Takes the stack apart.
bool IteratorsWithin(CommandHeap& Checked, int64_t CommandCount) {
    const int Depth = Checked.PrintIterators(nullptr);
    if (Depth <= 0) return false;
    for (int i = 0; i < Depth; ++i) {
        const int64_t Index = Checked.GetIterator();
        if (Index < -1 || Index >= CommandCount) return false;
        Checked.PopIterator();
    }
    return true;
}

// The engine's own sections of a save slot, after its magic.
void WriteSlotSections(INovelEngine& E, bool SystemMenuEnabled, IIOStream* Stream) {
    LocalsOf(E).Save(Stream);
    CommandsOf(E).SaveIterators(Stream);
    TasksOf(E).Save(Stream);
    TextOf(E).SaveLocalData(Stream);
    SoundOf(E).SaveLocalData(Stream);
    DrawOf(E).SaveLocalData(Stream);
    WriteValue(Stream, SystemMenuEnabled);
}

void WriteSlot(INovelEngine& E, bool SystemMenuEnabled, IIOStream* Stream) {
    Stream->Write(kSlotMagic, sizeof kSlotMagic);
    WriteSlotSections(E, SystemMenuEnabled, Stream);
    WritePluginSections(&E, Stream, Registries().PSaveLocalDataFuncMap);
}

// The engine's own sections of a save slot, after its magic.
bool ReadSlotSections(INovelEngine& E, IIOStream* Stream, bool& SystemMenuEnabled) {
    if (!LocalsOf(E).Load(Stream)) return false;
    if (!CommandsOf(E).LoadIterators(Stream)) return false;
    if (!TasksOf(E).Load(Stream)) return false;
    if (!TextOf(E).LoadLocalData(Stream)) return false;
    SoundOf(E).LoadLocalData(Stream);
    if (Stream->ReadFailed()) return false;
    DrawOf(E).LoadLocalData(Stream);
    bool Enabled = true;
    ReadValue(Stream, Enabled);
    if (Stream->ReadFailed()) return false;
    SystemMenuEnabled = Enabled;
    return true;
}

// A save slot read into a scratch engine: whether it is whole and its
// command indices fit a list of CommandCount commands.
bool CheckSlot(INovelEngine& Real, const char* FileName, IIOStream* Stream, int64_t CommandCount) {
    if (!Stream->Open(FileName, "rb")) return false;
    ScratchEngine Scratch(Real);
    bool SystemMenuEnabled = true;
    const bool Whole = ReadMagic(Stream, kSlotMagic) && ReadSlotSections(Scratch, Stream, SystemMenuEnabled) &&
                       IteratorsWithin(Scratch.Commands(), CommandCount);
    const bool Closed = Stream->Close();
    return Whole && Closed;
}

// A save slot read into E, in the order of the file.
bool ReadSlot(INovelEngine& E, const char* FileName, IIOStream* Stream, bool& SystemMenuEnabled) {
    if (!Stream->Open(FileName, "rb")) return false;
    bool Whole = ReadMagic(Stream, kSlotMagic);
    if (Whole) {
        KindsOf(E).Clear();
        CommandsOf(E).Init();
        Whole = ReadSlotSections(E, Stream, SystemMenuEnabled) &&
                ReadPluginSections(&E, Stream, Registries().PLoadLocalDataFuncMap);
        if (Whole) {
            // A name both local and global ends as global; a variable takes
            // the place of a sprite or button of its name.
            for (const auto& [Name, Value] : LocalsOf(E).GetMap()) KindsOf(E).Set(Name.c_str(), SYMBOL_LOCAL_VARIABLE);
            for (const auto& [Name, Value] : GlobalsOf(E).GetMap()) KindsOf(E).Set(Name.c_str(), SYMBOL_GLOBAL_VARIABLE);
        }
    }
    const bool Closed = Stream->Close();
    return Whole && Closed;
}

// The managers' settings, the engine's own part of an environment file.
void WriteSettings(INovelEngine& E, IIOStream* Stream) {
    TextOf(E).SaveEnvironmentData(Stream);
    SoundOf(E).SaveEnvironmentData(Stream);
    DrawOf(E).SaveEnvironmentData(Stream);
}

bool ReadSettings(INovelEngine& E, IIOStream* Stream, bool ApplyFullScreen) {
    if (!TextOf(E).LoadEnvironmentData(Stream)) return false;
    SoundOf(E).LoadEnvironmentData(Stream);
    if (Stream->ReadFailed()) return false;
    DrawOf(E).LoadEnvironmentData(Stream, ApplyFullScreen);
    return !Stream->ReadFailed();
}

void WriteEnvironment(INovelEngine& E, IIOStream* Stream) {
    Stream->Write(kEnvironmentMagic, sizeof kEnvironmentMagic);
    WriteValue(Stream, E.GetDrawManager()->IsFullScreen());
    WriteSettings(E, Stream);
    WritePluginSections(&E, Stream, Registries().PSaveEnvironmentDataFuncMap);
}

// An environment file read into E; the plug-in sections only when asked,
// for they cannot be read into a scratch engine.
bool ReadEnvironment(INovelEngine& E, const std::string& FileName, IIOStream* Stream, bool ApplyFullScreen,
                     bool WithPlugins) {
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    bool Whole = ReadMagic(Stream, kEnvironmentMagic);
    if (Whole) {
        // The draw manager's part holds the mode again; this copy is for the
        // shells that look before any manager exists.
        bool FullScreen = false;
        ReadValue(Stream, FullScreen);
        Whole = !Stream->ReadFailed() && ReadSettings(E, Stream, ApplyFullScreen);
        if (Whole && WithPlugins) Whole = ReadPluginSections(&E, Stream, Registries().PLoadEnvironmentDataFuncMap);
    }
    const bool Closed = Stream->Close();
    return Whole && Closed;
}

// The engine's own part of E's state, kept in memory with Write so that
// Read can put it back.
class KeptState {
public:
    explicit KeptState(const std::function<void(IIOStream*)>& Write) {
        m_Stream.Open(nullptr, "wb");
        Write(&m_Stream);
        m_Stream.Close();
    }
    void Restore(const std::function<void(IIOStream*)>& Read) {
        m_Stream.Open(nullptr, "rb");
        Read(&m_Stream);
        m_Stream.Close();
    }

private:
    MemoryIOStream m_Stream;
};

// Pictures that a failed load brought in and the state read back does not
// know go again.
void UnloadPicturesSince(BaseDrawManager& Manager, const std::vector<std::string>& Before) {
    std::vector<std::string> Added;
    for (const std::string& Name : Manager.m_GraphicList)
        if (std::find(Before.begin(), Before.end(), Name) == Before.end()) Added.push_back(Name);
    for (const std::string& Name : Added) Manager.UnloadGraphic(Name.c_str());
}

}  // namespace

bool NovelPlayer::SaveLocalData(const char* FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName,
                           [this](IIOStream* File) { WriteSlot(*m_Engine, m_SystemMenuEnabled, File); });
}

bool NovelPlayer::LoadLocalData(const char* FileName, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName);
    const int64_t CommandCount = static_cast<int64_t>(CommandsOf(*m_Engine).GetList().size());
    if (!CheckSlot(*m_Engine, FileName, Stream, CommandCount)) return false;

    KeptState Kept([this](IIOStream* Out) { WriteSlotSections(*m_Engine, m_SystemMenuEnabled, Out); });
    const std::map<std::string, int32_t> KindsBefore = KindsOf(*m_Engine).GetMap();
    const std::vector<std::string> PicturesBefore = DrawOf(*m_Engine).m_GraphicList;

    bool SystemMenuEnabled = m_SystemMenuEnabled;
    const bool Loaded = ReadSlot(*m_Engine, FileName, Stream, SystemMenuEnabled);
    if (Loaded) {
        m_SystemMenuEnabled = SystemMenuEnabled;
    } else {
        Kept.Restore([this](IIOStream* In) {
            CommandsOf(*m_Engine).Init();
            ReadSlotSections(*m_Engine, In, m_SystemMenuEnabled);
        });
        KindsOf(*m_Engine).GetMap() = KindsBefore;
        UnloadPicturesSince(DrawOf(*m_Engine), PicturesBefore);
    }
    // A loaded task manager holds its buttons disabled, as while input is
    // off; input must follow, or the frame's end would disable them twice.
    m_InputEnabled = !TasksOf(*m_Engine).m_IsBRCS;
    return Loaded;
}

bool NovelPlayer::SaveGlobalData(const std::string& FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName.c_str(), [this](IIOStream* File) {
        File->Write(kGlobalMagic, sizeof kGlobalMagic);
        GlobalsOf(*m_Engine).Save(File);
    });
}

bool NovelPlayer::LoadGlobalData(const std::string& FileName, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName.c_str());
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    SingleHeap Fresh;
    const bool Whole = ReadMagic(Stream, kGlobalMagic) && Fresh.Load(Stream);
    const bool Closed = Stream->Close();
    if (!Whole || !Closed) return false;

    GlobalsOf(*m_Engine).GetMap().swap(Fresh.GetMap());
    for (const auto& [Name, Value] : GlobalsOf(*m_Engine).GetMap())
        KindsOf(*m_Engine).Set(Name.c_str(), SYMBOL_GLOBAL_VARIABLE);
    return true;
}

bool NovelPlayer::SaveEnvironmentData(const std::string& FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName.c_str(), [this](IIOStream* File) { WriteEnvironment(*m_Engine, File); });
}

bool NovelPlayer::LoadEnvironmentData(const std::string& FileName, bool ApplyFullScreen, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName.c_str());
    {
        ScratchEngine Scratch(*m_Engine);
        if (!ReadEnvironment(Scratch, FileName, Stream, false, false)) return false;
    }

    KeptState Kept([this](IIOStream* Out) { WriteSettings(*m_Engine, Out); });
    const bool Loaded = ReadEnvironment(*m_Engine, FileName, Stream, ApplyFullScreen, true);
    if (!Loaded) Kept.Restore([&](IIOStream* In) { ReadSettings(*m_Engine, In, ApplyFullScreen); });
    return Loaded;
}

}  // namespace nsTovrelLib
