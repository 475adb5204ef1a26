/*
 * Tests the task manager, which holds the engine's draw state: Z bounds, a background, three
 * character pictures with a priority, named sprites and buttons, update and effect data, and two
 * exclusive modes, BRCS and BVCS, over button enable and show states. Most of this state sits in
 * two-slot arrays, and setters write the slot that m_Page does not name. The tests use the
 * TaskManagerTest fixture, which provides Tasks, Engine, Picture, AddButtons and Loads (the file
 * names recorded as loaded), and they read members directly. A death test runs every failed check
 * in a child process and matches the message box text, which a replaced answerer prints, before
 * the process exits with EXIT_FAILURE.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "engine/managers/TaskManagerFixture.h"
#include "foundation/TextTokenSection.h"
#include "managers/ITMAccessor.h"
#include "managers/ITaskManager.h"
#include "support/ReportRecorder.h"
#include "support/VirtualSlot.h"
#include "win32/CodePage.h"
#include "win32/MessageBox.h"

using namespace nsTovrelLib;
using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::TaskManagerTest;

namespace {

// Compares each edge on its own, so a failure names the edge that differs rather than the whole
// RECT.
void ExpectRect(const RECT& R, LONG Left, LONG Top, LONG Right, LONG Bottom) {
    EXPECT_EQ(R.left, Left);
    EXPECT_EQ(R.top, Top);
    EXPECT_EQ(R.right, Right);
    EXPECT_EQ(R.bottom, Bottom);
}

// Builds a section of one line holding one token with the given text. It is used both to set
// sprite text and as the expected value that the stored text must compare equal to.
TextTokenSection OneWord(const char* Word) {
    TextToken Token;
    Token.Text = Word;
    TextTokenLine Line;
    Line.push_back(Token, UINT_MAX);
    TextTokenSection Section;
    Section.push_back(Line, UINT_MAX, UINT_MAX);
    return Section;
}

}  // namespace

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::VirtualSlot;

// Checks that each of the 40 operations sits in the virtual slot that matches its place in this
// list, so the declaration order of ITaskManager is fixed. It is built only when
// TOVREL_VIRTUAL_SLOTS is defined.
TEST(TaskManagerInterface, OperationsSitInTheirSlots) {
    using I = ITaskManager;
    const long Slots[] = {
        VirtualSlot(&I::SetZMax),
        VirtualSlot(&I::SetZMin),
        VirtualSlot(&I::SetBGZ),
        VirtualSlot(&I::SetChZ1),
        VirtualSlot(&I::SetChZ2),
        VirtualSlot(&I::SetChZ3),
        VirtualSlot(&I::SetBG),
        VirtualSlot(&I::SetLCh),
        VirtualSlot(&I::SetCCh),
        VirtualSlot(&I::SetRCh),
        VirtualSlot(&I::SetChPriority),
        VirtualSlot(&I::SetChMargin),
        VirtualSlot(&I::AddSprite),
        VirtualSlot(&I::SpriteExists),
        VirtualSlot(&I::SetAllSpritesShow),
        VirtualSlot(&I::SetSpriteShow),
        VirtualSlot(&I::SetSpriteDrawTask),
        VirtualSlot(&I::SetSpritePosition),
        VirtualSlot(&I::MoveSprite),
        VirtualSlot(&I::SetSpriteGraphic),
        VirtualSlot(&I::SetSpriteText),
        VirtualSlot(&I::AddButton),
        VirtualSlot(&I::ButtonExists),
        VirtualSlot(&I::SetAllButtonsShow),
        VirtualSlot(&I::SetButtonShow),
        VirtualSlot(&I::SetAllButtonsEnable),
        VirtualSlot(&I::SetButtonEnable),
        VirtualSlot(&I::SetButtonDrawTask),
        VirtualSlot(&I::SetButtonPosition),
        VirtualSlot(&I::MoveButton),
        VirtualSlot(&I::SetButtonGraphic),
        VirtualSlot(&I::SetButtonClickRect),
        VirtualSlot(&I::SetButtonDestLabel),
        VirtualSlot(&I::SetButtonSE),
        VirtualSlot(&I::GetUpdateType),
        VirtualSlot(&I::SetUpdateData),
        VirtualSlot(&I::GetEffectType),
        VirtualSlot(&I::SetEffectData),
        VirtualSlot(&I::IsSEUsed),
        VirtualSlot(&I::IsGraphicUsed),
    };
    // Catches a list that grew or shrank without the loop bound below changing with it.
    static_assert(std::size(Slots) == 40);
    for (long Slot = 0; Slot < 40; ++Slot) EXPECT_EQ(Slots[Slot], Slot);
    // A size of one pointer means the interface carries only its vtable pointer and no data
    // members.
    EXPECT_EQ(sizeof(ITaskManager), sizeof(void*));
}
#endif

TEST_F(TaskManagerTest, InitGivesTheStartingState) {
    // Dirty everything Init touches, then reset.
    Tasks.SetZMax(5);
    Tasks.SetBG(Picture("bg.png"));
    Tasks.AddSprite("s");
    AddButtons({"b"});
    Tasks.SetChPriority(4);
    // m_Page is set directly, since no setter flips pages; Init must bring it back to 0.
    Tasks.m_Page = 1;
    Tasks.UpdateI[3] = 9;
    Tasks.EffectS[0] = "x";
    Tasks.GetTaskList().push_back(Picture("t.png"));
    // BVCS is entered before Init, so Init must clear the flag and both recorded show maps.
    Tasks.EnterBVCS();
    Tasks.Init();

    // Init restores the Z range to ±32000, puts the background at 0 and the character layers at
    // 100, 200 and 300.
    EXPECT_EQ(Tasks.m_ZMax, 32000);
    EXPECT_EQ(Tasks.m_ZMin, -32000);
    EXPECT_EQ(Tasks.m_BGZ, 0);
    EXPECT_EQ(Tasks.m_ChZ1, 100);
    EXPECT_EQ(Tasks.m_ChZ2, 200);
    EXPECT_EQ(Tasks.m_ChZ3, 300);
    EXPECT_TRUE(Tasks.GetTaskList().empty());
    EXPECT_TRUE(Tasks.m_BG[1].FileName == "");
    EXPECT_TRUE(Tasks.m_Sprites.empty());
    EXPECT_TRUE(Tasks.m_Buttons.empty());
    EXPECT_EQ(Tasks.m_ChMargin, 30u);
    EXPECT_EQ(Tasks.m_ChPriority[0], 1u);
    EXPECT_EQ(Tasks.m_ChPriority[1], 1u);
    EXPECT_EQ(Tasks.m_Page, 0u);
    EXPECT_EQ(Tasks.GetUpdateType(), 0);
    EXPECT_EQ(Tasks.GetEffectType(), 0);
    // Because Init leaves BRCS on, later tests call LeaveBRCS before using setters that BRCS
    // refuses.
    EXPECT_TRUE(Tasks.m_IsBRCS);  // the engine starts with input off
    EXPECT_TRUE(Tasks.m_BRCSEnable.empty());
    EXPECT_FALSE(Tasks.m_IsBVCS);
    EXPECT_TRUE(Tasks.m_BVCSShow[0].empty() && Tasks.m_BVCSShow[1].empty());
    EXPECT_EQ(Tasks.UpdateI[3], 0);
    EXPECT_TRUE(Tasks.EffectS[0] == "");
    // The standard pictures have no file name yet.
    EXPECT_TRUE(Tasks.IsGraphicUsed(""));
    // bg.png was set before Init, so a false here shows that Init dropped the background.
    EXPECT_FALSE(Tasks.IsGraphicUsed("bg.png"));
}

// While m_Page is 0, setters write slot [1]; once m_Page is 1, they write slot [0]. The other slot
// keeps its value each time.
TEST_F(TaskManagerTest, SettersWriteTheBackPageOnly) {
    DrawTask Bg = Picture("bg.png", 800, 600);
    Bg.X = 3;
    Bg.nArg[9] = 42;
    Tasks.SetBG(Bg);
    EXPECT_EQ(Tasks.m_BG[1].X, 3);
    EXPECT_EQ(Tasks.m_BG[1].nArg[9], 42);
    // The front slot keeps its empty name, which shows that SetBG copies into one slot only.
    EXPECT_TRUE(Tasks.m_BG[0].FileName == "");
    Tasks.SetChPriority(5);
    EXPECT_EQ(Tasks.m_ChPriority[0], 1u);
    EXPECT_EQ(Tasks.m_ChPriority[1], 5u);
    Tasks.AddSprite("s");
    Tasks.SetSpriteShow("s", true);
    EXPECT_TRUE(Tasks.m_Sprites["s"][1].IsShow);

    // Only m_Page moves here. Slot [1] keeps what was written before, and the new writes go to
    // slot [0].
    Tasks.m_Page = 1;  // as after a page flip
    Tasks.SetLCh(Picture("left.png"));
    Tasks.SetCCh(Picture("centre.png"));
    Tasks.SetRCh(Picture("right.png"));
    Tasks.SetChPriority(0);
    Tasks.SetAllSpritesShow(true);
    EXPECT_TRUE(Tasks.m_LCh[0].FileName == "left.png");
    EXPECT_TRUE(Tasks.m_CCh[0].FileName == "centre.png");
    EXPECT_TRUE(Tasks.m_RCh[0].FileName == "right.png");
    EXPECT_TRUE(Tasks.m_LCh[1].FileName == "");
    EXPECT_EQ(Tasks.m_ChPriority[0], 0u);
    EXPECT_EQ(Tasks.m_ChPriority[1], 5u);
    EXPECT_TRUE(Tasks.m_Sprites["s"][0].IsShow);

    // Only pictures given to SetBG and the character setters are loaded, in call order; priority
    // and show changes load nothing.
    EXPECT_EQ(Loads(), (std::vector<std::string>{"bg.png", "left.png", "centre.png", "right.png"}));
}

TEST_F(TaskManagerTest, SpritePictureKeepsPlaceAndVisibility) {
    Tasks.AddSprite("s");
    EXPECT_TRUE(Tasks.SpriteExists("s"));
    EXPECT_FALSE(Tasks.SpriteExists("S"));  // names are case-sensitive
    // Z 32000 equals the default maximum, so the upper bound itself passes.
    Tasks.SetSpritePosition("s", 5, 6, 32000, 128);
    // The arguments are: blt type 2, source rect {1, 2, 11, 22}, scaling 2 and 0.5, then 90
    // degrees.
    Tasks.SetSpriteGraphic("s", "a.png", 2, 1, 2, 11, 22, 2.0f, 0.5f, 90.0f);
    const DrawTask& Back = Tasks.m_Sprites["s"][1];
    EXPECT_TRUE(Back.FileName == "a.png");
    EXPECT_EQ(Back.Type, TYPE_GRAPHIC);
    EXPECT_EQ(Back.BltType, 2u);
    ExpectRect(Back.SrcRect, 1, 2, 11, 22);
    EXPECT_EQ(Back.ScalingX, 2.0f);
    EXPECT_EQ(Back.ScalingY, 0.5f);
    EXPECT_EQ(Back.Degree, 90.0f);
    // Setting a graphic does not show the sprite; IsShow stays at its default until a show setter
    // runs.
    EXPECT_FALSE(Back.IsShow);  // hidden until shown
    EXPECT_EQ(Back.X, 5);
    EXPECT_EQ(Back.Y, 6);
    EXPECT_EQ(Back.Z, 32000);
    EXPECT_EQ(Back.A, 128);
    // The front slot was never written, so its type is still TYPE_NONE.
    EXPECT_EQ(Tasks.m_Sprites["s"][0].Type, TYPE_NONE);

    // The bounds themselves are allowed, for Z and for A.
    Tasks.SetSpritePosition("s", 0, 0, -32000, 128);
    // MoveSprite adds each step to the back values: X 0+1=1, Y 0-1=-1, Z -32000+32000=0, A
    // 128+127=255, which is the top of the alpha range.
    Tasks.MoveSprite("s", 1, -1, 32000, 127);
    EXPECT_EQ(Back.Z, 0);
    EXPECT_EQ(Back.A, 255);
    // 255 + (-255) = 0, so the lower alpha bound also passes.
    Tasks.MoveSprite("s", 0, 0, 0, -255);
    EXPECT_EQ(Back.A, 0);
    EXPECT_EQ(Back.X, 1);
    EXPECT_EQ(Back.Y, -1);
    // INT_MAX + 1 wraps X to INT_MIN; only Z and A are range-checked.
    Tasks.MoveSprite("s", INT_MAX, 0, 0, 0);  // positions wrap, they are not checked
    EXPECT_EQ(Back.X, INT_MIN);

    // Setting text switches the back task to TYPE_TEXT and stores the section.
    Tasks.SetSpriteText("s", OneWord("hello"));
    EXPECT_EQ(Back.Type, TYPE_TEXT);
    EXPECT_TRUE(Back.Text == OneWord("hello"));

    DrawTask Whole = Picture("other.png");
    // SetSpriteDrawTask replaces the whole back task, so Loads still holds only a.png from the
    // graphic call.
    Tasks.SetSpriteDrawTask("s", Whole);
    EXPECT_TRUE(Back.FileName == "other.png");
    EXPECT_EQ(Loads(), std::vector<std::string>{"a.png"});  // a whole draw task loads nothing
}

TEST_F(TaskManagerTest, ButtonPictureSetsClickRectAndBackPageStates) {
    // The fixture starts inside BRCS, which refuses AddButton and enable changes, so the test
    // leaves it first.
    Tasks.LeaveBRCS();
    Tasks.AddButton("b");
    EXPECT_TRUE(Tasks.ButtonExists("b"));
    EXPECT_FALSE(Tasks.SpriteExists("b"));  // sprites and buttons have names of their own
    Tasks.SetButtonClickRect("b", -5, -5, 50, 50);
    // The arguments are: blt type 1, the Normal rect {10, 20, 110, 70}, OnCursor {0, 0, 1, 1},
    // OnHold {2, 2, 3, 3}, Disable {4, 4, 5, 5}, scaling 1.5 and 1.0, then 0 degrees.
    Tasks.SetButtonGraphic("b", "btn.png", 1, 10, 20, 110, 70, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1.5f, 1.0f, 0.0f);
    Button& B = Tasks.m_Buttons["b"];
    // The click rect is reset to the Normal size at the origin: 110-10=100 wide and 70-20=50 high.
    // The earlier {-5, -5, 50, 50} is lost.
    ExpectRect(B.ClickRect, 0, 0, 100, 50);  // the Normal size, whatever was set before
    ExpectRect(B.SrcRect[1][Button::Normal], 10, 20, 110, 70);
    ExpectRect(B.SrcRect[1][Button::OnCursor], 0, 0, 1, 1);
    ExpectRect(B.SrcRect[1][Button::OnHold], 2, 2, 3, 3);
    ExpectRect(B.SrcRect[1][Button::Disable], 4, 4, 5, 5);
    // The four state rects of the front slot stay all zero.
    for (int State = 0; State < 4; ++State) ExpectRect(B.SrcRect[0][State], 0, 0, 0, 0);
    // The back sprite takes the Normal rect as its own source rect.
    ExpectRect(B.Sprite[1].SrcRect, 10, 20, 110, 70);
    EXPECT_TRUE(B.Sprite[1].FileName == "btn.png");
    EXPECT_EQ(B.Sprite[1].BltType, 1u);
    EXPECT_EQ(B.Sprite[1].ScalingX, 1.5f);
    EXPECT_FALSE(B.Sprite[1].IsShow);
    EXPECT_EQ(Loads(), std::vector<std::string>{"btn.png"});

    // A zero-size rect at negative coordinates passes; only a reversed rect such as {10, 0, 5, 5}
    // fails.
    Tasks.SetButtonClickRect("b", -5, -5, -5, -5);  // anywhere, even off the picture
    ExpectRect(B.ClickRect, -5, -5, -5, -5);

    Tasks.SetButtonSE("b", "cursor.wav", "click.wav");
    EXPECT_TRUE(B.OnCursorSE == "cursor.wav");
    EXPECT_TRUE(B.OnClickSE == "click.wav");
    EXPECT_TRUE(Tasks.IsSEUsed("cursor.wav"));
    EXPECT_TRUE(Tasks.IsSEUsed("click.wav"));
    EXPECT_FALSE(Tasks.IsSEUsed("other.wav"));

    // The destination label must already exist in the engine's label heap, so it is registered
    // before the setter runs.
    Engine.LabelHeap().Set("@go", 3);
    Tasks.SetButtonDestLabel("b", "@go");
    EXPECT_TRUE(B.DestLabel == "@go");

    // Position {7, 8, 9, 10} plus a step of 1 on each field gives X 8, Z 10 and A 11.
    Tasks.SetButtonPosition("b", 7, 8, 9, 10);
    Tasks.MoveButton("b", 1, 1, 1, 1);
    EXPECT_EQ(B.Sprite[1].X, 8);
    EXPECT_EQ(B.Sprite[1].Z, 10);
    EXPECT_EQ(B.Sprite[1].A, 11);
    Tasks.SetButtonShow("b", true);
    Tasks.SetButtonEnable("b", true);
    EXPECT_TRUE(B.Sprite[1].IsShow);
    EXPECT_TRUE(B.IsEnable);
    Tasks.SetAllButtonsShow(false);
    Tasks.SetAllButtonsEnable(false);
    EXPECT_FALSE(B.Sprite[1].IsShow);
    EXPECT_FALSE(B.IsEnable);
}

TEST_F(TaskManagerTest, IsGraphicUsedLooksAtEveryPicture) {
    Tasks.GetTaskList().push_back(Picture("list.png"));
    // With page 1 active, the character setter writes slot 0, while the sprite and button names
    // below are placed by hand in slots 1 and 0. Every name must still be found.
    Tasks.m_Page = 1;
    Tasks.SetCCh(Picture("centre.png"));  // page 0
    Tasks.AddSprite("s");
    Tasks.m_Sprites["s"][1].FileName = "sprite.png";
    AddButtons({"b"});
    Tasks.m_Buttons["b"].Sprite[0].FileName = "button.png";
    for (const char* Name : {"list.png", "centre.png", "sprite.png", "button.png"})
        EXPECT_TRUE(Tasks.IsGraphicUsed(Name)) << Name;
    EXPECT_FALSE(Tasks.IsGraphicUsed("gone.png"));
}

// Plug-ins may pass a null name anywhere; it stands for the empty name.
TEST_F(TaskManagerTest, ANullNameIsTheEmptyName) {
    // Leaving BRCS lets the button enable setter below run.
    Tasks.LeaveBRCS();
    EXPECT_TRUE(Tasks.IsGraphicUsed(nullptr));  // the standard pictures have none
    EXPECT_FALSE(Tasks.SpriteExists(nullptr));
    Tasks.AddSprite(nullptr);
    EXPECT_TRUE(Tasks.SpriteExists(""));
    EXPECT_TRUE(Tasks.SpriteExists(nullptr));
    Tasks.SetSpriteDrawTask(nullptr, Picture("s.png"));
    // Position {1, 2, 3, 4} plus the step of 1 gives X 2 and A 5, which the checks below confirm.
    Tasks.SetSpritePosition(nullptr, 1, 2, 3, 4);
    Tasks.MoveSprite(nullptr, 1, 1, 1, 1);
    // All sprites are hidden first, so the IsShow that follows can only come from the named show
    // call.
    Tasks.SetAllSpritesShow(false);
    Tasks.SetSpriteShow(nullptr, true);
    const DrawTask& Back = Tasks.m_Sprites.at("")[1];
    EXPECT_TRUE(Back.FileName == "s.png");
    EXPECT_EQ(Back.X, 2);
    EXPECT_EQ(Back.A, 5);
    EXPECT_TRUE(Back.IsShow);
    // A null file name is stored as an empty one.
    Tasks.SetSpriteGraphic(nullptr, nullptr, 0, 0, 0, 4, 4, 1, 1, 0);
    EXPECT_TRUE(Back.FileName == "");
    Tasks.SetSpriteText(nullptr, OneWord("w"));
    EXPECT_EQ(Back.Type, TYPE_TEXT);

    EXPECT_FALSE(Tasks.IsSEUsed(nullptr));
    EXPECT_FALSE(Tasks.ButtonExists(nullptr));
    Tasks.AddButton(nullptr);
    EXPECT_TRUE(Tasks.ButtonExists(""));
    const Button& B = Tasks.m_Buttons.at("");
    // Four 8x4 rects keep every state valid, so only the null names are under test.
    Tasks.SetButtonGraphic(nullptr, nullptr, 0, 0, 0, 8, 4, 0, 0, 8, 4, 0, 0, 8, 4, 0, 0, 8, 4, 1, 1, 0);
    Tasks.SetButtonDrawTask(nullptr, Picture("b.png"));
    Tasks.SetButtonPosition(nullptr, 5, 6, 0, 255);
    Tasks.MoveButton(nullptr, 1, 0, 0, 0);
    Tasks.SetButtonShow(nullptr, true);
    Tasks.SetButtonEnable(nullptr, true);
    Tasks.SetButtonClickRect(nullptr, 0, 0, 2, 2);
    // Null sound names become empty ones, which is why IsSEUsed(nullptr) turns true further down.
    Tasks.SetButtonSE(nullptr, nullptr, nullptr);
    // A null label is looked up as "", so "" is registered first.
    Engine.LabelHeap().Set("", 7);
    Tasks.SetButtonDestLabel(nullptr, nullptr);
    EXPECT_TRUE(B.Sprite[1].FileName == "b.png");
    EXPECT_EQ(B.Sprite[1].X, 6);
    EXPECT_TRUE(B.Sprite[1].IsShow);
    EXPECT_TRUE(B.IsEnable);
    ExpectRect(B.ClickRect, 0, 0, 2, 2);
    EXPECT_TRUE(B.OnCursorSE == "" && B.OnClickSE == "" && B.DestLabel == "");
    EXPECT_TRUE(Tasks.IsSEUsed(nullptr));
    EXPECT_TRUE(Tasks.IsGraphicUsed(nullptr));

    // The accessor finds them under the same name.
    SetTMAccessor(&Engine);
    EXPECT_EQ(GetTMAccessor()->GetSprite(nullptr), &Tasks.m_Sprites.at(""));
    EXPECT_EQ(GetTMAccessor()->GetButton(nullptr), &Tasks.m_Buttons.at(""));
    SetTMAccessor(nullptr);
}

// On entry, BRCS records each button's enable state in m_BRCSEnable and disables every button. On
// leaving, it restores those states and clears the record.
TEST_F(TaskManagerTest, BRCSKeepsEachButtonsEnableState) {
    // With no buttons nothing is recorded or given back.
    Tasks.LeaveBRCS();
    Tasks.EnterBRCS();
    EXPECT_TRUE(Tasks.m_BRCSEnable.empty());
    Tasks.LeaveBRCS();
    EXPECT_FALSE(Tasks.m_IsBRCS);

    Tasks.AddButton("a");
    Tasks.AddButton("b");
    Tasks.AddButton("c");
    Tasks.SetButtonEnable("a", true);
    Tasks.SetButtonEnable("c", true);
    Tasks.EnterBRCS();
    for (const char* Name : {"a", "b", "c"}) EXPECT_FALSE(Tasks.m_Buttons[Name].IsEnable) << Name;
    EXPECT_EQ(Tasks.m_BRCSEnable, (std::map<std::string, bool>{{"a", true}, {"b", false}, {"c", true}}));
    Tasks.LeaveBRCS();
    EXPECT_TRUE(Tasks.m_Buttons["a"].IsEnable);
    EXPECT_FALSE(Tasks.m_Buttons["b"].IsEnable);
    EXPECT_TRUE(Tasks.m_Buttons["c"].IsEnable);
    EXPECT_TRUE(Tasks.m_BRCSEnable.empty());
}

// On entry, BVCS records the show state of both slots of every button and hides them all. On
// leaving, it restores both slots and empties the records.
TEST_F(TaskManagerTest, BVCSHidesBothPagesAndRestoresThem) {
    AddButtons({"a", "b"});
    Tasks.m_Buttons["a"].Sprite[0].IsShow = true;
    Tasks.m_Buttons["b"].Sprite[1].IsShow = true;
    Tasks.m_Page = 1;  // pages are recorded by number, not as front and back
    Tasks.EnterBVCS();
    for (const char* Name : {"a", "b"}) {
        EXPECT_FALSE(Tasks.m_Buttons[Name].Sprite[0].IsShow) << Name;
        EXPECT_FALSE(Tasks.m_Buttons[Name].Sprite[1].IsShow) << Name;
    }
    // Other button setters stay allowed; the restore wins over their IsShow.
    Tasks.SetButtonDrawTask("a", Picture("shown.png"));
    EXPECT_TRUE(Tasks.m_Buttons["a"].Sprite[0].IsShow);
    Tasks.LeaveBVCS();
    EXPECT_TRUE(Tasks.m_Buttons["a"].Sprite[0].IsShow);
    EXPECT_TRUE(Tasks.m_Buttons["a"].Sprite[0].FileName == "shown.png");
    // a's slot 1 was hidden before BVCS and is hidden after it. b's slots come back as recorded:
    // slot 0 hidden, slot 1 shown.
    EXPECT_FALSE(Tasks.m_Buttons["a"].Sprite[1].IsShow);
    EXPECT_FALSE(Tasks.m_Buttons["b"].Sprite[0].IsShow);
    EXPECT_TRUE(Tasks.m_Buttons["b"].Sprite[1].IsShow);
    EXPECT_TRUE(Tasks.m_BVCSShow[0].empty() && Tasks.m_BVCSShow[1].empty());
    // BRCS and BVCS are independent.
    EXPECT_TRUE(Tasks.m_IsBRCS);
}

// Each death case starts outside BRCS, with sprite "s" and button "b" present.
class TaskManagerDeathTest : public TaskManagerTest {
protected:
    void SetUp() override {
        Tasks.LeaveBRCS();
        Tasks.AddSprite("s");
        Tasks.AddButton("b");
    }
};

TEST_F(TaskManagerDeathTest, EveryFailedCheckStopsWithItsText) {
    // NaN scaling must fail like zero or a negative value, and it is printed as "nan".
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    DrawTask BadLeft;
    BadLeft.SrcRect = RECT{-1, 0, 10, 10};
    DrawTask BadBottom;
    BadBottom.SrcRect = RECT{0, 0, 10, -1};
    // Forwards four state rects and optional scaling to SetButtonGraphic for "b", with blt type 0
    // and 0 degrees.
    auto Graphic = [&](RECT N, RECT C, RECT H, RECT D, float SX = 1, float SY = 1) {
        Tasks.SetButtonGraphic("b", "b.png", 0, N.left, N.top, N.right, N.bottom, C.left, C.top, C.right, C.bottom,
                               H.left, H.top, H.right, H.bottom, D.left, D.top, D.right, D.bottom, SX, SY, 0);
    };
    const RECT Ok{0, 0, 1, 1};
    // Its left edge of 2 lies past its right edge of 1, so this rect fails the source check. Ok is
    // a valid 1x1 rect.
    const RECT Bad{2, 0, 1, 1};

    // Pairs a call that must stop the process with the text its message box must show.
    struct Case {
        std::function<void()> Call;
        const char* Text;
    };
    // Some cases chain several calls with the comma operator. With ZMin 10 and ZMax 5, no Z can
    // pass, so 7 fails. Move errors print the old value plus the step, such as 0 + 2147483647,
    // rather than a wrapped sum.
    const Case Cases[] = {
        {[&] { Tasks.SetBG(BadLeft); }, U8("転送元矩形の指定が間違っています！\n（m_BG.SrcRect = {-1, 0, 10, 10}）")},
        {[&] { Tasks.SetLCh(BadBottom); },
         U8("転送元矩形の指定が間違っています！\n（m_LCh.SrcRect = {0, 0, 10, -1}）")},
        {[&] { Tasks.SetCCh(BadLeft); }, U8("転送元矩形の指定が間違っています！\n（m_CCh.SrcRect = {-1, 0, 10, 10}）")},
        {[&] { Tasks.SetRCh(BadLeft); }, U8("転送元矩形の指定が間違っています！\n（m_RCh.SrcRect = {-1, 0, 10, 10}）")},
        // The rectangle is tested before the name.
        {[&] { Tasks.SetSpriteDrawTask("none", BadLeft); },
         U8("転送元矩形の指定が間違っています！\n（none.SrcRect = {-1, 0, 10, 10}）")},
        {[&] { Tasks.SetButtonDrawTask("none", BadBottom); },
         U8("転送元矩形の指定が間違っています！\n（none.SrcRect = {0, 0, 10, -1}）")},
        {[&] { Tasks.SetSpriteGraphic("s", "a.png", 0, 0, 0, -1, 0, 1, 1, 0); },
         U8("転送元矩形の指定が間違っています！\n（s.SrcRect = {0, 0, -1, 0}）")},
        {[&] { Graphic(Bad, Ok, Ok, Ok); },
         U8("転送元矩形の指定が間違っています！\n（b.SrcRect[Normal] = {2, 0, 1, 1}）")},
        {[&] { Graphic(Ok, Bad, Ok, Ok); },
         U8("転送元矩形の指定が間違っています！\n（b.SrcRect[OnCursor] = {2, 0, 1, 1}）")},
        {[&] { Graphic(Ok, Ok, Bad, Ok); },
         U8("転送元矩形の指定が間違っています！\n（b.SrcRect[OnHold] = {2, 0, 1, 1}）")},
        {[&] { Graphic(Ok, Ok, Ok, Bad); },
         U8("転送元矩形の指定が間違っています！\n（b.SrcRect[Disable] = {2, 0, 1, 1}）")},
        {[&] { Tasks.SetButtonClickRect("b", 10, 0, 5, 5); },
         U8("判定矩形の指定が間違っています！\n（b.ClickRect = {10, 0, 5, 5}）")},
        {[&] { Tasks.SetSpriteGraphic("s", "a.png", 0, 0, 0, 1, 1, 0, 1, 0); },
         U8("拡大倍率（X方向）が0または負数です！\n（s.ScalingX = 0.000000）")},
        {[&] { Graphic(Ok, Ok, Ok, Ok, NaN); }, U8("拡大倍率（X方向）が0または負数です！\n（b.ScalingX = nan）")},
        {[&] { Tasks.SetSpriteGraphic("s", "a.png", 0, 0, 0, 1, 1, 1, -1, 0); },
         U8("拡大倍率（Y方向）が0または負数です！\n（s.ScalingY = -1.000000）")},
        {[&] { Tasks.SetChPriority(6); }, U8("優先順位の指定が間違っています！（ChPriority = 6）")},
        {[&] { Tasks.SetSpriteShow("none", true); }, U8("noneは存在しないスプライトです！")},
        {[&] { Tasks.SetSpriteText("none", TextTokenSection()); }, U8("noneは存在しないスプライトです！")},
        {[&] { Tasks.SetButtonSE("none", "", ""); }, U8("noneは存在しないボタンです！")},
        {[&] { Tasks.SetButtonDestLabel("none", "@go"); }, U8("noneは存在しないボタンです！")},
        {[&] { Tasks.AddSprite("s"); }, U8("sは既に存在するスプライトです！")},
        {[&] { Tasks.AddButton("b"); }, U8("bは既に存在するボタンです！")},
        {[&] { Tasks.SetButtonDestLabel("b", "@nowhere"); }, U8("@nowhereは存在しないラベルです！")},
        {[&] { Tasks.SetSpritePosition("s", 0, 0, 32001, 0); }, U8("範囲外が指定されています！（Z = 32001）")},
        {[&] { Tasks.SetButtonPosition("b", 0, 0, -32001, 0); }, U8("範囲外が指定されています！（Z = -32001）")},
        {[&] { Tasks.SetZMin(10), Tasks.SetZMax(5), Tasks.SetSpritePosition("s", 0, 0, 7, 0); },
         U8("範囲外が指定されています！（Z = 7）")},
        // A step that would wrap past the bound still fails.
        {[&] { Tasks.MoveSprite("s", 0, 0, INT_MAX, 0); }, U8("範囲外が指定されています！（Z = 0 + 2147483647）")},
        {[&] { Tasks.MoveButton("b", 0, 0, 0, 1); }, U8("透過度が負数か255を超えています！（A = 255 + 1）")},
        {[&] { Tasks.MoveSprite("s", 0, 0, 0, -256); }, U8("透過度が負数か255を超えています！（A = 255 + -256）")},
        {[&] { Tasks.EnterBRCS(), Tasks.AddButton("new"); }, U8("排他制御中です！（BRCS）")},
        {[&] { Tasks.EnterBRCS(), Tasks.SetAllButtonsEnable(true); }, U8("排他制御中です！（BRCS）")},
        {[&] { Tasks.EnterBRCS(), Tasks.SetButtonEnable("none", true); }, U8("排他制御中です！（BRCS）")},
        {[&] { Tasks.EnterBRCS(), Tasks.EnterBVCS(), Tasks.AddButton("b"); }, U8("排他制御中です！（BRCS）")},
        {[&] { Tasks.EnterBVCS(), Tasks.AddButton("new"); }, U8("排他制御中です！（BVCS）")},
        {[&] { Tasks.EnterBVCS(), Tasks.SetAllButtonsShow(true); }, U8("排他制御中です！（BVCS）")},
        {[&] { Tasks.EnterBVCS(), Tasks.SetButtonShow("none", true); }, U8("排他制御中です！（BVCS）")},
        {[&] { Tasks.EnterBRCS(), Tasks.EnterBRCS(); }, U8("既に排他制御中です！（BRCS）")},
        {[&] { Tasks.LeaveBRCS(); }, U8("既に排他制御外です！（BRCS）")},
        {[&] { Tasks.EnterBVCS(), Tasks.EnterBVCS(); }, U8("既に排他制御中です！（BVCS）")},
        {[&] { Tasks.LeaveBVCS(); }, U8("既に排他制御外です！（BVCS）")},
        // A null name is reported as the empty name it stands for.
        {[&] { Tasks.SetSpriteShow(nullptr, true); }, U8("は存在しないスプライトです！")},
        {[&] { Tasks.SetSpriteDrawTask(nullptr, BadLeft); },
         U8("転送元矩形の指定が間違っています！\n（.SrcRect = {-1, 0, 10, 10}）")},
        {[&] { Tasks.SetButtonSE(nullptr, "", ""); }, U8("は存在しないボタンです！")},
        {[&] { Tasks.SetButtonDestLabel("b", nullptr); }, U8("は存在しないラベルです！")},
        {[&] { Tasks.AddSprite(nullptr), Tasks.AddSprite(nullptr); }, U8("は既に存在するスプライトです！")},
    };
    // Each error is shown with the engine's main window as owner.
    const auto ShowBoxes = [] {
        // The answerer prints the owner handle and the text, converted from CP932 to UTF-8,
        // followed by '|' so that the match must reach the end of the message. It then answers
        // IDOK.
        SetMessageBoxAnswerer([](HWND Owner, const char* Text, const char*, UINT) {
            std::fprintf(stderr, "[owner %p] %s|\n", static_cast<void*>(Owner), Cp932ToUtf8(Text).c_str());
            return IDOK;
        });
    };
    // EXPECT_EXIT runs each case in a child process, where the answerer is installed before the
    // call. The child must exit with EXIT_FAILURE, and its stderr must hold the owner prefix, the
    // text and '|'.
    for (const Case& C : Cases) {
        EXPECT_EXIT((ShowBoxes(), C.Call()), testing::ExitedWithCode(EXIT_FAILURE),
                    testing::HasSubstr(std::string("[owner 0x5150] ") + C.Text + "|"))
            << C.Text;
    }
}
