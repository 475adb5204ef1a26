/*
 * Keeps the scene's pictures and hit-testing buttons for a two-page renderer: the background,
 * three character pictures, named sprites and named buttons each hold one draw task per page.
 * Every setter writes the back page and leaves the front page, which the renderer and
 * UpdateButtons read, alone. UpdateButtons runs each frame and moves each button through its
 * cursor, hold and click states, playing sounds and pushing a jump to the button's label. Two
 * sections, BRCS and BVCS, record every button's enable or show state on entry, force it off, and
 * restore it on leaving. Save and Load write and read the same fixed record order; Load builds the
 * result in a scratch manager first.
 */
#include "TaskManager.h"

#include <cstring>
#include <utility>

#include "foundation/ICommandHeap.h"
#include "foundation/IIOStream.h"
#include "foundation/INovelEngine.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/ISingleHeap.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"
#include "managers/BuiltInUpdatePattern.h"
#include "managers/DrawableTask.h"
#include "managers/IDrawManager.h"
#include "managers/IInputManager.h"
#include "managers/ISoundManager.h"
#include "managers/IsValidRect.h"

namespace nsTovrelLib {
namespace nsTaskManager {
namespace {

// Highest character priority that SetChPriority and Load accept; 0 through 5 are valid.
constexpr unsigned int kMaxChPriority = 5;

// Patterns that can run: update 0 is the built-in one and effect 0 none; any
// other number must be registered (an effect for each of its three steps).
bool PatternsRunnable(const UpdateData& Update, const EffectData& Effect) {
    const PluginRegistries& R = Registries();
    // A negative type becomes a large unsigned key, e.g. -1 looks up 4294967295, the same key
    // RunRegisteredPattern uses, so this test agrees with what the run methods will find.
    const auto Key = [](int32_t Type) { return static_cast<unsigned int>(Type); };
    const bool UpdateRuns = Update.Type == 0 || R.PUpdateMap.count(Key(Update.Type)) != 0;
    // Each of the three RunEffect methods raises an error when its own map lacks the number, so an
    // effect must be present in all three maps to run.
    const bool EffectRuns = Effect.Type == 0 ||
                            (R.PEffect1Map.count(Key(Effect.Type)) != 0 && R.PEffect2Map.count(Key(Effect.Type)) != 0 &&
                             R.PEffect3Map.count(Key(Effect.Type)) != 0);
    return UpdateRuns && EffectRuns;
}

// Plug-ins may hand over a null name; it counts as the empty one, as in the
// other managers.
const char* OrEmpty(const char* Name) { return Name ? Name : ""; }

// A null name is looked up as "", matching how AddSprite and AddButton store it.
template <typename Map>
bool Contains(const Map& Items, const char* Name) {
    return Items.find(OrEmpty(Name)) != Items.end();
}

// Looks at both pages, since a file shown on either page is still in use.
bool UsesGraphic(const Sprite& Picture, const char* Name) {
    return Picture[0].FileName == Name || Picture[1].FileName == Name;
}

// Calls the pattern registered under Type, taken as unsigned; false when
// there is none.
bool RunRegisteredPattern(const std::map<unsigned int, PatternFunc>& Patterns, int32_t Type, INovelEngine* Engine) {
    const auto Found = Patterns.find(static_cast<unsigned int>(Type));
    if (Found == Patterns.end()) return false;
    const PatternFunc Pattern = Found->second;
    // The pattern gets only the engine and reaches this manager's public fields through it.
    Pattern(Engine);
    return true;
}

}  // namespace

// m_Engine stays null until SetNovelEngine; any method that loads graphics, checks labels, reads
// input or runs patterns needs it set first, while Load's scratch manager relies on this
// constructor never touching the engine.
TaskManager::TaskManager() : m_Engine(nullptr) { Init(); }

// ---- Depths and the standard pictures -------------------------------------

void TaskManager::SetZMax(int ZMax) { m_ZMax = ZMax; }
// None of the depth setters checks its value or the bounds against each other; SetPosition and
// Move are the only readers of m_ZMin and m_ZMax.
void TaskManager::SetZMin(int ZMin) { m_ZMin = ZMin; }
void TaskManager::SetBGZ(int BGZ) { m_BGZ = BGZ; }
void TaskManager::SetChZ1(int ChZ1) { m_ChZ1 = ChZ1; }
void TaskManager::SetChZ2(int ChZ2) { m_ChZ2 = ChZ2; }
void TaskManager::SetChZ3(int ChZ3) { m_ChZ3 = ChZ3; }

void TaskManager::SetBG(const DrawTask& Task) {
    SetStandardPicture(m_BG, Task, "転送元矩形の指定が間違っています！\n（m_BG.SrcRect = {%d, %d, %d, %d}）");
}

void TaskManager::SetLCh(const DrawTask& Task) {
    SetStandardPicture(m_LCh, Task, "転送元矩形の指定が間違っています！\n（m_LCh.SrcRect = {%d, %d, %d, %d}）");
}

void TaskManager::SetCCh(const DrawTask& Task) {
    SetStandardPicture(m_CCh, Task, "転送元矩形の指定が間違っています！\n（m_CCh.SrcRect = {%d, %d, %d, %d}）");
}

void TaskManager::SetRCh(const DrawTask& Task) {
    SetStandardPicture(m_RCh, Task, "転送元矩形の指定が間違っています！\n（m_RCh.SrcRect = {%d, %d, %d, %d}）");
}

// Shared by SetBG, SetLCh, SetCCh and SetRCh: it validates the source rectangle, stores the whole
// task on the back page and asks the draw manager to load its file so it is ready before the flip.
void TaskManager::SetStandardPicture(Sprite& Picture, const DrawTask& Task, const char* Format) {
    const RECT& R = Task.SrcRect;
    if (!IsValidSrcRect(R)) RuntimeError(Owner(), Format, R.left, R.top, R.right, R.bottom);
    Picture[BackPage()] = Task;
    LoadGraphic(Task.FileName.c_str());
}

void TaskManager::SetChPriority(unsigned int ChPriority) {
    if (ChPriority > kMaxChPriority)
        RuntimeError(Owner(), "優先順位の指定が間違っています！（ChPriority = %d）", static_cast<int>(ChPriority));
    // Priority is kept per page like the pictures, so a new value appears only when the pages
    // flip.
    m_ChPriority[BackPage()] = ChPriority;
}

void TaskManager::SetChMargin(unsigned int ChMargin) { m_ChMargin = ChMargin; }

// ---- Sprites --------------------------------------------------------------

void TaskManager::AddSprite(const char* SpriteName) {
    // Normalised first so that both the lookup and the error message see "" rather than null.
    SpriteName = OrEmpty(SpriteName);
    if (Contains(m_Sprites, SpriteName)) RuntimeError(Owner(), "%sは既に存在するスプライトです！", SpriteName);
    m_Sprites.emplace(SpriteName, Sprite());
}

bool TaskManager::SpriteExists(const char* SpriteName) const { return Contains(m_Sprites, SpriteName); }

void TaskManager::SetAllSpritesShow(bool IsShow) {
    // Only the back page changes; the front page keeps its visibility until the flip.
    for (auto& [Name, Item] : m_Sprites) Item[BackPage()].IsShow = IsShow;
}

void TaskManager::SetSpriteShow(const char* SpriteName, bool IsShow) {
    FindSprite(SpriteName)[BackPage()].IsShow = IsShow;
}

void TaskManager::SetSpriteDrawTask(const char* SpriteName, const DrawTask& Task) {
    CheckSrcRect(Task.SrcRect, "転送元矩形の指定が間違っています！\n（%s.SrcRect = {%d, %d, %d, %d}）", SpriteName);
    // Replaces the whole back-page task, position, depth and alpha included, not just the
    // rectangle.
    FindSprite(SpriteName)[BackPage()] = Task;
}

void TaskManager::SetSpritePosition(const char* SpriteName, int X, int Y, int Z, unsigned char A) {
    SetPosition(FindSprite(SpriteName)[BackPage()], X, Y, Z, A);
}

void TaskManager::MoveSprite(const char* SpriteName, int dX, int dY, int dZ, int dA) {
    Move(FindSprite(SpriteName)[BackPage()], dX, dY, dZ, dA);
}

void TaskManager::SetSpriteGraphic(const char* SpriteName, const char* FileName, unsigned int BltType, int Left,
                                   int Top, int Right, int Bottom, float ScalingX, float ScalingY, float Degree) {
    // The rectangle and scaling checks run before any field is written; position, depth, alpha and
    // visibility of the back task are kept.
    SpriteName = OrEmpty(SpriteName);
    FileName = OrEmpty(FileName);
    DrawTask& Back = FindSprite(SpriteName)[BackPage()];
    const RECT Src{Left, Top, Right, Bottom};
    CheckSrcRect(Src, "転送元矩形の指定が間違っています！\n（%s.SrcRect = {%d, %d, %d, %d}）", SpriteName);
    CheckScaling(ScalingX, ScalingY, SpriteName);
    Back.FileName = FileName;
    Back.Type = TYPE_GRAPHIC;
    Back.BltType = BltType;
    Back.SrcRect = Src;
    Back.ScalingX = ScalingX;
    Back.ScalingY = ScalingY;
    Back.Degree = Degree;
    LoadGraphic(FileName);
}

void TaskManager::SetSpriteText(const char* SpriteName, const TextTokenSection& Text) {
    DrawTask& Back = FindSprite(SpriteName)[BackPage()];
    // FileName is left as it was, so IsGraphicUsed still counts a sprite switched to text as using
    // its previous file.
    Back.Type = TYPE_TEXT;
    Back.Text = Text;
}

// ---- Buttons --------------------------------------------------------------

void TaskManager::AddButton(const char* ButtonName) {
    ButtonName = OrEmpty(ButtonName);
    // A button added inside a section would have no record in m_BRCSEnable or m_BVCSShow, and
    // leaving the section would skip it.
    ForbidInBRCS();
    ForbidInBVCS();
    if (Contains(m_Buttons, ButtonName)) RuntimeError(Owner(), "%sは既に存在するボタンです！", ButtonName);
    m_Buttons.emplace(ButtonName, Button());
}

bool TaskManager::ButtonExists(const char* ButtonName) const { return Contains(m_Buttons, ButtonName); }

void TaskManager::SetAllButtonsShow(bool IsShow) {
    // LeaveBVCS rewrites IsShow on both pages from its record, so a change made inside would be
    // lost anyway.
    ForbidInBVCS();
    for (auto& [Name, Item] : m_Buttons) Item.Sprite[BackPage()].IsShow = IsShow;
}

void TaskManager::SetButtonShow(const char* ButtonName, bool IsShow) {
    ForbidInBVCS();
    FindButton(ButtonName).Sprite[BackPage()].IsShow = IsShow;
}

void TaskManager::SetAllButtonsEnable(bool IsEnable) {
    // LeaveBRCS restores IsEnable from its record, so a change made inside would be overwritten on
    // leaving.
    ForbidInBRCS();
    for (auto& [Name, Item] : m_Buttons) Item.IsEnable = IsEnable;
}

void TaskManager::SetButtonEnable(const char* ButtonName, bool IsEnable) {
    ForbidInBRCS();
    FindButton(ButtonName).IsEnable = IsEnable;
}

void TaskManager::SetButtonDrawTask(const char* ButtonName, const DrawTask& Task) {
    CheckSrcRect(Task.SrcRect, "転送元矩形の指定が間違っています！\n（%s.SrcRect = {%d, %d, %d, %d}）", ButtonName);
    // UpdateButtons rewrites the sprite's SrcRect from the button's state table every frame, so
    // the rectangle given here shows only until the next update.
    FindButton(ButtonName).Sprite[BackPage()] = Task;
}

void TaskManager::SetButtonPosition(const char* ButtonName, int X, int Y, int Z, unsigned char A) {
    SetPosition(FindButton(ButtonName).Sprite[BackPage()], X, Y, Z, A);
}

void TaskManager::MoveButton(const char* ButtonName, int dX, int dY, int dZ, int dA) {
    Move(FindButton(ButtonName).Sprite[BackPage()], dX, dY, dZ, dA);
}

void TaskManager::SetButtonGraphic(const char* ButtonName, const char* FileName, unsigned int BltType, int NormalLeft,
                                   int NormalTop, int NormalRight, int NormalBottom, int OnCursorLeft, int OnCursorTop,
                                   int OnCursorRight, int OnCursorBottom, int OnHoldLeft, int OnHoldTop,
                                   int OnHoldRight, int OnHoldBottom, int DisableLeft, int DisableTop, int DisableRight,
                                   int DisableBottom, float ScalingX, float ScalingY, float Degree) {
    ButtonName = OrEmpty(ButtonName);
    FileName = OrEmpty(FileName);
    Button& Item = FindButton(ButtonName);
    // Indexed both by loop number and by Button::Normal, so the order must follow the Button state
    // numbers: normal, on cursor, on hold, disabled.
    const RECT States[4] = {
        {NormalLeft, NormalTop, NormalRight, NormalBottom},
        {OnCursorLeft, OnCursorTop, OnCursorRight, OnCursorBottom},
        {OnHoldLeft, OnHoldTop, OnHoldRight, OnHoldBottom},
        {DisableLeft, DisableTop, DisableRight, DisableBottom},
    };
    static const char* const Formats[4] = {
        "転送元矩形の指定が間違っています！\n（%s.SrcRect[Normal] = {%d, %d, %d, %d}）",
        "転送元矩形の指定が間違っています！\n（%s.SrcRect[OnCursor] = {%d, %d, %d, %d}）",
        "転送元矩形の指定が間違っています！\n（%s.SrcRect[OnHold] = {%d, %d, %d, %d}）",
        "転送元矩形の指定が間違っています！\n（%s.SrcRect[Disable] = {%d, %d, %d, %d}）",
    };
    // All four rectangles and the scaling are checked before the button is touched.
    for (int State = 0; State < 4; ++State) CheckSrcRect(States[State], Formats[State], ButtonName);
    CheckScaling(ScalingX, ScalingY, ButtonName);

    const unsigned int Page = BackPage();
    DrawTask& Back = Item.Sprite[Page];
    Back.FileName = FileName;
    Back.Type = TYPE_GRAPHIC;
    Back.BltType = BltType;
    Back.SrcRect = States[Button::Normal];
    // Only the back page's state table is replaced; the front page keeps its old rectangles until
    // the flip.
    for (int State = 0; State < 4; ++State) Item.SrcRect[Page][State] = States[State];
    // A valid source rectangle has left, top >= 0, so these cannot overflow.
    Item.ClickRect = RECT{0, 0, NormalRight - NormalLeft, NormalBottom - NormalTop};
    Back.ScalingX = ScalingX;
    Back.ScalingY = ScalingY;
    Back.Degree = Degree;
    LoadGraphic(FileName);
}

void TaskManager::SetButtonClickRect(const char* ButtonName, int Left, int Top, int Right, int Bottom) {
    ButtonName = OrEmpty(ButtonName);
    Button& Item = FindButton(ButtonName);
    const RECT Click{Left, Top, Right, Bottom};
    // ClickRect is not per page, so a new value takes effect at the next UpdateButtons, whichever
    // page is in front.
    if (!IsValidRect(Click))
        RuntimeError(Owner(), "判定矩形の指定が間違っています！\n（%s.ClickRect = {%d, %d, %d, %d}）", ButtonName, Left,
                     Top, Right, Bottom);
    Item.ClickRect = Click;
}

void TaskManager::SetButtonDestLabel(const char* ButtonName, const char* Label) {
    Label = OrEmpty(Label);
    Button& Item = FindButton(ButtonName);
    // The label must exist now; only its name is stored, and UpdateButtons looks it up again on
    // each click.
    if (!m_Engine->GetLabelHeap()->Exists(Label)) RuntimeError(Owner(), "%sは存在しないラベルです！", Label);
    Item.DestLabel = Label;
}

void TaskManager::SetButtonSE(const char* ButtonName, const char* OnCursorSE, const char* OnClickSE) {
    Button& Item = FindButton(ButtonName);
    // Null becomes "", the same name IsSEUsed compares against.
    Item.OnCursorSE = OrEmpty(OnCursorSE);
    Item.OnClickSE = OrEmpty(OnClickSE);
}

// ---- Patterns and queries -------------------------------------------------

int TaskManager::GetUpdateType() const { return m_UpdateData.Type; }
// The type is not checked here; an unknown number fails only when RunUpdatePattern runs.
void TaskManager::SetUpdateData(const UpdateData& Data) { m_UpdateData = Data; }
int TaskManager::GetEffectType() const { return m_EffectData.Type; }
void TaskManager::SetEffectData(const EffectData& Data) { m_EffectData = Data; }

bool TaskManager::IsSEUsed(const char* Name) const {
    Name = OrEmpty(Name);
    // Only buttons hold sound names, so only they are searched.
    for (const auto& [ButtonName, Item] : m_Buttons)
        if (Item.OnClickSE == Name || Item.OnCursorSE == Name) return true;
    return false;
}

bool TaskManager::IsGraphicUsed(const char* Name) const {
    Name = OrEmpty(Name);
    // The frame's task list, the four standard pictures, then both pages of every sprite and
    // button.
    for (const DrawTask& Task : m_TaskList)
        if (Task.FileName == Name) return true;
    for (const Sprite* Picture : {&m_BG, &m_LCh, &m_CCh, &m_RCh})
        if (UsesGraphic(*Picture, Name)) return true;
    for (const auto& [SpriteName, Item] : m_Sprites)
        if (UsesGraphic(Item, Name)) return true;
    for (const auto& [ButtonName, Item] : m_Buttons)
        if (UsesGraphic(Item.Sprite, Name)) return true;
    return false;
}

// ---- Engine side ----------------------------------------------------------

void TaskManager::SetNovelEngine(INovelEngine* Engine) { m_Engine = Engine; }

void TaskManager::Init() {
    // Defaults: depths from -32000 to 32000, the background at 0 and the three character layers at
    // 100, 200 and 300.
    SetZMax(32000);
    SetZMin(-32000);
    SetBGZ(0);
    SetChZ1(100);
    SetChZ2(200);
    SetChZ3(300);
    m_TaskList.clear();
    m_BG.Init();
    m_LCh.Init();
    m_CCh.Init();
    m_RCh.Init();
    m_Sprites.clear();
    m_Buttons.clear();
    SetChMargin(30);
    // m_Page 0 puts page 0 in front, so the setters write page 1 from the start.
    m_ChPriority[0] = m_ChPriority[1] = 1;
    m_Page = 0;
    m_UpdateData.Init();
    m_EffectData.Init();
    m_BRCSEnable.clear();
    // m_BRCSEnable can stay empty because m_Buttons was just cleared and no button needs
    // restoring.
    m_IsBRCS = true;  // the engine starts with input not accepted
    m_BVCSShow[0].clear();
    m_BVCSShow[1].clear();
    m_IsBVCS = false;
    ClearTempVars();
}

void TaskManager::ClearTempVars() {
    // Each of the four slots of every scratch array is reset, the strings to "".
    for (int i = 0; i < 4; ++i) {
        UpdateI[i] = EffectI[i] = 0;
        UpdateBy[i] = EffectBy[i] = 0;
        UpdateS[i] = "";
        EffectS[i] = "";
        UpdateDw[i] = EffectDw[i] = 0;
        UpdateD[i] = EffectD[i] = 0.0;
        UpdateC[i] = EffectC[i] = 0;
    }
}

// ---- Save record ----------------------------------------------------------

void TaskManager::Save(IIOStream* Stream) const {
    // Save and Load must keep this order: depths, task list, the four standard pictures, sprites,
    // buttons, layout values, then the pattern data.
    for (int32_t Value : {m_ZMax, m_ZMin, m_BGZ, m_ChZ1, m_ChZ2, m_ChZ3}) WriteValue(Stream, int(Value));

    WriteValue(Stream, int(m_TaskList.size()));
    for (const DrawTask& Task : m_TaskList) Stream->WriteDrawTask(Task);

    // The standard pictures are written without a count, always BG, LCh, CCh, RCh.
    for (const Sprite* Picture : {&m_BG, &m_LCh, &m_CCh, &m_RCh}) Stream->WriteSprite(*Picture);

    WriteValue(Stream, int(m_Sprites.size()));
    for (const auto& [Name, Item] : m_Sprites) {
        WriteStdString(Stream, Name);
        Stream->WriteSprite(Item);
    }

    // While BRCS is on, a button's own IsEnable is the section's false: the
    // state it gets back on leaving is the one that counts.
    WriteValue(Stream, int(m_Buttons.size()));
    for (const auto& [Name, Item] : m_Buttons) {
        WriteStdString(Stream, Name);
        const auto Record = m_BRCSEnable.find(Name);
        // A copy is written only when the recorded state differs from the live one, e.g. a button
        // enabled before BRCS is saved enabled, not disabled.
        if (m_IsBRCS && Record != m_BRCSEnable.end() && Record->second != Item.IsEnable) {
            Button Effective(Item);
            Effective.IsEnable = Record->second;
            Stream->WriteButton(Effective);
        } else {
            Stream->WriteButton(Item);
        }
    }

    // Margin, both page priorities and the front page are written as four unsigned ints.
    for (uint32_t Value : {m_ChMargin, m_ChPriority[0], m_ChPriority[1], m_Page})
        WriteValue(Stream, static_cast<unsigned int>(Value));

    Stream->WriteUpdateData(m_UpdateData);
    Stream->WriteEffectData(m_EffectData);
}

bool TaskManager::Load(IIOStream* Stream) {
    // Read into a fresh task manager so that a damaged record changes
    // nothing; the pictures and names it brings are announced afterwards,
    // in the order they were read. A symbol kind of 0 marks a picture.
    TaskManager Fresh;
    // Each entry is a file name with kind 0 or a symbol name with its symbol kind, kept in read
    // order.
    std::vector<std::pair<std::string, int>> Announce;
    bool Drawable = true;
    auto Picture = [&Announce, &Drawable](const DrawTask& Task, bool Listed = false) {
        Announce.emplace_back(Task.FileName.c_str(), 0);
        // Tasks from the frame list and held pictures pass different drawability tests; one
        // failure makes the whole record rejected.
        Drawable = Drawable && (Listed ? IsDrawableListedTask(Task) : IsDrawableHeldTask(Task));
    };

    for (int32_t* Value : {&Fresh.m_ZMax, &Fresh.m_ZMin, &Fresh.m_BGZ, &Fresh.m_ChZ1, &Fresh.m_ChZ2, &Fresh.m_ChZ3}) {
        int Read = 0;
        ReadValue(Stream, Read);
        *Value = Read;
    }

    int Count = 0;
    ReadValue(Stream, Count);
    // Reading stops at the first failed read; a count of zero or less reads nothing.
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        Fresh.m_TaskList.emplace_back();
        Stream->ReadDrawTask(Fresh.m_TaskList.back());
        Picture(Fresh.m_TaskList.back(), true);
    }

