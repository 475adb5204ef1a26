/*
 * Checks the settings and the picture registry that BaseDrawManager keeps on top of its back-end
 * primitives. It uses RecordingDrawManager, which logs each primitive call as a text line and can
 * be told to fail a load or unload of a given name. Two helpers build one-token text sections and
 * push every setting off its default. The tests then compare the whole field dump from SettingsOf
 * against expected lines, trace which primitive calls a load, unload, teardown or Init asks for
 * and in what order, and check that the list of loaded names and its look-up stay in step. Death
 * tests run the rectangle checks in a child process and match the error text on standard error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "support/FakeNovelEngine.h"
#include "support/RecordingDrawManager.h"
#include "support/ReportRecorder.h"
#include "support/VirtualSlot.h"

using namespace nsTovrelLib;
using nsTovrelLib::nsDrawManager::BaseDrawManager;
using nsTovrelLib::nsDrawManager::IDrawManager;
using tovrel_test::RecordingDrawManager;
using tovrel_test::SettingsOf;
using tovrel_test::WithoutFields;
using Lines = std::vector<std::string>;
using Names = std::list<std::string>;

namespace {

// The largest 32-bit unsigned value, passed as the limit arguments of the push_back calls below.
constexpr unsigned kNoLimit = 4294967295u;

// Wraps one token of the given text and size in a one-line section; the choice test compares a
// stored choice with a section made here, using ==.
TextTokenSection Section(const char* Chars, unsigned Width = 30, unsigned Height = 20) {
    TextToken Token;
    Token.Text = Chars;
    Token.Width = Width;
    Token.Height = Height;
    TextTokenLine Line;
    Line.push_back(Token, kNoLimit);
    TextTokenSection S;
    S.push_back(Line, kNoLimit, kNoLimit);
    return S;
}

// Every field away from its default, through the setters where there are
// some; picture modes last, so both windows end in picture mode.
void ChangeEverything(BaseDrawManager& M) {
    M.SetTextSpeed(7);
    M.SetDefaultTextSpeed(33);
    M.SetTextWindowShow(false);
    M.SetTextWindowForceShow(true);
    M.SetTextWindow(MakeRect(1, 2, 3, 4), RGB(1, 2, 3), 100, 4, RGB(4, 5, 6));
    // MakeRect takes left, top, width and height, so MakeRect(0, 0, 64, 32) is {0, 0, 64, 32} and
    // MakeRect(0, 40, 100, 60) is {0, 40, 100, 100}, as the Init test reads back.
    M.SetTextWindow("window.png", 11, 12, 90, MakeRect(0, 0, 64, 32));
    M.SetRubyFont("ruby");
    M.SetRubyFontSize(9);
    M.SetTextPosition(-5, 6);
    M.SetTextWidth(600);
    M.SetTextHeight(90);
    M.SetTextColor(RGB(9, 8, 7));
    M.SetTextFont("text");
    M.SetTextFontSize(21);
    M.SetNamePosition(7, -8);
    M.SetNameWidth(650);
    M.SetNameHeight(30);
    M.SetNameColor(RGB(7, 8, 9));
    M.SetNameFont("name");
    M.SetNameFontSize(22);
    M.SetText(Section("message"));
    M.SetName(Section("speaker"));
    M.SetTextCursorMode(2);
    M.SetTextCursorShow(true, false, true, false);
    // The four cursor pictures use distinct names so the Init test can see each one unloaded, in
    // this load order.
    M.SetTextCursorNone("none.png", 1, 5, 10, MakeRect(0, 0, 1, 1), true);
    M.SetTextCursorClick("click.png", 2, 6, 20, MakeRect(1, 1, 2, 2), false);
    M.SetTextCursorGoNext("next.png", 3, 7, 30, MakeRect(2, 2, 3, 3), true);
    M.SetTextCursorBackLog("log.png", 4, 8, 40, MakeRect(3, 3, 4, 4), false);
    M.SetSelectFontSize(18);
    M.SetSelectFont("select");
    M.SetSelectWidth(400);
    M.SetSelectHeight(30);
    M.SetSelectTextColor(RGB(1, 1, 1));
    M.SetSelectTextColorOnCursor(RGB(2, 2, 2));
    M.SetSelectTextColorOnHold(RGB(3, 3, 3));
    M.SetSelectBottomMargin(150);
    // Sound names end in .wav and picture names in .png, so the used-name queries can show that
    // the two sets are looked up apart.
    M.SetSelectOnClickSE("click.wav");
    M.SetSelectOnCursorSE("cursor.wav");
    M.SetSelectWindow(5, RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), 200, 3, RGB(0, 10, 0), RGB(0, 20, 0),
                      RGB(0, 30, 0));
    M.SetSelectWindow("choice.png", 150, MakeRect(0, 0, 100, 20), MakeRect(0, 20, 100, 40), MakeRect(0, 40, 100, 60));
    const TextTokenSection Choices[2] = {Section("yes"), Section("no")};
    // SetSelect takes a count and a pointer to the array, so the count must not exceed the array's
    // length.
    M.SetSelect("answer", 2, Choices);
    M.SetBackColor(RGB(50, 60, 70));
    M.SetClearColor(RGB(70, 60, 50));
}

}  // namespace

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::ExpectInOrder;
using tovrel_test::VirtualSlot;

// Built only where TOVREL_VIRTUAL_SLOTS is defined. Each VirtualSlot call yields the vtable index
// of one interface member, and the list follows declaration order so that ExpectInOrder can check
// the indices as a run starting at 0.
TEST(DrawManagerInterface, OperationsKeepTheirSlots) {
    using I = IDrawManager;
    using Cursor = void (I::*)(const char*, int, int, BYTE, RECT, bool);
    // The two SetTextWindow and the two SetSelectWindow entries need static_cast to a
    // member-pointer type because each of these names has two overloads with different parameters.
    const std::vector<long> Slots = {
        VirtualSlot(&I::UnloadAllGraphic),
        VirtualSlot(&I::LoadGraphic),
        VirtualSlot(&I::UnloadGraphic),
        VirtualSlot(&I::GetScreenWidth),
        VirtualSlot(&I::GetScreenHeight),
        VirtualSlot(&I::IsFullScreen),
        VirtualSlot(&I::SetFullScreen),
        VirtualSlot(&I::GetTextSpeed),
        VirtualSlot(&I::SetTextSpeed),
        VirtualSlot(&I::GetDefaultTextSpeed),
        VirtualSlot(&I::SetDefaultTextSpeed),
        VirtualSlot(&I::IsTextWindowShow),
        VirtualSlot(&I::SetTextWindowShow),
        VirtualSlot(&I::IsTextWindowForceShow),
        VirtualSlot(&I::SetTextWindowForceShow),
        VirtualSlot(static_cast<void (I::*)(RECT, COLORREF, BYTE, unsigned, COLORREF)>(&I::SetTextWindow)),
        VirtualSlot(static_cast<void (I::*)(const char*, int, int, BYTE, RECT)>(&I::SetTextWindow)),
        VirtualSlot(&I::GetRubyFont),
        VirtualSlot(&I::SetRubyFont),
        VirtualSlot(&I::GetRubyFontSize),
        VirtualSlot(&I::SetRubyFontSize),
        VirtualSlot(&I::GetTextPosition),
        VirtualSlot(&I::SetTextPosition),
        VirtualSlot(&I::GetTextWidth),
        VirtualSlot(&I::SetTextWidth),
        VirtualSlot(&I::GetTextHeight),
        VirtualSlot(&I::SetTextHeight),
        VirtualSlot(&I::GetTextColor),
        VirtualSlot(&I::SetTextColor),
        VirtualSlot(&I::GetTextFont),
        VirtualSlot(&I::SetTextFont),
        VirtualSlot(&I::GetTextFontSize),
        VirtualSlot(&I::SetTextFontSize),
        VirtualSlot(&I::GetNamePosition),
        VirtualSlot(&I::SetNamePosition),
        VirtualSlot(&I::GetNameWidth),
        VirtualSlot(&I::SetNameWidth),
        VirtualSlot(&I::GetNameHeight),
        VirtualSlot(&I::SetNameHeight),
        VirtualSlot(&I::GetNameColor),
        VirtualSlot(&I::SetNameColor),
        VirtualSlot(&I::GetNameFont),
        VirtualSlot(&I::SetNameFont),
        VirtualSlot(&I::GetNameFontSize),
        VirtualSlot(&I::SetNameFontSize),
        VirtualSlot(&I::GetText),
        VirtualSlot(&I::SetText),
        VirtualSlot(&I::GetName),
        VirtualSlot(&I::SetName),
        VirtualSlot(&I::SetTextCursorMode),
        VirtualSlot(&I::SetTextCursorShow),
        VirtualSlot(Cursor(&I::SetTextCursorNone)),
        VirtualSlot(Cursor(&I::SetTextCursorClick)),
        VirtualSlot(Cursor(&I::SetTextCursorGoNext)),
        VirtualSlot(Cursor(&I::SetTextCursorBackLog)),
        VirtualSlot(&I::GetSelectFontSize),
        VirtualSlot(&I::SetSelectFontSize),
        VirtualSlot(&I::GetSelectFont),
        VirtualSlot(&I::SetSelectFont),
        VirtualSlot(&I::GetSelectWidth),
        VirtualSlot(&I::SetSelectWidth),
        VirtualSlot(&I::GetSelectHeight),
        VirtualSlot(&I::SetSelectHeight),
        VirtualSlot(&I::SetSelectTextColor),
        VirtualSlot(&I::SetSelectTextColorOnCursor),
        VirtualSlot(&I::SetSelectTextColorOnHold),
        VirtualSlot(&I::SetSelectBottomMargin),
        VirtualSlot(&I::SetSelectOnClickSE),
        VirtualSlot(&I::SetSelectOnCursorSE),
        VirtualSlot(static_cast<void (I::*)(unsigned, COLORREF, COLORREF, COLORREF, BYTE, unsigned, COLORREF, COLORREF,
                                            COLORREF)>(&I::SetSelectWindow)),
        VirtualSlot(static_cast<void (I::*)(const char*, BYTE, RECT, RECT, RECT)>(&I::SetSelectWindow)),
        VirtualSlot(&I::CheckSelect),
        VirtualSlot(&I::SetSelect),
        VirtualSlot(&I::ClearSelect),
        VirtualSlot(&I::GetBackColor),
        VirtualSlot(&I::SetBackColor),
        VirtualSlot(&I::IsSelectSEUsed),
        VirtualSlot(&I::IsGraphicUsed),
    };
    // The count guards the list itself: an entry dropped or added here moves it off 78, so the
    // order check cannot pass on a shortened list.
    ASSERT_EQ(Slots.size(), 78u);
    ExpectInOrder(Slots, 0);
    // An interface of virtual functions alone holds only the vtable pointer, so any data member
    // added to IDrawManager changes its size and fails this check.
    EXPECT_EQ(sizeof(IDrawManager), sizeof(void*));  // no data
}
#endif

TEST(DrawManagerSettings, ConstructionAndDestructionCallNoPrimitive) {
    // A primitive reached from the base constructor or destructor would
    // abort with a pure virtual call.
    auto* Manager = new RecordingDrawManager;
    EXPECT_THAT(Manager->Calls(), testing::IsEmpty());
    // Leaves a picture in the registry, so the destructor runs with something it could unload; the
    // test passes as long as deleting does not reach a pure virtual call.
    Manager->LoadGraphic("held.png");
    delete Manager;
}

TEST(DrawManagerSettings, NewManagerHoldsTheDefaults) {
    RecordingDrawManager M;
    // Colours print as decimal COLORREF values: 16777215 is 0xFFFFFF, 12632256 is 0xC0C0C0 and
    // 8421504 is 0x808080. A text speed of -1 makes GetTextSpeed yield the negated default, -60
    // here, and the window position {25, 425, 775, 575} is MakeRect(25, 425, 750, 150).
    const Lines Expected = {
        "m_GraphicList.size=0",
        "m_TextSpeed=-1",
        "m_DefaultTextSpeed=60",
        "m_IsTextWindowShow=true",
        "m_IsTextWindowForceShow=false",
        "m_IsTextWindowGraphic=false",
        "m_TextWindowA=255",
        "m_TextWindowFileName=",
        "m_TextWindowX=0",
        "m_TextWindowY=0",
        "m_TextWindowSrcRect={0, 0, 0, 0}",
        "m_TextWindowPosition={25, 425, 775, 575}",
        "m_TextWindowColor=0",
        "m_TextWindowFrameColor=16777215",
        "m_TextWindowFrameWidth=1",
        "m_RubyFont=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",  // ＭＳ ゴシック in CP932
        "m_RubyFontSize=10",
        "m_TextPositionX=35",
        "m_TextPositionY=470",
        "m_NamePositionX=35",
        "m_NamePositionY=435",
        "m_TextWidth=700",
        "m_TextHeight=95",
        "m_NameWidth=700",
        "m_NameHeight=35",
        "m_TextColor=16777215",
        "m_NameColor=16777215",
        "m_TextFont=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",
        "m_NameFont=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",
        "m_TextFontSize=25",
        "m_NameFontSize=25",
        "m_Text=[] 0x0",
        "m_Name=[] 0x0",
        "m_TextCursorMode=0",
        "m_TextCursorShow[0]=false",
        "m_TextCursorShow[1]=false",
        "m_TextCursorShow[2]=false",
        "m_TextCursorShow[3]=false",
        "m_TextCursorFileName[0]=",
        "m_TextCursorFileName[1]=",
        "m_TextCursorFileName[2]=",
        "m_TextCursorFileName[3]=",
        "m_TextCursorX[0]=0",
        "m_TextCursorX[1]=0",
        "m_TextCursorX[2]=0",
        "m_TextCursorX[3]=0",
        "m_TextCursorY[0]=0",
        "m_TextCursorY[1]=0",
        "m_TextCursorY[2]=0",
        "m_TextCursorY[3]=0",
        "m_TextCursorA[0]=255",
        "m_TextCursorA[1]=255",
        "m_TextCursorA[2]=255",
        "m_TextCursorA[3]=255",
        "m_TextCursorSrcRect[0]={0, 0, 0, 0}",
        "m_TextCursorSrcRect[1]={0, 0, 0, 0}",
        "m_TextCursorSrcRect[2]={0, 0, 0, 0}",
        "m_TextCursorSrcRect[3]={0, 0, 0, 0}",
        "m_TextCursorIsFixed[0]=false",
        "m_TextCursorIsFixed[1]=false",
        "m_TextCursorIsFixed[2]=false",
        "m_TextCursorIsFixed[3]=false",
        "m_SelectState=-1",
        "m_SelectResultName=",
        "m_SelectChoices.size=0",
        "m_SelectFontSize=20",
        "m_SelectFont=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",
        "m_SelectIsHold.size=0",
        "m_SelectIsOnCursor.size=0",
        "m_SelectWidth=500",
        "m_SelectHeight=25",
        "m_SelectTextColor=16777215",
        "m_SelectTextColorOnCursor=12632256",
        "m_SelectTextColorOnHold=8421504",
        "m_SelectBottomMargin=175",
        "m_SelectOnCursorSE=",
        "m_SelectOnClickSE=",
        "m_IsSelectWindowGraphic=false",
        "m_SelectWindowA=255",
        "m_SelectWindowFileName=",
        "m_SelectSrcRect[0]={0, 0, 0, 0}",
        "m_SelectSrcRect[1]={0, 0, 0, 0}",
        "m_SelectSrcRect[2]={0, 0, 0, 0}",
        "m_SelectPadding=10",
        "m_SelectColor[0]=0",
        "m_SelectColor[1]=0",
        "m_SelectColor[2]=0",
        "m_SelectFrameWidth=1",
        "m_SelectFrameColor[0]=16777215",
        "m_SelectFrameColor[1]=12632256",
        "m_SelectFrameColor[2]=8421504",
        "m_BackColor=0",
        "m_ClearColor=0",
    };
    // Whole vectors are compared, order included, so a field added to the dump must be added here
    // too or the test fails.
    EXPECT_EQ(SettingsOf(M), Expected);
    EXPECT_STREQ(M.GetTextFont(), "ＭＳ ゴシック");
}

TEST(DrawManagerSettings, InitRestoresTheDefaultsButKeepsPlayerSpeedAndPictureFields) {
    RecordingDrawManager M;
    ChangeEverything(M);
    // Drops the loads made by ChangeEverything, so only what Init itself asks of the back-end is
    // compared.
    M.ClearCalls();
    M.Init();

    // Every picture unloaded, and nothing else asked of the back-end.
    EXPECT_EQ(M.Calls(), Lines({"_UnloadGraphic(window.png)", "_UnloadGraphic(none.png)", "_UnloadGraphic(click.png)",
                                "_UnloadGraphic(next.png)", "_UnloadGraphic(log.png)", "_UnloadGraphic(choice.png)"}));
    // An empty Loaded() means no picture loaded by ChangeEverything is still held by the recording
    // back-end.
    EXPECT_THAT(M.Loaded(), testing::IsEmpty());

    // These are the fields Init leaves as they were; with them removed from both dumps, everything
    // else must match a fresh manager.
    const Lines Kept = {"m_DefaultTextSpeed",  "m_TextWindowFileName",   "m_TextWindowX",  "m_TextWindowY",
                        "m_TextWindowSrcRect", "m_SelectWindowFileName", "m_SelectSrcRect"};
    RecordingDrawManager Fresh;
    EXPECT_EQ(WithoutFields(SettingsOf(M), Kept), WithoutFields(SettingsOf(Fresh), Kept));
    EXPECT_EQ(M.GetDefaultTextSpeed(), 33);
    EXPECT_EQ(M.m_TextWindowFileName, "window.png");
    EXPECT_EQ(tovrel_test::RectText(M.m_TextWindowSrcRect), "{0, 0, 64, 32}");
    EXPECT_EQ(M.m_SelectWindowFileName, "choice.png");
    // MakeRect(0, 40, 100, 60) was stored as {0, 40, 100, 100}, because the last two arguments are
    // a width and a height added to left and top.
    EXPECT_EQ(tovrel_test::RectText(M.m_SelectSrcRect[2]), "{0, 40, 100, 100}");
    // The kept name still counts as used, though the picture is gone.
    EXPECT_TRUE(M.IsGraphicUsed("window.png"));
    // Init reset the cursor file names, so click.png no longer counts as used.
    EXPECT_FALSE(M.IsGraphicUsed("click.png"));
}

// GetTextSpeed returns the set speed when it is zero or more, and otherwise the negated default
// whatever the negative value: -9 with default 40 gives -40, not -360.
TEST(DrawManagerSettings, TextSpeedStandsForThePlayersWhenNegative) {
    struct Case {
        int Speed, Default, Expected;
    };
    // The last case negates INT32_MIN, which has no positive int; the result stops at INT32_MAX
    // instead of overflowing. With a default of 0, a negative speed reads as 0.
    const Case Cases[] = {{-1, 60, -60}, {0, 60, 0}, {25, 60, 25},
                          {-9, 40, -40}, {-1, 0, 0}, {-1, INT32_MIN, INT32_MAX}};
    for (const Case& C : Cases) {
        // Each case gets a fresh manager, so no earlier default carries over.
        RecordingDrawManager M;
        M.SetDefaultTextSpeed(C.Default);
        M.SetTextSpeed(C.Speed);
        EXPECT_EQ(M.GetTextSpeed(), C.Expected) << "speed " << C.Speed << ", default " << C.Default;
    }
}

TEST(DrawManagerSettings, UsedQueriesLookAtEveryNameWhateverTheMode) {
    RecordingDrawManager M;
    ChangeEverything(M);
    // Going back to rectangle mode keeps m_TextWindowFileName, so window.png is still reported as
    // used: the query goes by the stored names, not by the active mode.
    M.SetTextWindow(MakeRect(25, 425, 750, 150), 0, 255, 1, 0);  // back to rectangle mode
    for (const char* Name : {"window.png", "none.png", "click.png", "next.png", "log.png", "choice.png"}) {
        EXPECT_TRUE(M.IsGraphicUsed(Name)) << Name;
    }
    EXPECT_FALSE(M.IsGraphicUsed("other.png"));
    EXPECT_TRUE(M.IsSelectSEUsed("click.wav"));
    EXPECT_TRUE(M.IsSelectSEUsed("cursor.wav"));
    // Picture names and sound names are separate sets, so a picture name is never a used sound.
    EXPECT_FALSE(M.IsSelectSEUsed("window.png"));
    EXPECT_FALSE(M.IsSelectSEUsed(nullptr));
}

TEST(DrawManagerSettings, ChoiceStartsWithClearFlagsAndEndsEmpty) {
    RecordingDrawManager M;
    const TextTokenSection Choices[3] = {Section("a"), Section("b"), Section("c")};
    M.SetSelect("result", 3, Choices);
    // SetSelect moves the state from -1 to 0 and sizes both flag vectors to the count, with every
    // flag false.
    EXPECT_EQ(M.m_SelectState, 0);
    EXPECT_EQ(M.m_SelectResultName, "result");
    ASSERT_EQ(M.m_SelectChoices.size(), 3u);
    EXPECT_TRUE(M.m_SelectChoices[2] == Section("c"));
    EXPECT_EQ(M.m_SelectIsHold, std::vector<bool>(3, false));
    EXPECT_EQ(M.m_SelectIsOnCursor, std::vector<bool>(3, false));

    // A flag is set by hand so that the next SetSelect must visibly clear it.
    M.m_SelectIsHold[1] = true;
    M.SetSelect("again", 1, Choices);  // afresh, without ClearSelect
    // The flags are rebuilt at the new count of 1, not kept or trimmed.
    EXPECT_EQ(M.m_SelectIsHold, std::vector<bool>(1, false));

    // ClearSelect brings back the no-choice state: -1, an empty result name and all three vectors
    // empty.
    M.ClearSelect();
    EXPECT_EQ(M.m_SelectState, -1);
    EXPECT_EQ(M.m_SelectResultName, "");
    EXPECT_TRUE(M.m_SelectChoices.empty());
    EXPECT_TRUE(M.m_SelectIsHold.empty());
    EXPECT_TRUE(M.m_SelectIsOnCursor.empty());
}

// Picture registry.

TEST(DrawManagerRegistry, EachNameIsLoadedOnce) {
    RecordingDrawManager M;
    // Empty and null names succeed without a back-end call or a list entry; the Calls check below
    // shows that only a.png, b.png and c.png reached _LoadGraphic.
    EXPECT_TRUE(M.LoadGraphic(""));
    EXPECT_TRUE(M.LoadGraphic(nullptr));
    EXPECT_TRUE(M.LoadGraphic("a.png"));
    // Loading a listed name again returns true without calling the back-end.
    EXPECT_TRUE(M.LoadGraphic("a.png"));
    // The setters that take a picture load it through the same registry.
    M.SetTextWindow("a.png", 0, 0, 255, MakeRect(0, 0, 8, 8));
    M.SetTextCursorClick("b.png", 0, 0, 255, MakeRect(0, 0, 8, 8), false);
    M.SetTextCursorGoNext("b.png", 0, 0, 255, MakeRect(0, 0, 8, 8), false);
    M.SetSelectWindow("c.png", 255, MakeRect(0, 0, 8, 8), MakeRect(0, 0, 8, 8), MakeRect(0, 0, 8, 8));
    M.SetTextWindow("c.png", 0, 0, 255, MakeRect(0, 0, 8, 8));  // a.png replaced, not unloaded
    EXPECT_EQ(M.Calls(), Lines({"_LoadGraphic(a.png)", "_LoadGraphic(b.png)", "_LoadGraphic(c.png)"}));
    // m_GraphicList holds each name once, in first-load order.
    EXPECT_EQ(M.m_GraphicList, Names({"a.png", "b.png", "c.png"}));
}

TEST(DrawManagerRegistry, FailedLoadLeavesNoTraceAndIsTriedAgain) {
    RecordingDrawManager M;
    M.LoadGraphic("a.png");
    M.FailLoad("bad.png");
    EXPECT_FALSE(M.LoadGraphic("bad.png"));
    // A failed load adds nothing to the list, so the next LoadGraphic of that name goes to the
    // back-end again, as the two bad.png calls show.
    EXPECT_EQ(M.m_GraphicList, Names({"a.png"}));
    EXPECT_FALSE(M.LoadGraphic("bad.png"));
    EXPECT_EQ(M.CallsOf("_LoadGraphic"),
              Lines({"_LoadGraphic(a.png)", "_LoadGraphic(bad.png)", "_LoadGraphic(bad.png)"}));
    // A setter goes on regardless: the window then simply draws nothing.
    M.SetTextWindow("bad.png", 0, 0, 255, MakeRect(0, 0, 8, 8));
    // The setter stores the file name even though its load failed, while the list still lacks it.
    EXPECT_EQ(M.m_TextWindowFileName, "bad.png");
    EXPECT_EQ(M.m_GraphicList, Names({"a.png"}));
}

TEST(DrawManagerRegistry, UnloadOnlyTouchesRegisteredNames) {
    RecordingDrawManager M;
    M.LoadGraphic("a.png");
    // Names not in the list, the empty one included, return true without a back-end call; only the
    // two a.png attempts are recorded.
    EXPECT_TRUE(M.UnloadGraphic("never.png"));
    EXPECT_TRUE(M.UnloadGraphic(""));
    M.FailUnload("a.png");
    // A failed unload returns false and keeps the name listed, so it can be tried again.
    EXPECT_FALSE(M.UnloadGraphic("a.png"));
    EXPECT_EQ(M.m_GraphicList, Names({"a.png"}));
    // SucceedUnload lifts the failure set by FailUnload for that name.
    M.SucceedUnload("a.png");
    EXPECT_TRUE(M.UnloadGraphic("a.png"));
    EXPECT_TRUE(M.m_GraphicList.empty());
    EXPECT_EQ(M.CallsOf("_UnloadGraphic"), Lines({"_UnloadGraphic(a.png)", "_UnloadGraphic(a.png)"}));
}

// Loads and unloads of names old and new, some of which fail, against a
// plain list of what should be loaded in load order: the registry's look-up
// must agree with its list after every step.
TEST(DrawManagerRegistry, LoadsAndUnloadsKeepTheListInLoadOrder) {
    RecordingDrawManager M;
    // p7 always fails to load, so it never enters the model, and LoadGraphic of it always returns
    // false.
    M.FailLoad("p7");
    Names Model;
    // A fixed seed keeps the walk the same from run to run.
    uint32_t Seed = 12345;
    auto Next = [&Seed](uint32_t Range) {
        // A linear congruential step modulo 2^32 through unsigned wrap-around; only the high bits
        // are used, since the low bits of such a generator repeat with short periods.
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) % Range;
    };
    for (int Step = 0; Step < 2000; ++Step) {
        const std::string Name = "p" + std::to_string(Next(40));
        const bool Listed = std::find(Model.begin(), Model.end(), Name) != Model.end();
        // On steps 50, 150, 250 and so on, the current name's unload is set to fail or succeed at
        // random. Next(2) is drawn only here, so moving it changes every later name.
        if (Step % 100 == 50) {
            // For p7 the whole step is skipped, its final check included.
            if (Name == "p7") continue;
            // Now and then a picture refuses to go, then goes on the next try.
            if (Next(2)) M.FailUnload(Name);
            else M.SucceedUnload(Name);
        }
        M.ClearCalls();
        // Two steps in three load and one unloads, so the list keeps filling and draining over the
        // 40 names.
        if (Next(3) != 0) {
            // A load succeeds for any name but p7, and for p7 only if listed, which it never is.
            EXPECT_EQ(M.LoadGraphic(Name.c_str()), Name != "p7" || Listed);
            // Only an unlisted name reaches the back-end; a listed one is answered from the
            // look-up alone.
            if (!Listed) {
                EXPECT_EQ(M.Calls(), Lines({"_LoadGraphic(" + Name + ")"}));
                if (Name != "p7") Model.push_back(Name);
            } else {
                EXPECT_TRUE(M.Calls().empty());
            }
        } else {
            // An unload reaches the back-end only for a listed name, and the model drops the name
            // only when that call succeeded.
            const bool Gone = M.UnloadGraphic(Name.c_str());
            EXPECT_EQ(M.Calls().size(), Listed ? 1u : 0u);
            if (Listed && Gone) Model.erase(std::find(Model.begin(), Model.end(), Name));
        }
        // ASSERT stops the walk at the first step where list and model part, naming the step and
        // the name.
        ASSERT_EQ(M.m_GraphicList, Model) << "step " << Step << ", " << Name;
    }
}

TEST(DrawManagerRegistry, UnloadAllRetriesAFailureAfterEveryLaterSuccess) {
    RecordingDrawManager M;
    for (const char* Name : {"A", "B", "C"}) M.LoadGraphic(Name);
    M.ClearCalls();
    M.FailUnload("B");
    // B fails, so UnloadAllGraphic returns false and B alone stays listed.
    EXPECT_FALSE(M.UnloadAllGraphic());
    // After C succeeds, the failed B is tried once more, giving four calls for three names.
    EXPECT_EQ(M.Calls(), Lines({"_UnloadGraphic(A)", "_UnloadGraphic(B)", "_UnloadGraphic(C)", "_UnloadGraphic(B)"}));
    EXPECT_EQ(M.m_GraphicList, Names({"B"}));

    M.SucceedUnload("B");
    EXPECT_TRUE(M.UnloadAllGraphic());
    EXPECT_TRUE(M.m_GraphicList.empty());
    EXPECT_TRUE(M.UnloadAllGraphic());  // nothing left: nothing called
    // Four calls from the first teardown, one from the second and none from the third make 5.
    EXPECT_EQ(M.CallsOf("_UnloadGraphic").size(), 5u);
}

// The walk of the teardown, name by name: which unloads it asks for, in what
// order, and what it leaves. Afterwards the registry's look-up must agree
// with its list: a name left is not loaded again, a name gone is, and each
// name left goes alone when it finally unloads.
TEST(DrawManagerRegistry, UnloadAllWalksInItsOrderAndLeavesListAndLookUpAgreeing) {
    struct Case {
        Lines Loaded, Failing, Unloads;
        Names Left;
    };
    // Each case gives the loaded names in order, those whose unload fails, the calls expected and
    // the names left. The walk unloads in list order and, after every success, retries each
    // earlier failure in order: with A and C failing among A, B, C, D it goes A, B, A, C, D, A, C.
    // A failure with no later success is not retried, as when C fails last.
    const Case Cases[] = {
        {{}, {}, {}, {}},
        {{"A", "B", "C"}, {}, {"A", "B", "C"}, {}},
        {{"A", "B", "C"}, {"C"}, {"A", "B", "C"}, {"C"}},
        {{"A", "B", "C"}, {"A"}, {"A", "B", "A", "C", "A"}, {"A"}},
        {{"A", "B", "C", "D"}, {"A", "C"}, {"A", "B", "A", "C", "D", "A", "C"}, {"A", "C"}},
        {{"A", "B", "C", "D", "E"}, {"B", "D"}, {"A", "B", "C", "B", "D", "E", "B", "D"}, {"B", "D"}},
        {{"A", "B", "C"}, {"A", "B", "C"}, {"A", "B", "C"}, {"A", "B", "C"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Loaded) + " failing " + ::testing::PrintToString(C.Failing));
        RecordingDrawManager M;
        for (const std::string& Name : C.Loaded) M.LoadGraphic(Name.c_str());
        for (const std::string& Name : C.Failing) M.FailUnload(Name);
        M.ClearCalls();
        // The teardown reports success only when no name fails.
        EXPECT_EQ(M.UnloadAllGraphic(), C.Failing.empty());
        Lines Expected;
        for (const std::string& Name : C.Unloads) Expected.push_back("_UnloadGraphic(" + Name + ")");
        EXPECT_EQ(M.Calls(), Expected);
        EXPECT_EQ(M.m_GraphicList, C.Left);

        M.ClearCalls();
        // Every load succeeds: names left are answered from the look-up without a call, and names
        // gone are loaded again and appended after those left.
        for (const std::string& Name : C.Loaded) EXPECT_TRUE(M.LoadGraphic(Name.c_str()));
        Names Now = C.Left;
        Lines Reloads;
        for (const std::string& Name : C.Loaded) {
            if (std::find(C.Left.begin(), C.Left.end(), Name) != C.Left.end()) continue;
            Reloads.push_back("_LoadGraphic(" + Name + ")");
            Now.push_back(Name);
        }
        EXPECT_EQ(M.Calls(), Reloads);
        ASSERT_EQ(M.m_GraphicList, Now);
        // Every name goes on its own, from the back, so each removal must find
        // its own place in the list.
        for (const std::string& Name : C.Failing) M.SucceedUnload(Name);
        while (!Now.empty()) {
            EXPECT_TRUE(M.UnloadGraphic(Now.back().c_str()));
            Now.pop_back();
            ASSERT_EQ(M.m_GraphicList, Now);
        }
        // Once every name has gone, the recording back-end holds no picture.
        EXPECT_TRUE(M.Loaded().empty());
    }
}

// Setters that take a rectangle stop the program on a bad one.

TEST(DrawManagerSettingsDeathTest, BadRectanglesStopTheSetterWithItsOwnText) {
    struct Case {
        const char* Setter;
        std::function<void(BaseDrawManager&)> Call;
        const char* Text;  // UTF-8, as standard error shows it
    };
    // Good is a valid source rectangle, so a case can make only a later SetSelectWindow rectangle
    // bad.
    const RECT Good = MakeRect(0, 0, 10, 10);
    const Case Cases[] = {
        {"SetTextWindow rectangle",
         [](BaseDrawManager& M) {
             // Right 5 lies left of left 10, which the position check refuses.
             M.SetTextWindow({10, 10, 5, 20}, 0, 255, 1, 0);
         },
         U8("矩形の指定が間違っています！\n（SetTextWindow.Position = {10, 10, 5, 20}）")},
        {"SetTextWindow rectangle, bottom above top",
         [](BaseDrawManager& M) {
             // Left and right are both -5, so a zero width passes, but bottom 9 above top 10 does
             // not; negative corners alone are allowed for a window position.
             M.SetTextWindow({-5, 10, -5, 9}, 0, 255, 1, 0);
         },
         U8("矩形の指定が間違っています！\n（SetTextWindow.Position = {-5, 10, -5, 9}）")},
        {"SetTextWindow picture",
         [](BaseDrawManager& M) {
             // A source rectangle may not start at a negative x or y, unlike a window position.
             M.SetTextWindow("w.png", 0, 0, 255, {-1, 0, 10, 10});
         },
         U8("転送元矩形の指定が間違っています！\n（SetTextWindow.SrcRect = {-1, 0, 10, 10}）")},
        {"SetTextCursorNone",
         [](BaseDrawManager& M) {
             M.SetTextCursorNone("c.png", 0, 0, 255, {0, -2, 10, 10}, false);
         },
         U8("転送元矩形の指定が間違っています！\n（SetTextCursorNone.SrcRect = {0, -2, 10, 10}）")},
        {"SetTextCursorClick",
         [](BaseDrawManager& M) {
             M.SetTextCursorClick("c.png", 0, 0, 255, {5, 0, 4, 10}, false);
         },
         U8("転送元矩形の指定が間違っています！\n（SetTextCursorClick.SrcRect = {5, 0, 4, 10}）")},
        {"SetTextCursorGoNext",
         [](BaseDrawManager& M) {
             M.SetTextCursorGoNext("c.png", 0, 0, 255, {0, 5, 10, 4}, true);
         },
         U8("転送元矩形の指定が間違っています！\n（SetTextCursorGoNext.SrcRect = {0, 5, 10, 4}）")},
        {"SetTextCursorBackLog",
         [](BaseDrawManager& M) {
             // Left and top of -1 are enough to fail, even with right and bottom at 0.
             M.SetTextCursorBackLog("c.png", 0, 0, 255, {-1, -1, 0, 0}, true);
         },
         U8("転送元矩形の指定が間違っています！\n（SetTextCursorBackLog.SrcRect = {-1, -1, 0, 0}）")},
        {"SetSelectWindow, Normal first",
         [Good](BaseDrawManager& M) {
             // The first and third rectangles are both bad, yet only Normal is named: the checks
             // run Normal, OnCursor, OnHold and stop at the first failure.
             M.SetSelectWindow("s.png", 255, {0, 0, -1, 0}, Good, {-1, 0, 0, 0});
         },
         U8("転送元矩形の指定が間違っています！\n（SetSelectWindow[Normal].SrcRect = {0, 0, -1, 0}）")},
        {"SetSelectWindow, OnCursor before OnHold",
         [Good](BaseDrawManager& M) {
             // Bottom 8 lies above top 9; OnCursor is reported although OnHold is bad too.
             M.SetSelectWindow("s.png", 255, Good, {0, 9, 0, 8}, {-1, 0, 0, 0});
         },
         U8("転送元矩形の指定が間違っています！\n（SetSelectWindow[OnCursor].SrcRect = {0, 9, 0, 8}）")},
        {"SetSelectWindow, OnHold",
         [Good](BaseDrawManager& M) {
             M.SetSelectWindow("s.png", 255, Good, Good, {-1, 0, 0, 0});
         },
         U8("転送元矩形の指定が間違っています！\n（SetSelectWindow[OnHold].SrcRect = {-1, 0, 0, 0}）")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Setter);
        // The setter runs in a child process with the manager bound to a FakeNovelEngine.
        // std::exit(0) after the call makes a setter that returns fail the EXIT_FAILURE
        // expectation, and the text must follow the prefix and end in a newline.
        EXPECT_EXIT(
            {
                tovrel_test::FakeNovelEngine Engine;
                RecordingDrawManager M;
                M.SetNovelEngine(&Engine);
                C.Call(M);
                std::exit(0);
            },
            testing::ExitedWithCode(EXIT_FAILURE), testing::HasSubstr(std::string(U8("エラー！: ")) + C.Text + "\n"));
    }
}

TEST(DrawManagerSettings, EdgeRectanglesPassTheSetters) {
    // Empty rectangles pass both tests; negative corners pass the window's.
    RecordingDrawManager M;
    // A zero-sized window at negative corners is stored as given.
    M.SetTextWindow({-10, -10, -10, -10}, 0, 255, 0, 0);
    // An empty source rectangle still switches the text window to picture mode, and the negative X
    // and Y are kept.
    M.SetTextWindow("w.png", -3, -4, 255, {0, 0, 0, 0});
    M.SetTextCursorBackLog("c.png", 0, 0, 255, {7, 7, 7, 7}, false);
    M.SetSelectWindow("s.png", 255, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2});
    EXPECT_EQ(tovrel_test::RectText(M.m_TextWindowPosition), "{-10, -10, -10, -10}");
    EXPECT_TRUE(M.m_IsTextWindowGraphic);
    EXPECT_EQ(M.m_TextWindowX, -3);
    EXPECT_EQ(tovrel_test::RectText(M.m_TextCursorSrcRect[3]), "{7, 7, 7, 7}");
    EXPECT_TRUE(M.m_IsSelectWindowGraphic);

    // Each mode's setter keeps the other mode's fields.
    M.SetTextWindow(MakeRect(1, 1, 2, 2), RGB(1, 0, 0), 10, 2, RGB(0, 1, 0));
    EXPECT_FALSE(M.m_IsTextWindowGraphic);
    EXPECT_EQ(M.m_TextWindowFileName, "w.png");
    // Alpha is one field for both modes, so the rectangle setter replaces the 255 given with the
    // picture.
    EXPECT_EQ(M.m_TextWindowA, 10);
    M.SetSelectWindow(3, 1, 2, 3, 40, 5, 4, 5, 6);
    EXPECT_FALSE(M.m_IsSelectWindowGraphic);
    EXPECT_EQ(M.m_SelectWindowFileName, "s.png");
    // The picture-mode source rectangles survive the switch back to rectangle mode.
    EXPECT_EQ(tovrel_test::RectText(M.m_SelectSrcRect[1]), "{1, 1, 1, 1}");
}
