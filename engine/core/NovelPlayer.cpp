/*
 * Runs the players' engine: it owns the script tables, the command list, the managers and the six
 * scenes, and drives one frame through the scene on top of a stack of scene ids. The constructor
 * binds the command list, the task manager and the draw manager to the engine, installs the
 * default scenes and leaves the stack as [SCENE_NORMAL]. LoadScript and LinkObject read a
 * container into temporary tables and touch the engine only after the read and every check pass. A
 * frame or reset holds a RunningScope, so a scene replaced meanwhile waits in m_RetiredScenes
 * until the outermost scope ends. A getter asked for a component the engine lacks stops the
 * program with a diagnostic.
 */
#include "core/NovelPlayer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/DefaultScenes.h"
#include "core/IScene_Base.h"
#include "core/IsScriptFile.h"
#include "foundation/BaseIOStream.h"
#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"
#include "foundation/Reporting.h"
#include "foundation/TextTokenSection.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/BaseSoundManager.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {
namespace {

using nsScene::IScene_Base;

// The fatal paths that have no text for the user name the operation.
[[noreturn]] __attribute__((format(printf, 2, 3))) void Stop(const char* Operation, const char* Format, ...) {
    // The detail goes into a fixed 256-byte buffer, so a longer one is cut short; the result
    // reads, for example, "NovelPlayer::Update: no scene has the id 9" for Stop("Update", "no
    // scene has the id %d", 9).
    char Detail[256];
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Detail, sizeof Detail, Format, Args);
    va_end(Args);
    StopWithDiagnostic("NovelPlayer::%s: %s", Operation, Detail);
}

// Passes a present component through unchanged; a null one, such as a manager the destructor has
// already cleared, stops the program naming the getter instead of handing out null.
template <class T>
T* Required(T* Component, const char* Operation) {
    if (!Component) Stop(Operation, "the engine has none");
    return Component;
}

// Reads a whole container into fresh tables and a fresh list, and closes the
// stream again. False when the file is missing, has another magic, ends
// early or does not close.
bool ReadContainer(const char* FileName, IIOStream* Stream, const char (&Magic)[4], SingleHeap& Labels,
                   CommandHeap& Commands, SingleHeap& Symbols) {
    // Runs before the open, so the read only happens after any rollback of an interrupted write to
    // the same file.
    RollBackInterruptedWrite(FileName);
    if (!Stream->Open(FileName, "rb")) return false;
    // sizeof Magic is 4, so exactly four bytes are read and all four are compared.
    char Read[sizeof Magic] = {};
    Stream->Read(Read, sizeof Read);
    // The short-circuit skips the compare when the magic could not be read; the tables load in
    // file order (labels, commands, symbols), and the stream's failure flag is checked again after
    // the last one.
    const bool Complete = !Stream->ReadFailed() && std::memcmp(Read, Magic, sizeof Read) == 0 && Labels.Load(Stream) &&
                          Commands.Load(Stream) && Symbols.Load(Stream) && !Stream->ReadFailed();
    // Close runs on every path after a successful open, and a failing close also makes the result
    // false.
    const bool Closed = Stream->Close();
    return Complete && Closed;
}

// Widened before negating, so INT32_MIN gives 2147483648 instead of overflowing; the link step
// uses it to compare a kind while ignoring whether it is a declaration (non-negative) or a use
// (negative).
int64_t Magnitude(int32_t Kind) { return Kind < 0 ? -int64_t(Kind) : int64_t(Kind); }

}  // namespace