    Sprite* const Standard[4] = {&Fresh.m_BG, &Fresh.m_LCh, &Fresh.m_CCh, &Fresh.m_RCh};
    // All four are read before any is checked, so the stream order stays BG, LCh, CCh, RCh.
    for (Sprite* Item : Standard) Stream->ReadSprite(*Item);
    for (Sprite* Item : Standard) {
        Picture((*Item)[0]);
        Picture((*Item)[1]);
    }

    Count = 0;
    ReadValue(Stream, Count);
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        std::string Name;
        Sprite Item;
        ReadStdString(Stream, Name);
        Stream->ReadSprite(Item);
        Fresh.m_Sprites.emplace(Name, Item);  // a name read twice keeps its first record
        Announce.emplace_back(Name, SYMBOL_SPRITE);
        Picture(Item[0]);
        Picture(Item[1]);
    }

    Count = 0;
    ReadValue(Stream, Count);
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        std::string Name;
        Button Item;
        ReadStdString(Stream, Name);
        Stream->ReadButton(Item);
        // As with sprites, a repeated name keeps its first record, though both reads are still
        // announced.
        Fresh.m_Buttons.emplace(Name, Item);
        Announce.emplace_back(Name, SYMBOL_BUTTON);
        Picture(Item.Sprite[0]);
        Picture(Item.Sprite[1]);
    }

    // Seeded from the scratch manager's Init defaults; every slot is then overwritten by a read.
    unsigned int Layout[4] = {Fresh.m_ChMargin, Fresh.m_ChPriority[0], Fresh.m_ChPriority[1], Fresh.m_Page};
    for (unsigned int& Value : Layout) ReadValue(Stream, Value);

    Stream->ReadUpdateData(Fresh.m_UpdateData);
    Stream->ReadEffectData(Fresh.m_EffectData);

    // The page and the priorities index arrays and tables, and what is drawn
    // and run must not stop the program at the next frame. Depths are taken
    // as written, whatever the bounds: the setters of the bounds test
    // nothing, so a game can hold any of them, and a later placement or move
    // outside the bounds stops the game as it would have before the save.
    if (Stream->ReadFailed() || !Drawable || !PatternsRunnable(Fresh.m_UpdateData, Fresh.m_EffectData) ||
        Layout[1] > kMaxChPriority || Layout[2] > kMaxChPriority || Layout[3] > 1)
        return false;

    // Init clears both section records, turns BVCS off, turns BRCS on and clears the scratch
    // values; m_Engine is kept because Init does not touch it.
    Init();
    m_ZMax = Fresh.m_ZMax;
    m_ZMin = Fresh.m_ZMin;
    m_BGZ = Fresh.m_BGZ;
    m_ChZ1 = Fresh.m_ChZ1;
    m_ChZ2 = Fresh.m_ChZ2;
    m_ChZ3 = Fresh.m_ChZ3;
    // Swapped rather than copied; the scratch manager is discarded on return.
    m_TaskList.swap(Fresh.m_TaskList);
    m_BG = Fresh.m_BG;
    m_LCh = Fresh.m_LCh;
    m_CCh = Fresh.m_CCh;
    m_RCh = Fresh.m_RCh;
    m_Sprites.swap(Fresh.m_Sprites);
    m_Buttons.swap(Fresh.m_Buttons);
    m_ChMargin = Layout[0];
    m_ChPriority[0] = Layout[1];
    m_ChPriority[1] = Layout[2];
    m_Page = Layout[3];
    m_UpdateData = Fresh.m_UpdateData;
    m_EffectData = Fresh.m_EffectData;

    // A load happens while input is off, so BRCS is on: the enable states
    // read are what leaving it gives back.
    for (auto& [Name, Item] : m_Buttons) {
        m_BRCSEnable[Name] = Item.IsEnable;
        Item.IsEnable = false;
    }

    // Done only after the commit, so a rejected record loads no graphic and registers no symbol.
    for (const auto& [Name, Kind] : Announce) {
        if (Kind == 0) LoadGraphic(Name.c_str());
        else m_Engine->GetSymbolHeap()->Set(Name.c_str(), Kind);
    }
    return true;
}

