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
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/NovelPlayer.h"
#include "core/ScratchEngine.h"
#include "foundation/IIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/MemoryIOStream.h"
#include "foundation/PluginRegistry.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseSoundManager.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {
namespace {

using nsDrawManager::BaseDrawManager;
using PluginFuncMap = std::map<std::string, PluginDataFunc>;

constexpr char kSlotMagic[4] = {'.', 'l', 's', 'v'};
constexpr char kGlobalMagic[4] = {'.', 'g', 's', 'v'};
constexpr char kEnvironmentMagic[4] = {'.', 'e', 'n', 'v'};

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
void WriteSlotSections(const EngineParts& E, bool SystemMenuEnabled, IIOStream* Stream) {
    E.Locals().Save(Stream);
    E.Commands().SaveIterators(Stream);
    E.Tasks().Save(Stream);
    E.Text().SaveLocalData(Stream);
    E.Sound().SaveLocalData(Stream);
    E.Drawing().SaveLocalData(Stream);
    WriteValue(Stream, SystemMenuEnabled);
}

void WriteSlot(const EngineParts& E, bool SystemMenuEnabled, IIOStream* Stream) {
    Stream->Write(kSlotMagic, sizeof kSlotMagic);
    WriteSlotSections(E, SystemMenuEnabled, Stream);
    WritePluginSections(&E.Engine(), Stream, Registries().PSaveLocalDataFuncMap);
}

// The engine's own sections of a save slot, after its magic.
bool ReadSlotSections(const EngineParts& E, IIOStream* Stream, bool& SystemMenuEnabled) {
    if (!E.Locals().Load(Stream)) return false;
    if (!E.Commands().LoadIterators(Stream)) return false;
    if (!E.Tasks().Load(Stream)) return false;
    if (!E.Text().LoadLocalData(Stream)) return false;
    E.Sound().LoadLocalData(Stream);
    if (Stream->ReadFailed()) return false;
    E.Drawing().LoadLocalData(Stream);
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
    const EngineParts Parts(Scratch);
    const bool Whole = ReadMagic(Stream, kSlotMagic) && ReadSlotSections(Parts, Stream, SystemMenuEnabled) &&
                       IteratorsWithin(Parts.Commands(), CommandCount);
    const bool Closed = Stream->Close();
    return Whole && Closed;
}

// A save slot read into E, in the order of the file.
bool ReadSlot(const EngineParts& E, const char* FileName, IIOStream* Stream, bool& SystemMenuEnabled) {
    if (!Stream->Open(FileName, "rb")) return false;
    bool Whole = ReadMagic(Stream, kSlotMagic);
    if (Whole) {
        E.Symbols().Clear();
        E.Commands().Init();
        Whole = ReadSlotSections(E, Stream, SystemMenuEnabled) &&
                ReadPluginSections(&E.Engine(), Stream, Registries().PLoadLocalDataFuncMap);
        if (Whole) {
            // A name both local and global ends as global; a variable takes
            // the place of a sprite or button of its name.
            SingleHeap& Kinds = E.Symbols();
            for (const auto& [Name, Value] : E.Locals().GetMap()) Kinds.Set(Name.c_str(), SYMBOL_LOCAL_VARIABLE);
            for (const auto& [Name, Value] : E.Globals().GetMap()) Kinds.Set(Name.c_str(), SYMBOL_GLOBAL_VARIABLE);
        }
    }
    const bool Closed = Stream->Close();
    return Whole && Closed;
}

// The managers' settings, the engine's own part of an environment file.
void WriteSettings(const EngineParts& E, IIOStream* Stream) {
    E.Text().SaveEnvironmentData(Stream);
    E.Sound().SaveEnvironmentData(Stream);
    E.Drawing().SaveEnvironmentData(Stream);
}

bool ReadSettings(const EngineParts& E, IIOStream* Stream, bool ApplyFullScreen) {
    if (!E.Text().LoadEnvironmentData(Stream)) return false;
    E.Sound().LoadEnvironmentData(Stream);
    if (Stream->ReadFailed()) return false;
    E.Drawing().LoadEnvironmentData(Stream, ApplyFullScreen);
    return !Stream->ReadFailed();
}

void WriteEnvironment(const EngineParts& E, IIOStream* Stream) {
    Stream->Write(kEnvironmentMagic, sizeof kEnvironmentMagic);
    WriteValue(Stream, E.Engine().GetDrawManager()->IsFullScreen());
    WriteSettings(E, Stream);
    WritePluginSections(&E.Engine(), Stream, Registries().PSaveEnvironmentDataFuncMap);
}

// An environment file read into E; the plug-in sections only when asked,
// for they cannot be read into a scratch engine.
bool ReadEnvironment(const EngineParts& E, const std::string& FileName, IIOStream* Stream, bool ApplyFullScreen,
                     bool WithPlugins) {
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    bool Whole = ReadMagic(Stream, kEnvironmentMagic);
    if (Whole) {
        // The draw manager's part holds the mode again; this copy is for the
        // shells that look before any manager exists.
        bool FullScreen = false;
        ReadValue(Stream, FullScreen);
        Whole = !Stream->ReadFailed() && ReadSettings(E, Stream, ApplyFullScreen);
        if (Whole && WithPlugins)
            Whole = ReadPluginSections(&E.Engine(), Stream, Registries().PLoadEnvironmentDataFuncMap);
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
// know go again. A set of the names from before keeps this in step with the
// pictures, however many the game held.
void UnloadPicturesSince(BaseDrawManager& Manager, const std::list<std::string>& Before) {
    const std::unordered_set<std::string> Known(Before.begin(), Before.end());
    std::vector<std::string> Added;
    for (const std::string& Name : Manager.m_GraphicList)
        if (Known.count(Name) == 0) Added.push_back(Name);
    for (const std::string& Name : Added) Manager.UnloadGraphic(Name.c_str());
}

}  // namespace

bool NovelPlayer::SaveLocalData(const char* FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName,
                           [this](IIOStream* File) { WriteSlot(Parts(), m_SystemMenuEnabled, File); });
}

bool NovelPlayer::LoadLocalData(const char* FileName, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName);
    const int64_t CommandCount = static_cast<int64_t>(Commands().GetList().size());
    if (!CheckSlot(*m_Engine, FileName, Stream, CommandCount)) return false;