// Marks a frame or a reset as under way, so that a scene replaced meanwhile
// is not destroyed under its own feet.
class NovelPlayer::RunningScope {
public:
    // The count allows nesting, for example a reset started inside a frame; only the outermost
    // scope, dropping the count to zero, destroys the retired scenes.
    explicit RunningScope(NovelPlayer& Engine) : m_Engine(Engine) { ++m_Engine.m_Running; }
    ~RunningScope() {
        if (--m_Engine.m_Running == 0) m_Engine.DestroyRetiredScenes();
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    NovelPlayer& m_Engine;
};

NovelPlayer::NovelPlayer(ITextStream* TextStream, BaseInputManager* InputManager,
                         nsSoundManager::BaseSoundManager* SoundManager, nsDrawManager::BaseDrawManager* DrawManager)
    : m_Engine(this),
      m_TextStream(TextStream),
      m_SystemMenuEnabled(true),
      m_InputEnabled(false),
      m_InputManager(InputManager),
      m_SoundManager(SoundManager),
      m_DrawManager(DrawManager),
      m_IOStream(nullptr),
      m_NormalScene(nullptr),
      m_BackLogScene(nullptr),
      m_SaveScene(nullptr),
      m_LoadScene(nullptr),
      m_ConfigScene(nullptr),
      m_MenuScene(nullptr) {
    Commands().SetNovelEngine(m_Engine);
    Tasks().SetNovelEngine(m_Engine);
    Drawing().SetNovelEngine(m_Engine);

    // The engine owns this default stream until SetIOStream replaces it.
    m_IOStream = new BaseIOStream();

    // A shell or plug-in that wants another scene for an id installs it
    // through the same setter, which destroys the default.
    nsScene::InstallDefaultScenes(*this);

    // The stack must not be empty, or the first GetSceneID stops the program.
    ResetSceneStack();
    SetSystemMenuEnabled(true);
    m_InputEnabled = false;
}

// Nothing here may ask for the window: the shell's part is gone already.
// Each pointer is cleared as it goes, so that a command released with the
// list below that still asks for a manager stops with a diagnostic instead
// of touching freed memory.
NovelPlayer::~NovelPlayer() {
    // Sounds and graphics are stopped and unloaded before their managers go, and the scenes go
    // only after all managers are cleared.
    delete m_TextStream;
    m_TextStream = nullptr;
    delete m_InputManager;
    m_InputManager = nullptr;

    if (m_SoundManager) {
        m_SoundManager->StopBGM();
        m_SoundManager->UnloadBGM();
        m_SoundManager->StopAllSE();
        m_SoundManager->UnloadAllSE();
        m_SoundManager->StopAllVoice();
        m_SoundManager->UnloadAllVoice();
        delete m_SoundManager;
        m_SoundManager = nullptr;
    }
    if (m_DrawManager) {
        m_DrawManager->UnloadAllGraphic();
        delete m_DrawManager;
        m_DrawManager = nullptr;
    }

    // Walks the six fields by address so each one is deleted and nulled the same way.
    for (IScene_Base** Field :
         {&m_NormalScene, &m_BackLogScene, &m_SaveScene, &m_LoadScene, &m_ConfigScene, &m_MenuScene}) {
        delete *Field;
        *Field = nullptr;
    }
    DestroyRetiredScenes();
    delete m_IOStream;
    m_IOStream = nullptr;
}

void NovelPlayer::Reset() {
    // A scene that replaces itself during its own Reset below waits instead of being deleted
    // mid-call.
    RunningScope Running(*this);
    Locals().Clear();
    // Keeps only the entries marked SYMBOL_GLOBAL_VARIABLE: a map {a: global, b: any other kind}
    // becomes {a}.
    std::erase_if(Symbols().GetMap(),
                  [](const SingleHeap::Map::value_type& Entry) { return Entry.second != SYMBOL_GLOBAL_VARIABLE; });
    Commands().Init();
    Tasks().Init();
    Text().Init();
    Sound().Init();
    Drawing().Init();
    ResetSceneStack();
    m_Engine->SetSystemMenuEnabled(true);
    m_InputEnabled = false;
    // Relies on the six scene ids running contiguously from SCENE_NORMAL to SCENE_MENU; every
    // field is non-null after construction, because Install refuses null.
    for (int ID = SCENE_NORMAL; ID <= SCENE_MENU; ++ID) SceneOf(ID)->Reset();
}

const ISingleHeap* NovelPlayer::GetLabelHeap() const { return &m_LabelHeap; }
ISingleHeap* NovelPlayer::GetLabelHeap() { return &m_LabelHeap; }
const ISingleHeap* NovelPlayer::GetLocalVariableHeap() const { return &m_LocalVariableHeap; }
ISingleHeap* NovelPlayer::GetLocalVariableHeap() { return &m_LocalVariableHeap; }
const ISingleHeap* NovelPlayer::GetGlobalVariableHeap() const { return &m_GlobalVariableHeap; }
ISingleHeap* NovelPlayer::GetGlobalVariableHeap() { return &m_GlobalVariableHeap; }
const ISingleHeap* NovelPlayer::GetSymbolHeap() const { return &m_SymbolHeap; }
ISingleHeap* NovelPlayer::GetSymbolHeap() { return &m_SymbolHeap; }
const ICommandHeap* NovelPlayer::GetCommandHeap() const { return &m_CommandHeap; }
ICommandHeap* NovelPlayer::GetCommandHeap() { return &m_CommandHeap; }
const nsTaskManager::ITaskManager* NovelPlayer::GetTaskManager() const { return &m_TaskManager; }
nsTaskManager::ITaskManager* NovelPlayer::GetTaskManager() { return &m_TaskManager; }
const nsTextManager::ITextManager* NovelPlayer::GetTextManager() const { return &m_TextManager; }
nsTextManager::ITextManager* NovelPlayer::GetTextManager() { return &m_TextManager; }

const ITextStream* NovelPlayer::GetTextStream() const { return Required(m_TextStream, "GetTextStream"); }
ITextStream* NovelPlayer::GetTextStream() { return Required(m_TextStream, "GetTextStream"); }
const IInputManager* NovelPlayer::GetInputManager() const { return Required(m_InputManager, "GetInputManager"); }
IInputManager* NovelPlayer::GetInputManager() { return Required(m_InputManager, "GetInputManager"); }
const nsSoundManager::ISoundManager* NovelPlayer::GetSoundManager() const {
    return Required(m_SoundManager, "GetSoundManager");
}
nsSoundManager::ISoundManager* NovelPlayer::GetSoundManager() { return Required(m_SoundManager, "GetSoundManager"); }
const nsDrawManager::IDrawManager* NovelPlayer::GetDrawManager() const {
    return Required(m_DrawManager, "GetDrawManager");
}
nsDrawManager::IDrawManager* NovelPlayer::GetDrawManager() { return Required(m_DrawManager, "GetDrawManager"); }

// The stack can only become empty through PopSceneID.
int NovelPlayer::GetSceneID() {
    if (m_SceneStack.empty()) Stop("GetSceneID", "the scene stack is empty");
    return m_SceneStack.back();
}

void NovelPlayer::SetSceneID(int ID) {
    if (m_SceneStack.empty()) Stop("SetSceneID", "the scene stack is empty");
    m_SceneStack.back() = ID;
}

void NovelPlayer::PushSceneID(int ID) { m_SceneStack.push_back(ID); }

bool NovelPlayer::IsSystemMenuEnabled() { return m_SystemMenuEnabled; }
void NovelPlayer::SetSystemMenuEnabled(bool Enabled) { m_SystemMenuEnabled = Enabled; }

// The sound manager answers only through its non-const face.
bool NovelPlayer::IsSEUsed(const char* Name) const {
    // Answers true at the first of three owners that reports the name: the task manager, a playing
    // sound effect, then the draw manager's selection sound.
    if (GetTaskManager()->IsSEUsed(Name)) return true;
    if (const_cast<NovelPlayer*>(this)->GetSoundManager()->IsPlayingSE(Name)) return true;
    return GetDrawManager()->IsSelectSEUsed(Name);
}

bool NovelPlayer::IsBGMUsed(const char* Name) const {
    return const_cast<NovelPlayer*>(this)->GetSoundManager()->IsPlayingBGM(Name);
}

bool NovelPlayer::IsVoiceUsed(const char* Name) const {
    return const_cast<NovelPlayer*>(this)->GetSoundManager()->IsPlayingVoice(Name);
}

bool NovelPlayer::IsGraphicUsed(const char* Name) const {
    return GetTaskManager()->IsGraphicUsed(Name) || GetDrawManager()->IsGraphicUsed(Name);
}

void NovelPlayer::SetIOStream(IIOStream* Stream) {
    // Without this check, passing the held stream would delete it and keep the dangling pointer.
    if (Stream == m_IOStream) return;
    delete m_IOStream;
    m_IOStream = Stream;
}

IIOStream* NovelPlayer::GetIOStream() { return m_IOStream; }

// Does nothing by default; a subclass overrides it.
void NovelPlayer::OnStop() {}

void NovelPlayer::Update() {
    RunningScope Running(*this);
    if (m_ScriptFileNames.size() == 0)
        RuntimeError(GetWindowHandle(), "実行するスクリプトファイルが指定されていません！");

    ICommandHeap* Commands = GetCommandHeap();
    // An iterator of -1 means no command has run yet, so the first frame starts at "@start".
    if (Commands->GetIterator() == -1) {
        ISingleHeap* LabelHeap = GetLabelHeap();
        if (!LabelHeap->Exists("@start"))
            RuntimeError(GetWindowHandle(), "%sには開始ラベルが存在しません！", m_ScriptFileNames.c_str());
        Commands->SetIterator(LabelHeap->Get("@start"));
    }

    // The scene is taken once: one left during the frame still gets the rest
    // of the frame's steps.
    const int ID = GetSceneID();
    // A scene frame runs in the order BeginFrame, Update, Draw, EndFrame; an id outside the known
    // ones, such as 99 pushed by mistake, stops the program.
    if (ID >= SCENE_NORMAL && ID <= SCENE_MENU) {
        IScene_Base* Scene = SceneOf(ID);
        Scene->BeginFrame();
        Scene->Update();
        Scene->Draw();
        Scene->EndFrame();
    } else if (ID == SCENE_STOP) {
        OnStop();
    } else if (ID == SCENE_EXIT) {
        CloseMainWindow();
    } else {
        Stop("Update", "no scene has the id %d", ID);
    }
}

void NovelPlayer::ResetSceneStack() {
    m_SceneStack.clear();
    PushSceneID(SCENE_NORMAL);
}

void NovelPlayer::PopSceneID() {
    // Popping the last id leaves the stack empty, and the next GetSceneID or SetSceneID stops.
    if (m_SceneStack.empty()) Stop("PopSceneID", "the scene stack is empty");
    m_SceneStack.pop_back();
}

void NovelPlayer::EnableInput() {
    if (m_InputEnabled) RuntimeError(GetWindowHandle(), "既に入力受付は有効化されています！");
    m_InputEnabled = true;
    // Every enable leaves the task manager's BRCS, and every disable enters it, so the two must
    // alternate.
    Tasks().LeaveBRCS();
}

void NovelPlayer::DisableInput() {
    if (!m_InputEnabled) RuntimeError(GetWindowHandle(), "既に入力受付は無効化されています！");
    m_InputEnabled = false;
    Tasks().EnterBRCS();
}

void NovelPlayer::JumpToLabel(const std::string& Label) {
    ISingleHeap* LabelHeap = GetLabelHeap();
    if (!LabelHeap->Exists(Label.c_str())) RuntimeError(GetWindowHandle(), "%sは存在しないラベルです！", Label.c_str());
    GetCommandHeap()->SetIterator(LabelHeap->Get(Label.c_str()));
    ReturnToNormalScene();
}

void NovelPlayer::ReturnToNormalScene() {
    // Only the top id changes; ids below it on the stack stay.
    SetSceneID(SCENE_NORMAL);
    nsDrawManager::IDrawManager* Draw = GetDrawManager();
    Draw->SetText(TextTokenSection());
    Draw->SetName(TextTokenSection());
}

void NovelPlayer::RunFromLabel(const std::string& Label) {
    JumpToLabel(Label);
    Update();
}

void NovelPlayer::SetNormalScene(IScene_Base* Scene) { Install(m_NormalScene, Scene, "SetNormalScene"); }
void NovelPlayer::SetBackLogScene(IScene_Base* Scene) { Install(m_BackLogScene, Scene, "SetBackLogScene"); }
void NovelPlayer::SetSaveScene(IScene_Base* Scene) { Install(m_SaveScene, Scene, "SetSaveScene"); }
void NovelPlayer::SetLoadScene(IScene_Base* Scene) { Install(m_LoadScene, Scene, "SetLoadScene"); }
void NovelPlayer::SetConfigScene(IScene_Base* Scene) { Install(m_ConfigScene, Scene, "SetConfigScene"); }
void NovelPlayer::SetMenuScene(IScene_Base* Scene) { Install(m_MenuScene, Scene, "SetMenuScene"); }

// Installing the scene a field already holds keeps it; a scene replaced
// while a frame or reset runs may be the one running, and waits.
void NovelPlayer::Install(IScene_Base*& Field, IScene_Base* Scene, const char* Setter) {
    // A reinstalled scene is first taken off the retired list, so a scene retired earlier in the
    // same frame survives. For example, during a frame SetMenuScene(B) retires A, then
    // SetMenuScene(A) rescues A and retires B.
    if (!Scene) Stop(Setter, "no scene given");
    std::erase(m_RetiredScenes, Scene);
    if (Field != Scene) {
        // While a frame or reset runs, the old scene may be the caller, so it waits; otherwise it
        // is deleted at once.
        if (m_Running > 0 && Field) m_RetiredScenes.push_back(Field);
        else delete Field;
    }
    Field = Scene;
    Scene->SetNovelEngine(this);
}

void NovelPlayer::DestroyRetiredScenes() {
    std::vector<IScene_Base*> Retired;
    // Swapping first means a scene whose destruction retires another adds it to a fresh list, not
    // the one being walked.
    Retired.swap(m_RetiredScenes);
    for (IScene_Base* Scene : Retired) delete Scene;
}

IScene_Base* NovelPlayer::SceneOf(int ID) const {
    switch (ID) {
        case SCENE_NORMAL: return m_NormalScene;
        case SCENE_BACKLOG: return m_BackLogScene;
        case SCENE_SAVE: return m_SaveScene;
        case SCENE_LOAD: return m_LoadScene;
        case SCENE_CONFIG: return m_ConfigScene;
        case SCENE_MENU: return m_MenuScene;
    }
    // Ids outside the six scene ids have no scene.
    return nullptr;
}

bool NovelPlayer::LoadScript(const std::string& FileName, IIOStream* Stream) {
    // A non-empty name also comes from LinkObject, so the scenario must be loaded before any
    // object is linked.
    if (m_ScriptFileNames.size() != 0) RuntimeError(GetWindowHandle(), "既にスクリプトファイルが読み込まれています！");

    // Reading into fresh tables keeps the engine's tables untouched when the read fails.
    SingleHeap NewLabels, NewSymbols;
    CommandHeap NewCommands;
    NewCommands.SetNovelEngine(m_Engine);
    if (!ReadContainer(FileName.c_str(), Stream, kScenarioMagic, NewLabels, NewCommands, NewSymbols)) return false;

    // The swaps move the old contents into the locals, which release them on return; the symbols
    // go to m_ScriptSymbolHeap for the link step, not to m_SymbolHeap.
    Labels().GetMap().swap(NewLabels.GetMap());
    Commands().SwapList(NewCommands);  // what the list held goes with NewCommands
    m_ScriptSymbolHeap.GetMap().swap(NewSymbols.GetMap());
    m_ScriptFileNames = FileName.c_str();
    return true;
}

bool NovelPlayer::LinkObject(const char* FileName, IIOStream* Stream) {
    SingleHeap ObjectLabels, ObjectSymbols;
    CommandHeap ObjectCommands;
    ObjectCommands.SetNovelEngine(m_Engine);
    if (!ReadContainer(FileName, Stream, kObjectMagic, ObjectLabels, ObjectCommands, ObjectSymbols)) return false;

    // A label is defined once across the script, and every reference must
    // find its definition.
    ISingleHeap* EngineLabels = m_Engine->GetLabelHeap();
    // A non-negative value defines a label and a negative one references it. Defining a label the
    // engine already has fails, and so does referencing one it lacks: with "@a" defined, {"@a": 5}
    // fails, and {"@b": -1} fails while "@b" is absent.
    for (const auto& [Name, Value] : ObjectLabels.GetMap()) {
        const bool Defined = EngineLabels->Exists(Name.c_str());
        if (Defined ? Value >= 0 : Value < 0) return false;
    }
    // A symbol keeps its kind; a name declared global may be used as a local.
    for (const auto& [Name, Kind] : ObjectSymbols.GetMap()) {
        // An unknown name may only be declared here. A known one must match its declared kind in
        // magnitude: declared 2 accepts -2 and rejects -5.
        if (!m_ScriptSymbolHeap.Exists(Name.c_str())) {
            if (Kind < 0) return false;
            continue;
        }
        const int32_t Declared = m_ScriptSymbolHeap.Get(Name.c_str());
        if (Magnitude(Declared) != Magnitude(Kind) && !(Declared == SYMBOL_GLOBAL_VARIABLE && Kind == -1)) return false;
    }

    // All checks are done before this point, so a false answer above leaves the engine unchanged.
    std::vector<ICmd_Base*>& List = Commands().GetList();
    // The object's label values count from its own first command: with 120 commands in the list,
    // an object label at 4 becomes 124.
    const uint32_t Offset = static_cast<uint32_t>(List.size());
    for (const auto& [Name, Value] : ObjectLabels.GetMap())
        if (Value >= 0) EngineLabels->Set(Name.c_str(), static_cast<int32_t>(static_cast<uint32_t>(Value) + Offset));
    std::vector<ICmd_Base*>& Linked = ObjectCommands.GetList();
    // Appending at the end is what makes the offset above correct.
    List.insert(List.end(), Linked.begin(), Linked.end());
    Linked.clear();  // the engine's list owns them now
    // Only declarations are recorded; uses add nothing.
    for (const auto& [Name, Kind] : ObjectSymbols.GetMap())
        if (Kind >= 0) m_ScriptSymbolHeap.Set(Name.c_str(), Kind);

    // Linking "a.obj" and then "b.obj" gives "a.obj, b.obj".
    if (m_ScriptFileNames.size() == 0) {
        m_ScriptFileNames = FileName;
    } else {
        std::string Joined = m_ScriptFileNames.c_str();
        Joined += ", ";
        Joined += FileName;
        m_ScriptFileNames = Joined.c_str();
    }
    return true;
}

}  // namespace nsTovrelLib