// ---- Exclusive sections ---------------------------------------------------

void TaskManager::EnterBRCS() {
    // Sections do not nest; entering twice is an error.
    if (m_IsBRCS) RuntimeError(Owner(), "既に排他制御中です！（BRCS）");
    m_IsBRCS = true;
    for (auto& [Name, Item] : m_Buttons) {
        m_BRCSEnable[Name] = Item.IsEnable;
        Item.IsEnable = false;
    }
}

void TaskManager::LeaveBRCS() {
    if (!m_IsBRCS) RuntimeError(Owner(), "既に排他制御外です！（BRCS）");
    m_IsBRCS = false;
    for (auto& [Name, Item] : m_Buttons) {
        const auto Record = m_BRCSEnable.find(Name);
        // Only recorded names are restored; a button without a record keeps its current state.
        if (Record != m_BRCSEnable.end()) Item.IsEnable = Record->second;
    }
    m_BRCSEnable.clear();
}

void TaskManager::EnterBVCS() {
    if (m_IsBVCS) RuntimeError(Owner(), "既に排他制御中です！（BVCS）");
    m_IsBVCS = true;
    for (auto& [Name, Item] : m_Buttons) {
        for (unsigned int Page = 0; Page < 2; ++Page) {
            // Both pages are recorded and hidden, since the pages may flip between entering and
            // leaving.
            m_BVCSShow[Page][Name] = Item.Sprite[Page].IsShow;
            Item.Sprite[Page].IsShow = false;
        }
    }
}

