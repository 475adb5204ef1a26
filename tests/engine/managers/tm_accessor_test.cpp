// The task-manager accessor: the filtered push of the draw-task list, the
// addresses it hands out, the page flip and copy, the scratch variables, and
// the checks that stop the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "managers/CompareDrawTask.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/FatalReport.h"
#include "support/RecordingDrawManager.h"
#include "support/ReportRecorder.h"

using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::FakeNovelEngine;
using tovrel_test::FatalBox;
using tovrel_test::PrintBoxesWithOwner;
using tovrel_test::RecordingDrawManager;

namespace {

class Accessor : public testing::Test {
protected:
    // Links the fake engine, the task manager and the recording draw manager both ways, then
    // points the accessor at the engine. A is read before this body runs yet still equals
    // GetTMAccessor() afterwards, as the address test checks, so setting the engine does not
    // replace the accessor object.
    Accessor() {
        Engine.SetTaskManager(&TM);
        Engine.SetDrawManager(&Draw);
        Engine.SetWindowHandle(Window);
        TM.SetNovelEngine(&Engine);
        SetTMAccessor(&Engine);
    }
    // Unset so the accessor does not keep pointing at this fixture's engine once it is destroyed.
    ~Accessor() override { SetTMAccessor(nullptr); }

    // The handle given to the engine; the death test expects it as the owner of the fatal message
    // boxes that have one.
    const HWND Window = reinterpret_cast<HWND>(0x5150);
    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    TaskManager TM;
    ITMAccessor* const A = GetTMAccessor();
};

using AccessorDeathTest = Accessor;

// A task of the given type, shown, with every other field at its default.
DrawTask Shown(uint32_t Type) {
    DrawTask Task;
    Task.Type = Type;
    Task.IsShow = true;
    return Task;
}

}  // namespace