    KeptState Kept([this](IIOStream* Out) { WriteSlotSections(Parts(), m_SystemMenuEnabled, Out); });
    const std::map<std::string, int32_t> KindsBefore = Symbols().GetMap();
    const std::list<std::string> PicturesBefore = Drawing().m_GraphicList;

    bool SystemMenuEnabled = m_SystemMenuEnabled;
    const bool Loaded = ReadSlot(Parts(), FileName, Stream, SystemMenuEnabled);
    if (Loaded) {
        m_SystemMenuEnabled = SystemMenuEnabled;
    } else {
        Kept.Restore([this](IIOStream* In) {
            Commands().Init();
            ReadSlotSections(Parts(), In, m_SystemMenuEnabled);
        });
        Symbols().GetMap() = KindsBefore;
        UnloadPicturesSince(Drawing(), PicturesBefore);
    }
    // A loaded task manager holds its buttons disabled, as while input is
    // off; input must follow, or the frame's end would disable them twice.
    m_InputEnabled = !Tasks().m_IsBRCS;
    return Loaded;
}

bool NovelPlayer::SaveGlobalData(const std::string& FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName.c_str(), [this](IIOStream* File) {
        File->Write(kGlobalMagic, sizeof kGlobalMagic);
        Globals().Save(File);
    });
}

bool NovelPlayer::LoadGlobalData(const std::string& FileName, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName.c_str());
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    SingleHeap Fresh;
    const bool Whole = ReadMagic(Stream, kGlobalMagic) && Fresh.Load(Stream);
    const bool Closed = Stream->Close();
    if (!Whole || !Closed) return false;

    Globals().GetMap().swap(Fresh.GetMap());
    for (const auto& [Name, Value] : Globals().GetMap()) Symbols().Set(Name.c_str(), SYMBOL_GLOBAL_VARIABLE);
    return true;
}

bool NovelPlayer::SaveEnvironmentData(const std::string& FileName, IIOStream* Stream) {
    return WriteFileSafely(Stream, FileName.c_str(), [this](IIOStream* File) { WriteEnvironment(Parts(), File); });
}

bool NovelPlayer::LoadEnvironmentData(const std::string& FileName, bool ApplyFullScreen, IIOStream* Stream) {
    RollBackInterruptedWrite(FileName.c_str());
    {
        ScratchEngine Scratch(*m_Engine);
        if (!ReadEnvironment(EngineParts(Scratch), FileName, Stream, false, false)) return false;
    }

    KeptState Kept([this](IIOStream* Out) { WriteSettings(Parts(), Out); });
    const bool Loaded = ReadEnvironment(Parts(), FileName, Stream, ApplyFullScreen, true);
    if (!Loaded) Kept.Restore([&](IIOStream* In) { ReadSettings(Parts(), In, ApplyFullScreen); });
    return Loaded;
}

}  // namespace nsTovrelLib