void TaskManager::LeaveBVCS() {
    if (!m_IsBVCS) RuntimeError(Owner(), "既に排他制御外です！（BVCS）");
    m_IsBVCS = false;
    for (auto& [Name, Item] : m_Buttons) {
        const auto Page0 = m_BVCSShow[0].find(Name);
        const auto Page1 = m_BVCSShow[1].find(Name);
        // A button missing from either page's record is left as it is.
        if (Page0 == m_BVCSShow[0].end() || Page1 == m_BVCSShow[1].end()) continue;
        Item.Sprite[0].IsShow = Page0->second;
        Item.Sprite[1].IsShow = Page1->second;
    }
    m_BVCSShow[0].clear();
    m_BVCSShow[1].clear();
}

// ---- Per-frame work: the button update and the patterns -----------------

void TaskManager::UpdateButtons() {
    // Runs once per frame; the mouse position is read once and used for every button.
    IInputManager* Input = m_Engine->GetInputManager();
    nsSoundManager::ISoundManager* Sound = m_Engine->GetSoundManager();
    int PX = 0, PY = 0;
    Input->GetMousePos(&PX, &PY);

    for (auto& [Name, Item] : m_Buttons) {
        if (!Item.IsEnable) {
            // A button that only BRCS holds back looks as if it were idle.
            const auto Record = m_BRCSEnable.find(Name);
            const bool HeldBack = m_IsBRCS && Record != m_BRCSEnable.end() && Record->second;
            for (unsigned int Page = 0; Page < 2; ++Page)
                Item.Sprite[Page].SrcRect = Item.SrcRect[Page][HeldBack ? Button::Normal : Button::Disable];
            continue;
        }

        // Edges belong to the button; in 64 bits a far-off button cannot wrap
        // round onto the pointer.
        const DrawTask& Front = Item.Sprite[m_Page];
        const RECT& Click = Item.ClickRect;
        // Both edges are inside: with X = 100 and ClickRect {0, 0, 50, 20}, PX from 100 to 150
        // hits; hit-testing uses the front page's position.
        const bool Inside = int64_t(Front.X) + Click.left <= PX && PX <= int64_t(Front.X) + Click.right &&
                            int64_t(Front.Y) + Click.top <= PY && PY <= int64_t(Front.Y) + Click.bottom;

        // Leaving plays nothing; entering plays the cursor sound once and sets the flag.
        if (Item.IsOnCursor) {
            Item.IsOnCursor = Inside;
        } else if (Inside) {
            Sound->PlaySE(Item.OnCursorSE.c_str());
            Item.IsOnCursor = true;
        }

        // A hold lasts while the pointer stays on the button and the input is held, waiting one
        // frame each time; it ends with a jump only if released over the button with a click.
        if (Item.IsHold) {
            Item.IsHold = Item.IsOnCursor && Input->IsHoldButton();
            if (Item.IsHold) {
                Input->SetWait(1);
            } else if (Item.IsOnCursor && Input->IsClickButton()) {
                // A subroutine call: the called part pops back to here.
                m_Engine->GetCommandHeap()->PushIterator(m_Engine->GetLabelHeap()->Get(Item.DestLabel.c_str()));
            }
        } else if (Item.IsOnCursor && Input->IsPushButton()) {
            Sound->PlaySE(Item.OnClickSE.c_str());
            Input->SetWait(1);
            Item.IsHold = true;
        }

        // Later tests override earlier ones: normal, then on cursor, then on hold while the input
        // is held over the button.
        for (unsigned int Page = 0; Page < 2; ++Page) {
            RECT& Shown = Item.Sprite[Page].SrcRect;
            Shown = Item.SrcRect[Page][Button::Normal];
            if (Item.IsOnCursor) Shown = Item.SrcRect[Page][Button::OnCursor];
            if (Item.IsOnCursor && Input->IsHoldButton()) Shown = Item.SrcRect[Page][Button::OnHold];
        }
    }
}

