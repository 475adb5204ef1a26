/*
 * Implements the plug-in accessor as one global object whose only state is an engine pointer. Each
 * operation first looks up that engine's task manager and ends the program with the operation's
 * name when there is none. It then reads or rewrites the task manager's fields directly: the
 * draw-task list, both pages of each picture, the page index, the pattern records and the scratch
 * arrays. SetTMAccessor must be called with an engine before any other operation. A later push or
 * clear can invalidate the task addresses handed out, and a sort changes which task sits at a
 * given address.
 */
#include "TMAccessor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/INovelEngine.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"
#include "managers/CompareDrawTask.h"
#include "managers/EngineParts.h"
#include "managers/IDrawManager.h"
#include "managers/IsValidRect.h"
#include "managers/TaskManager.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// constinit forces constant initialisation, so the object exists before any dynamic initialiser or
// plug-in can call GetTMAccessor.
constinit TMAccessor g_TMAccessor;

namespace {

// Layout results are truncated toward zero; what lies beyond int32 (a huge
// scale, a margin wider than the screen) stops at its edge instead of
// wrapping, and a value that is not a number counts as 0.
int32_t ToInt32(float Value) {
    // NaN is the only value that compares unequal to itself.
    if (Value != Value) return 0;
    // 2^31 is the first float past int32's maximum. 2147483647 has no exact float, and the literal
    // is that bound.
    if (Value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    // -2^31 itself is exact and casts to the minimum, so only values below it are caught here.
    if (Value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(Value);
}

// Used for the unsigned margin, which may exceed int32. A margin of 3000000000 gives 2147483647.
int32_t ToInt32(int64_t Value) {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The edges are widened to 64 bits before subtracting, so left -2^31 and right 2^31-1 give a width
// of 4294967295 instead of overflowing.
float WidthOf(const DrawTask& Task) { return float(int64_t(Task.SrcRect.right) - Task.SrcRect.left); }
float HeightOf(const DrawTask& Task) { return float(int64_t(Task.SrcRect.bottom) - Task.SrcRect.top); }

// Writes the number of items, then their addresses in map order; a null
// array asks for the number alone.
template <typename Map>
void Addresses(Map& Items, unsigned int* Count, typename Map::mapped_type** Out) {
    *Count = static_cast<unsigned int>(Items.size());
    // The caller's array must have room for Count entries; its length is not checked here.
    if (!Out) return;
    // The map's iteration order is what the interface calls name order.
    for (auto& [Name, Item] : Items) *Out++ = &Item;
}

}  // namespace

// Checks the engine pointer and whether that engine has a task manager. The error carries no
// window, because there may be no engine to ask for one.
TaskManager& TMAccessor::Manager(const char* Operation) const {
    TaskManager* Manager = m_Engine ? EngineParts(*m_Engine).FindTasks() : nullptr;
    if (!Manager) RuntimeError(nullptr, "%s", Operation);
    return *Manager;
}

template <typename T>
T* TMAccessor::Scratch(T (&Array)[4], int Index, const char* Operation) const {
    // Reports against the engine's window. Every caller evaluates Manager first, so an engine is
    // known to exist.
    if (Index < 0 || Index > 3) RuntimeError(m_Engine->GetWindowHandle(), "%s", Operation);
    return &Array[Index];
}

// ---- The draw-task list ---------------------------------------------------

void TMAccessor::ClearTaskList() { Manager("TMAccessor::ClearTaskList()").m_TaskList.clear(); }

void TMAccessor::SortTaskList() {
    std::vector<DrawTask>& List = Manager("TMAccessor::SortTaskList()").m_TaskList;
    // The order is found on indices, and then each task is moved once, along
    // the cycles of that order: a task is hundreds of bytes of strings and
    // text, which a sort of the tasks themselves would move at every step.
    std::vector<uint32_t> Order(List.size());
    std::iota(Order.begin(), Order.end(), 0u);
    // stable_sort keeps tasks that compare equal in the order they were pushed.
    std::stable_sort(Order.begin(), Order.end(),
                     [&List](uint32_t a, uint32_t b) { return CompareDrawTask(List[a], List[b]); });
    // Order[i] is the task that belongs at i; a place is marked done by
    // pointing at itself.
    for (uint32_t Start = 0; Start < Order.size(); ++Start) {
        // This place is already right, or it was filled while following an earlier cycle.
        if (Order[Start] == Start) continue;
        DrawTask Held(std::move(List[Start]));
        uint32_t At = Start;
        // With Order {2,0,1}, start 0 holds task 0. Place 0 takes task 2, place 2 takes task 1,
        // and then From is 0, so the held task goes to place 1.
        for (uint32_t From = Order[At]; From != Start; From = Order[At]) {
            List[At] = std::move(List[From]);
            Order[At] = At;
            At = From;
        }
        // Closes the cycle: the task first taken from Start belongs at the last place visited.
        List[At] = std::move(Held);
        Order[At] = At;
    }
}

void TMAccessor::SyncBackPage() {
    TaskManager& TM = Manager("TMAccessor::SyncBackPage()");
    const unsigned int Front = TM.m_Page;
    // Pages are 0 and 1, so this is the other page.
    const unsigned int Back = 1 - Front;
    for (Sprite* Picture : {&TM.m_BG, &TM.m_LCh, &TM.m_CCh, &TM.m_RCh}) (*Picture)[Back] = (*Picture)[Front];
    for (auto& [Name, Item] : TM.m_Sprites) Item[Back] = Item[Front];
    for (auto& [Name, Item] : TM.m_Buttons) {
        Item.Sprite[Back] = Item.Sprite[Front];
        // A button keeps a source rectangle for each of its four states on each page, and they are
        // copied along with its sprite.
        for (int State = 0; State < 4; ++State) Item.SrcRect[Back][State] = Item.SrcRect[Front][State];
    }
    // The character priority is kept per page, so it travels with the pictures.
    TM.m_ChPriority[Back] = TM.m_ChPriority[Front];
}

void TMAccessor::PushTaskList(const DrawTask& PushTask) {
    static const char* const kOperation = "TMAccessor::PushTaskList(const DrawTask& PushTask)";
    TaskManager& TM = Manager(kOperation);
    // For the three built-in kinds, a task with A of 0 or a hidden task is never listed.
    const bool Visible = PushTask.A != 0 && PushTask.IsShow;
    switch (PushTask.Type) {
        // A task of kind none is dropped whatever its flags.
        case TYPE_NONE: return;
        case TYPE_RECT:
            // A zero-width or zero-height rectangle still passes.
            if (Visible && IsValidRect(PushTask.RectPos)) TM.m_TaskList.push_back(PushTask);
            return;
        case TYPE_TEXT:
            if (Visible && !PushTask.Text.empty()) TM.m_TaskList.push_back(PushTask);
            return;
        case TYPE_GRAPHIC:
            if (Visible && PushTask.FileName.size() != 0) TM.m_TaskList.push_back(PushTask);
            return;
        default: {
            // Any other kind skips the visibility test above, so the hook receives hidden tasks
            // and tasks with A of 0 too.
            const auto& Hooks = Registries().PAddDrawTaskFuncMap;
            const auto Found = Hooks.find(PushTask.Type);
            // An unregistered kind ends the program without a window handle.
            if (Found == Hooks.end()) RuntimeError(nullptr, "%s", kOperation);
            const DrawTaskHookFunc Hook = Found->second;
            Hook(m_Engine, PushTask);
            return;
        }
    }
}

void TMAccessor::PushTaskListRaw(const DrawTask& PushTask) {
    // Skips every check and hook, so even a task of kind none or a hidden task is listed.
    Manager("TMAccessor::PushTaskListRaw(const DrawTask& PushTask)").m_TaskList.push_back(PushTask);
}

void TMAccessor::GetTaskList(unsigned int* Count, DrawTask** Tasks) {
    std::vector<DrawTask>& List = Manager("TMAccessor::GetTaskList(unsigned int* Count, DrawTask** Tasks)").m_TaskList;
    *Count = static_cast<unsigned int>(List.size());
    // A null array asks for the count alone; a non-null one must have room for Count addresses.
    if (!Tasks) return;
    for (DrawTask& Task : List) *Tasks++ = &Task;
}

// ---- Pictures -------------------------------------------------------------

Sprite* TMAccessor::GetBG() { return &Manager("TMAccessor::GetBG()").m_BG; }
Sprite* TMAccessor::GetLCh() { return &Manager("TMAccessor::GetLCh()").m_LCh; }
Sprite* TMAccessor::GetCCh() { return &Manager("TMAccessor::GetCCh()").m_CCh; }
Sprite* TMAccessor::GetRCh() { return &Manager("TMAccessor::GetRCh()").m_RCh; }

void TMAccessor::GetSprites(unsigned int* Count, Sprite** Sprites) {
    Addresses(Manager("TMAccessor::GetSprites(unsigned int* Count, Sprite** Sprites)").m_Sprites, Count, Sprites);
}

Sprite* TMAccessor::GetSprite(const char* SpriteName) {
    static const char* const kOperation = "TMAccessor::GetSprite(const char* SpriteName)";
    auto& Sprites = Manager(kOperation).m_Sprites;
    const auto Found = Sprites.find(SpriteName ? SpriteName : "");  // a null name is the empty one
    // Reports against the engine's window, since Manager has already made sure an engine exists.
    if (Found == Sprites.end()) RuntimeError(m_Engine->GetWindowHandle(), "%s", kOperation);
    return &Found->second;
}

void TMAccessor::GetButtons(unsigned int* Count, Button** Buttons) {
    Addresses(Manager("TMAccessor::GetButtons(unsigned int* Count, Button** Buttons)").m_Buttons, Count, Buttons);
}

Button* TMAccessor::GetButton(const char* ButtonName) {
    static const char* const kOperation = "TMAccessor::GetButton(const char* ButtonName)";
    auto& Buttons = Manager(kOperation).m_Buttons;
    const auto Found = Buttons.find(ButtonName ? ButtonName : "");  // a null name is the empty one
    if (Found == Buttons.end()) RuntimeError(m_Engine->GetWindowHandle(), "%s", kOperation);
    return &Found->second;
}

// ---- Layout and pages -----------------------------------------------------

void TMAccessor::LayoutCharacters() {
    TaskManager& TM = Manager("TMAccessor::LayoutCharacters()");
    // Screen size comes from the draw manager, for example 800 by 600 with the silent back-end.
    const nsDrawManager::IDrawManager* Draw = m_Engine->GetDrawManager();
    const int ScreenWidth = Draw->GetScreenWidth();
    const float W = float(ScreenWidth);
    const float H = float(Draw->GetScreenHeight());
    // Both pages stack by the front page's priority.
    const uint32_t Priority = TM.m_ChPriority[TM.m_Page];

    for (unsigned int Page = 0; Page < 2; ++Page) {
        DrawTask& L = TM.m_LCh[Page];
        DrawTask& C = TM.m_CCh[Page];
        DrawTask& R = TM.m_RCh[Page];

        L.X = ToInt32(int64_t(TM.m_ChMargin));
        // With H 600, a source height of 400 and ScalingY 1.5, Y = 600 - 600 = 0, so the
        // character's bottom edge sits on the screen's bottom.
        L.Y = ToInt32(H - HeightOf(L) * L.ScalingY);
        // With W 800, a width of 300 and scale 1, X = 250, which centres the character.
        C.X = ToInt32((W - WidthOf(C) * C.ScalingX) / 2.0f);
        C.Y = ToInt32(H - HeightOf(C) * C.ScalingY);
        // Signed, so that a margin wider than the screen puts the character
        // off the left edge instead of far off the right one.
        R.X = ToInt32(float(int64_t(ScreenWidth) - int64_t(TM.m_ChMargin)) - WidthOf(R) * R.ScalingX);
        R.Y = ToInt32(H - HeightOf(R) * R.ScalingY);
        // Only the background's depth is set; its position is left alone.
        TM.m_BG[Page].Z = TM.m_BGZ;

        // From the lowest (m_ChZ1) to the top (m_ChZ3).
        DrawTask* Order[3] = {};
        // Each case is one of the six orders of left, centre and right, listed from the lowest
        // depth up.
        switch (Priority) {
            case 0: Order[0] = &L, Order[1] = &C, Order[2] = &R; break;
            case 1: Order[0] = &L, Order[1] = &R, Order[2] = &C; break;
            case 2: Order[0] = &C, Order[1] = &L, Order[2] = &R; break;
            case 3: Order[0] = &C, Order[1] = &R, Order[2] = &L; break;
            case 4: Order[0] = &R, Order[1] = &C, Order[2] = &L; break;
            case 5: Order[0] = &R, Order[1] = &L, Order[2] = &C; break;
            // continue skips the depth assignment for this page. Both pages read the same
            // priority, so both are skipped alike.
            default: continue;  // no such order: the depths stay
        }
        Order[0]->Z = TM.m_ChZ1;
        Order[1]->Z = TM.m_ChZ2;
        Order[2]->Z = TM.m_ChZ3;
    }
}

void TMAccessor::FlipPage() {
    TaskManager& TM = Manager("TMAccessor::FlipPage()");
    // Flipping twice returns to the starting page.
    TM.m_Page = 1 - TM.m_Page;
}

unsigned int TMAccessor::GetPage() { return Manager("TMAccessor::GetPage()").m_Page; }

// ---- Pattern records and scratch ------------------------------------------

EffectData* TMAccessor::GetEffectData() { return &Manager("TMAccessor::GetEffectData()").m_EffectData; }
UpdateData* TMAccessor::GetUpdateData() { return &Manager("TMAccessor::GetUpdateData()").m_UpdateData; }

// Delegates to the task manager's own clearing of the scratch variables.
void TMAccessor::ClearTempVars() { Manager("TMAccessor::ClearTempVars()").ClearTempVars(); }

// Each getter reads the field named after the method, so GetUpdateI reads the UpdateI array. The
// operation's name is built from the same token by literal concatenation.
#define TOVREL_SCRATCH_GETTER(Type, Name)                                            \
    Type* TMAccessor::Get##Name(int Index) {                                         \
        static const char* const kOperation = "TMAccessor::Get" #Name "(int Index)"; \
        return Scratch(Manager(kOperation).Name, Index, kOperation);                 \
    }

TOVREL_SCRATCH_GETTER(int, UpdateI)
TOVREL_SCRATCH_GETTER(unsigned char, UpdateBy)
TOVREL_SCRATCH_GETTER(mystr, UpdateS)
TOVREL_SCRATCH_GETTER(uint32_t, UpdateDw)
TOVREL_SCRATCH_GETTER(double, UpdateD)
TOVREL_SCRATCH_GETTER(COLORREF, UpdateC)
TOVREL_SCRATCH_GETTER(int, EffectI)
TOVREL_SCRATCH_GETTER(unsigned char, EffectBy)
TOVREL_SCRATCH_GETTER(mystr, EffectS)
TOVREL_SCRATCH_GETTER(uint32_t, EffectDw)
TOVREL_SCRATCH_GETTER(double, EffectD)
TOVREL_SCRATCH_GETTER(COLORREF, EffectC)

#undef TOVREL_SCRATCH_GETTER

}  // namespace nsTaskManager
}  // namespace nsTovrelLib

using nsTovrelLib::nsTaskManager::g_TMAccessor;

extern "C" {

// The global's address is valid before SetTMAccessor, but its operations fail until an engine is
// set.
nsTovrelLib::nsTaskManager::ITMAccessor* GetTMAccessor() { return &g_TMAccessor; }

// Only replaces the pointer. Each later operation then works on this engine's task manager, and a
// null engine makes each of them end the program.
void SetTMAccessor(nsTovrelLib::INovelEngine* Engine) { g_TMAccessor.m_Engine = Engine; }

}  // extern "C"