TEST_F(Accessor, PushTaskListAppendsOnlyWhatWouldShowAndRawAppendsAll) {
    nsTovrelLib::TextTokenSection OneLine;
    // A section with one empty line is enough to count as text to draw.
    ASSERT_TRUE(OneLine.push_back(nsTovrelLib::TextTokenLine(), 800, 600));

    struct Case {
        const char* What;
        std::function<void(DrawTask&)> Make;
        bool Appended;
    };
    // Pictures need a file name, showing and alpha above 0; text needs a line; rectangles go in
    // unless left exceeds right or top exceeds bottom, so off-screen and zero-size ones are kept;
    // a task of no type never is.
    const std::vector<Case> Cases = {
        {"picture", [](DrawTask& T) { T = Shown(TYPE_GRAPHIC), T.FileName = "a.png"; }, true},
        {"picture without a name", [](DrawTask& T) { T = Shown(TYPE_GRAPHIC); }, false},
        {"hidden picture", [](DrawTask& T) { T = Shown(TYPE_GRAPHIC), T.FileName = "a.png", T.IsShow = false; }, false},
        {"transparent picture", [](DrawTask& T) { T = Shown(TYPE_GRAPHIC), T.FileName = "a.png", T.A = 0; }, false},
        {"faint picture", [](DrawTask& T) { T = Shown(TYPE_GRAPHIC), T.FileName = "a.png", T.A = 1; }, true},
        {"text", [&](DrawTask& T) { T = Shown(TYPE_TEXT), T.Text = OneLine; }, true},
        {"empty text", [](DrawTask& T) { T = Shown(TYPE_TEXT); }, false},
        {"rectangle off the picture",
         [](DrawTask& T) {
             // The comma operator chains the assignments, so Shown's result is then changed field
             // by field.
             T = Shown(TYPE_RECT), T.RectPos = {-5, -5, -1, -1};
         },
         true},
        {"empty rectangle", [](DrawTask& T) { T = Shown(TYPE_RECT); }, true},
        {"rectangle right of its left",
         [](DrawTask& T) {
             T = Shown(TYPE_RECT), T.RectPos = {10, 0, 5, 5};
         },
         false},
        {"rectangle above its top",
         [](DrawTask& T) {
             T = Shown(TYPE_RECT), T.RectPos = {0, 10, 5, 5};
         },
         false},
        {"hidden rectangle", [](DrawTask& T) { T = Shown(TYPE_RECT), T.IsShow = false; }, false},
        {"task of no kind", [](DrawTask& T) { T = Shown(TYPE_NONE), T.FileName = "a.png"; }, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        DrawTask Task;
        C.Make(Task);
        // nArg[3] is set after Make in every case, a field none of the rules looks at, so the
        // check after the filtered push shows the list took the whole task.
        Task.nArg[3] = 7;
        A->ClearTaskList();
        A->PushTaskList(Task);
        ASSERT_EQ(TM.m_TaskList.size(), C.Appended ? 1u : 0u);
        if (C.Appended) EXPECT_EQ(TM.m_TaskList[0].nArg[3], 7);  // a whole copy
        // PushTaskListRaw appends whatever it is given, including each task the filter refused.
        A->PushTaskListRaw(Task);
        ASSERT_EQ(TM.m_TaskList.size(), C.Appended ? 2u : 1u);
        EXPECT_TRUE(TM.m_TaskList.back() == Task);
    }
}

// Lists with many equal keys, sorted and not: the sort is the stable one,
// each task keeps its whole contents and its texts their buffers, and the
// list's addresses stay where they were.
TEST_F(Accessor, SortTaskListOrdersStablyAndMovesEachTaskWhole) {
    uint32_t Seed = 7;
    // A fixed-seed linear congruential generator gives the same lists on each run; Z over five
    // values, ZZ over three and A over two leave many equal keys.
    auto Next = [&Seed](uint32_t Range) {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) % Range;
    };
    for (const int Count : {0, 1, 2, 7, 40, 200}) {
        for (const bool Presorted : {false, true}) {
            SCOPED_TRACE(std::to_string(Count) + (Presorted ? " presorted" : ""));
            A->ClearTaskList();
            for (int i = 0; i < Count; ++i) {
                DrawTask Task = Shown(TYPE_GRAPHIC);
                Task.Z = int32_t(Next(5)) - 2;
                Task.ZZ = Next(3);
                Task.A = uint8_t(Next(2) ? 255 : 128);
                // nArg[0] holds the push index, which identifies each task after sorting and
                // indexes Buffers.
                Task.nArg[0] = i;
                Task.FileName = ("p" + std::to_string(i) + ".png").c_str();
                A->PushTaskListRaw(Task);
            }
            if (Presorted) std::stable_sort(TM.m_TaskList.begin(), TM.m_TaskList.end(), CompareDrawTask);
            std::vector<DrawTask> Expected = TM.m_TaskList;
            // The expected order comes from std::stable_sort with the same comparison, so tasks
            // with equal keys must keep their pushed order.
            std::stable_sort(Expected.begin(), Expected.end(), CompareDrawTask);
            // The sort must work within the list's storage: the data pointer and each FileName's
            // buffer are checked unchanged afterwards.
            const DrawTask* const Addresses = TM.m_TaskList.data();
            std::vector<const char*> Buffers(static_cast<size_t>(Count));
            for (const DrawTask& Task : TM.m_TaskList) Buffers[size_t(Task.nArg[0])] = Task.FileName.c_str();

            A->SortTaskList();
            ASSERT_EQ(TM.m_TaskList.size(), size_t(Count));
            EXPECT_EQ(TM.m_TaskList.data(), Addresses);
            for (int i = 0; i < Count; ++i) {
                const DrawTask& Task = TM.m_TaskList[size_t(i)];
                ASSERT_EQ(Task.nArg[0], Expected[size_t(i)].nArg[0]) << i;
                EXPECT_TRUE(Task == Expected[size_t(i)]);
                EXPECT_EQ(Task.FileName.c_str(), Buffers[size_t(Task.nArg[0])]);
            }
        }
    }
}