void TaskManager::RunUpdatePattern() {
    // A pattern registered under 0 replaces the built-in one.
    if (RunRegisteredPattern(Registries().PUpdateMap, m_UpdateData.Type, m_Engine)) return;
    if (m_UpdateData.Type != 0)
        RuntimeError(Owner(), "不正な更新パターンです！（m_UpdateData.Type=%d）", m_UpdateData.Type);
    BuiltInUpdatePattern(m_Engine);
}

// An effect number must be registered for all three steps; 0 is no effect.
void TaskManager::RunEffectBeforeDraw() {
    // Type 0 runs nothing; any other number must be in this step's map or an error is raised.
    if (m_EffectData.Type == 0 || RunRegisteredPattern(Registries().PEffect1Map, m_EffectData.Type, m_Engine)) return;
    RuntimeError(Owner(), "不正な効果パターンです！（各種描画前）（m_EffectData.Type=%d）", m_EffectData.Type);
}

void TaskManager::RunEffectBeforeTextWindow() {
    if (m_EffectData.Type == 0 || RunRegisteredPattern(Registries().PEffect2Map, m_EffectData.Type, m_Engine)) return;
    RuntimeError(Owner(), "不正な効果パターンです！（各種描画後（テキストウインドウ描画前））（m_EffectData.Type=%d）",
                 m_EffectData.Type);
}

void TaskManager::RunEffectAfterTextWindow() {
    if (m_EffectData.Type == 0 || RunRegisteredPattern(Registries().PEffect3Map, m_EffectData.Type, m_Engine)) return;
    RuntimeError(Owner(), "不正な効果パターンです！（各種描画後（テキストウインドウ描画後））（m_EffectData.Type=%d）",
                 m_EffectData.Type);
}

// ---- Helpers --------------------------------------------------------------

HWND TaskManager::Owner() const { return m_Engine ? m_Engine->GetWindowHandle() : nullptr; }

// Needs m_Engine set; the draw manager does the actual loading.
void TaskManager::LoadGraphic(const char* FileName) const { m_Engine->GetDrawManager()->LoadGraphic(FileName); }

// Null names are looked up as "".
Sprite& TaskManager::FindSprite(const char* SpriteName) {
    SpriteName = OrEmpty(SpriteName);
    const auto Found = m_Sprites.find(SpriteName);
    if (Found == m_Sprites.end()) RuntimeError(Owner(), "%sは存在しないスプライトです！", SpriteName);
    return Found->second;
}

Button& TaskManager::FindButton(const char* ButtonName) {
    ButtonName = OrEmpty(ButtonName);
    const auto Found = m_Buttons.find(ButtonName);
    if (Found == m_Buttons.end()) RuntimeError(Owner(), "%sは存在しないボタンです！", ButtonName);
    return Found->second;
}