TEST_F(Accessor, HandsOutAddressesIntoTheTaskManager) {
    EXPECT_EQ(GetTMAccessor(), A);

    DrawTask* Tasks[4] = {nullptr, nullptr, nullptr, nullptr};
    unsigned int Count = 99;
    // With an empty list the count is set to 0 and the array is left untouched.
    A->GetTaskList(&Count, Tasks);
    EXPECT_EQ(Count, 0u);
    EXPECT_EQ(Tasks[0], nullptr);

    for (int X : {1, 2, 3}) {
        DrawTask Task;
        Task.X = X;
        A->PushTaskListRaw(Task);
    }
    A->GetTaskList(&Count, Tasks);
    ASSERT_EQ(Count, 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(Tasks[i], &TM.m_TaskList[i]);
    EXPECT_EQ(Tasks[3], nullptr);

    // Sprites and buttons come back in name order, not the order added: b, c, a return as a, b, c.
    for (const char* Name : {"b", "c", "a"}) TM.AddSprite(Name);
    TM.LeaveBRCS();
    for (const char* Name : {"z", "y"}) TM.AddButton(Name);

    // A null array returns only the count, so a caller can size its array first.
    A->GetSprites(&Count, nullptr);  // the number alone, to size an array
    ASSERT_EQ(Count, 3u);
    std::vector<Sprite*> Sprites(Count);
    A->GetSprites(&Count, Sprites.data());
    EXPECT_EQ(Sprites, (std::vector<Sprite*>{&TM.m_Sprites["a"], &TM.m_Sprites["b"], &TM.m_Sprites["c"]}));
    Button* Buttons[2] = {};
    A->GetButtons(&Count, Buttons);
    ASSERT_EQ(Count, 2u);
    EXPECT_EQ(Buttons[0], &TM.m_Buttons["y"]);
    EXPECT_EQ(Buttons[1], &TM.m_Buttons["z"]);

    // Each getter returns the address of the task manager's own member or element, not a copy.
    EXPECT_EQ(A->GetSprite("b"), &TM.m_Sprites["b"]);
    EXPECT_EQ(A->GetButton("z"), &TM.m_Buttons["z"]);
    EXPECT_EQ(A->GetBG(), &TM.m_BG);
    EXPECT_EQ(A->GetLCh(), &TM.m_LCh);
    EXPECT_EQ(A->GetCCh(), &TM.m_CCh);
    EXPECT_EQ(A->GetRCh(), &TM.m_RCh);
    EXPECT_EQ(A->GetUpdateData(), &TM.m_UpdateData);
    EXPECT_EQ(A->GetEffectData(), &TM.m_EffectData);
    EXPECT_EQ(A->GetUpdateI(3), &TM.UpdateI[3]);
    EXPECT_EQ(A->GetEffectD(0), &TM.EffectD[0]);
}

TEST_F(Accessor, SyncBackPageCopiesTheFrontPageAndFlipPageTurnsIt) {
    TM.LeaveBRCS();
    TM.AddSprite("s");
    TM.AddButton("b");
    DrawTask BG = Shown(TYPE_GRAPHIC);
    BG.FileName = "bg.png";
    BG.SrcRect = {0, 0, 800, 600};
    // Written to page 1, then shown.
    TM.SetBG(BG);
    TM.SetSpriteGraphic("s", "s.png", 1, 0, 0, 8, 8, 2.0f, 2.0f, 45.0f);
    TM.SetButtonGraphic("b", "b.png", 0, 0, 0, 10, 10, 0, 10, 10, 20, 0, 20, 10, 30, 0, 30, 10, 40, 1, 1, 0);
    TM.SetButtonClickRect("b", -1, -2, 3, 4);
    TM.SetButtonEnable("b", true);
    TM.SetChPriority(4);
    // The page starts at 0; after one flip the setters' page 1 is the front, so the two background
    // pages differ.
    EXPECT_EQ(A->GetPage(), 0u);
    A->FlipPage();
    ASSERT_EQ(A->GetPage(), 1u);
    ASSERT_FALSE(TM.m_BG[0] == TM.m_BG[1]);

    // SyncBackPage copies the front page into the other: background, sprite, button sprites and
    // per-state source rectangles, and the character priority.
    A->SyncBackPage();
    EXPECT_TRUE(TM.m_BG[0] == TM.m_BG[1]);
    EXPECT_TRUE(TM.m_Sprites["s"][0] == TM.m_Sprites["s"][1]);
    const Button& B = TM.m_Buttons["b"];
    EXPECT_TRUE(B.Sprite[0] == B.Sprite[1]);
    for (int State = 0; State < 4; ++State) {
        EXPECT_EQ(B.SrcRect[0][State].top, B.SrcRect[1][State].top);
        // The bottoms 10, 20, 30 and 40 are those passed to SetButtonGraphic for the four states.
        EXPECT_EQ(B.SrcRect[0][State].bottom, 10 * (State + 1));
    }
    EXPECT_EQ(TM.m_ChPriority[0], 4u);
    // What belongs to no page stays.
    EXPECT_TRUE(B.IsEnable);
    EXPECT_EQ(B.ClickRect.left, -1);
    EXPECT_EQ(B.ClickRect.bottom, 4);

    A->FlipPage();
    // Flipping alternates between 0 and 1, so two flips come back to page 1.
    A->FlipPage();
    EXPECT_EQ(A->GetPage(), 1u);
}

TEST_F(Accessor, ClearTempVarsClearsUpdateAndEffectScratchTogether) {
    for (int i = 0; i < 4; ++i) {
        *A->GetUpdateI(i) = *A->GetEffectI(i) = -1;
        *A->GetUpdateBy(i) = *A->GetEffectBy(i) = 9;
        *A->GetUpdateS(i) = "u";
        *A->GetEffectS(i) = "e";
        *A->GetUpdateDw(i) = *A->GetEffectDw(i) = 7;
        *A->GetUpdateD(i) = *A->GetEffectD(i) = 0.5;
        *A->GetUpdateC(i) = *A->GetEffectC(i) = 0xFFFFFF;
    }
    A->ClearTempVars();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // OR-ing the integers gives 0 only when each is 0; both doubles were 0.5, so their sum is
        // 0 only if both were cleared.
        EXPECT_EQ(TM.UpdateI[i] | TM.EffectI[i] | TM.UpdateBy[i] | TM.EffectBy[i], 0);
        EXPECT_EQ(TM.UpdateDw[i] | TM.EffectDw[i] | TM.UpdateC[i] | TM.EffectC[i], 0u);
        EXPECT_EQ(TM.UpdateD[i] + TM.EffectD[i], 0.0);
        EXPECT_TRUE(TM.UpdateS[i] == "" && TM.EffectS[i] == "");
    }
}