// Guards methods that change what BRCS records; the next one does the same for BVCS.
void TaskManager::ForbidInBRCS() const {
    if (m_IsBRCS) RuntimeError(Owner(), "排他制御中です！（BRCS）");
}

void TaskManager::ForbidInBVCS() const {
    if (m_IsBVCS) RuntimeError(Owner(), "排他制御中です！（BVCS）");
}

// Name may be null; it is printed as "".
void TaskManager::CheckSrcRect(const RECT& Rect, const char* Format, const char* Name) const {
    if (!IsValidSrcRect(Rect))
        RuntimeError(Owner(), Format, OrEmpty(Name), Rect.left, Rect.top, Rect.right, Rect.bottom);
}

// Degree is not checked; any angle is accepted.
void TaskManager::CheckScaling(float ScalingX, float ScalingY, const char* Name) const {
    Name = OrEmpty(Name);
    // Written as "not above 0" so that a value that is not a number fails too.
    if (!(ScalingX > 0.0f))
        RuntimeError(Owner(), "拡大倍率（X方向）が0または負数です！\n（%s.ScalingX = %f）", Name, ScalingX);
    if (!(ScalingY > 0.0f))
        RuntimeError(Owner(), "拡大倍率（Y方向）が0または負数です！\n（%s.ScalingY = %f）", Name, ScalingY);
}