TEST_F(AccessorDeathTest, ChecksStopTheProgramNamingTheOperation) {
    // The task is neither shown nor visible, so the stop here comes from its Type alone, not from
    // the show filter.
    DrawTask PluginKind;  // hidden and transparent: the kind alone decides
    PluginKind.Type = 10;
    PluginKind.A = 0;
    FakeNovelEngine WithoutTaskManager;

    struct Case {
        std::function<void()> Call;
        HWND Owner;
        const char* Text;
    };
    // Indexes outside 0 to 3, a missing name, no engine and an engine without a task manager each
    // stop the program; PushTaskList and the two engine cases expect a box with no owner.
    const std::vector<Case> Cases = {
        {[&] { A->GetSprite("ghost"); }, Window, "TMAccessor::GetSprite(const char* SpriteName)"},
        {[&] { A->GetButton("ghost"); }, Window, "TMAccessor::GetButton(const char* ButtonName)"},
        {[&] { A->PushTaskList(PluginKind); }, nullptr, "TMAccessor::PushTaskList(const DrawTask& PushTask)"},
        {[&] { A->GetUpdateI(4); }, Window, "TMAccessor::GetUpdateI(int Index)"},
        {[&] { A->GetEffectC(-1); }, Window, "TMAccessor::GetEffectC(int Index)"},
        {[&] { A->GetUpdateS(1 << 30); }, Window, "TMAccessor::GetUpdateS(int Index)"},
        {[&] { SetTMAccessor(nullptr), A->ClearTaskList(); }, nullptr, "TMAccessor::ClearTaskList()"},
        {[&] { SetTMAccessor(&WithoutTaskManager), A->GetPage(); }, nullptr, "TMAccessor::GetPage()"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        // EXPECT_EXIT runs the call in a child process, with PrintBoxesWithOwner called there
        // first; the child must exit with EXIT_FAILURE and output matching FatalBox for the case's
        // owner and text.
        EXPECT_EXIT((PrintBoxesWithOwner(), C.Call()), testing::ExitedWithCode(EXIT_FAILURE),
                    FatalBox(C.Owner, C.Text));
    }
}