// Both bounds are inclusive: with the defaults, Z = 32000 passes and 32001 fails; X and Y are
// unbounded.
void TaskManager::SetPosition(DrawTask& Back, int X, int Y, int Z, unsigned char A) const {
    if (Z < m_ZMin || Z > m_ZMax) RuntimeError(Owner(), "範囲外が指定されています！（Z = %d）", Z);
    Back.X = X;
    Back.Y = Y;
    Back.Z = Z;
    Back.A = A;
}

void TaskManager::Move(DrawTask& Back, int dX, int dY, int dZ, int dA) const {
    // Sums in 64 bits: a large step must fail the test, not wrap past it.
    const int64_t Z = int64_t(Back.Z) + dZ;
    // E.g. Z = 31990 with dZ = 20 gives 32010, above the default 32000, and fails.
    if (Z < m_ZMin || Z > m_ZMax) RuntimeError(Owner(), "範囲外が指定されています！（Z = %d + %d）", Back.Z, dZ);
    const int64_t A = int64_t(Back.A) + dA;
    // E.g. A = 250 with dA = 10 gives 260 and fails; alpha must stay within 0 to 255.
    if (A < 0 || A > 255) RuntimeError(Owner(), "透過度が負数か255を超えています！（A = %d + %d）", int(Back.A), dA);
    // Positions have no bounds; they wrap rather than overflow.
    Back.X = int32_t(uint32_t(Back.X) + uint32_t(dX));
    Back.Y = int32_t(uint32_t(Back.Y) + uint32_t(dY));
    Back.Z = int32_t(Z);
    Back.A = uint8_t(A);
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
