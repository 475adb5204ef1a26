// The button update, frame by frame over scripted mouse snapshots: the
// cursor and click sounds, the press and its release calling the label, the
// picture of each page, and what disabled buttons show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CommandHeap.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/ModelSoundManager.h"
#include "support/RecordingDrawManager.h"
#include "support/ScriptedInputManager.h"

using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::FakeNovelEngine;
using tovrel_test::ModelSoundManager;
using tovrel_test::MouseSnapshot;
using tovrel_test::RecordingDrawManager;
using tovrel_test::ScriptedInputManager;
using Names = std::vector<std::string>;

namespace {

constexpr int kReturnIndex = 3;

class ButtonUpdate : public testing::Test {
protected:
    ButtonUpdate() {
        Engine.SetTaskManager(&TM);
        Engine.SetDrawManager(&Draw);
        Engine.SetInputManager(&Input);
        Engine.SetSoundManager(&Sound);
        TM.SetNovelEngine(&Engine);
        Engine.LabelHeap().Set("@menu", 12);
        Engine.LabelHeap().Set("@other", 30);
        Engine.Commands().PushIterator(kReturnIndex);
        TM.LeaveBRCS();  // input accepted
    }
    ~ButtonUpdate() override { SetTMAccessor(nullptr); }

    // A 50 x 20 button whose four states lie one under the other in its
    // picture, page 1 at X 0 and page 0 at X 100, shown at (X, Y) of the
    // front page (1); page 0 stands far away.
    void MakeButton(const char* Name, int X, int Y, const char* Label) {
        TM.AddButton(Name);
        SetTMAccessor(&Engine);
        for (int Side = 0; Side < 2; ++Side) {
            const bool Page1 = TM.BackPage() == 1;
            const int Left = Page1 ? 0 : 100;
            TM.SetButtonGraphic(Name, "button.png", 0, Left, 0, Left + 50, 20, Left, 20, Left + 50, 40, Left, 40,
                                Left + 50, 60, Left, 60, Left + 50, 80, 1, 1, 0);
            TM.SetButtonPosition(Name, Page1 ? X : 5000, Page1 ? Y : 5000, 0, 255);
            TM.SetButtonShow(Name, true);
            GetTMAccessor()->FlipPage();
        }
        if (TM.m_Page != 1) GetTMAccessor()->FlipPage();
        TM.SetButtonDestLabel(Name, Label);
        TM.SetButtonEnable(Name, true);
    }

    // One frame as the normal scene runs it.
    void Frame(int X, int Y, bool L) {
        MouseSnapshot S;
        S.X = X, S.Y = Y, S.L = L;
        Input.Queue(S);
        Input.Update();
        Input.CountDownWait();
        TM.UpdateButtons();
    }

    // The state each page of a button shows, by the top of its source
    // rectangle: "Normal", "OnCursor", "OnHold" or "Disable"; page 1 first.
    Names Shows(const char* Name) {
        static const char* const States[] = {"Normal", "OnCursor", "OnHold", "Disable"};
        const Button& B = TM.m_Buttons.at(Name);
        Names Pages;
        for (unsigned Page : {1u, 0u}) {
            const RECT& R = B.Sprite[Page].SrcRect;
            EXPECT_EQ(R.left, Page == 1 ? 0 : 100) << "each page from its own entries";
            Pages.push_back(States[R.top / 20]);
        }
        return Pages;
    }

    // The sound effects played since the last look.
    Names Played() {
        Names Effects;
        for (const std::string& Call : Sound.Log)
            if (Call.rfind("_PlaySE(", 0) == 0) Effects.push_back(Call.substr(8, Call.size() - 9));
        Sound.ClearLog();
        return Effects;
    }

    int Current() { return Engine.Commands().GetIterator(); }

    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    ScriptedInputManager Input;
    ModelSoundManager Sound;
    TaskManager TM;
};

const Names kNormal{"Normal", "Normal"};
const Names kOnCursor{"OnCursor", "OnCursor"};
const Names kOnHold{"OnHold", "OnHold"};
const Names kDisable{"Disable", "Disable"};

}  // namespace

TEST_F(ButtonUpdate, PressAndReleaseOverTheButtonCallsItsLabel) {
    MakeButton("go", 100, 200, "@menu");
    TM.SetButtonSE("go", "cursor.wav", "click.wav");

    Frame(99, 200, false);  // one pixel to the left
    EXPECT_EQ(Shows("go"), kNormal);
    EXPECT_EQ(Played(), Names{});

    Frame(150, 220, false);  // the bottom right corner belongs to it
    EXPECT_EQ(Shows("go"), kOnCursor);
    EXPECT_EQ(Played(), Names{"cursor.wav"});
    Frame(140, 210, false);
    EXPECT_EQ(Played(), Names{}) << "staying inside plays nothing";

    Frame(140, 210, true);
    EXPECT_EQ(Played(), Names{"click.wav"});
    EXPECT_EQ(Shows("go"), kOnHold);
    EXPECT_TRUE(Input.IsWait()) << "the press belongs to the button";
    Frame(141, 211, true);
    EXPECT_EQ(Played(), Names{});
    EXPECT_TRUE(Input.IsWait());
    EXPECT_EQ(Current(), kReturnIndex) << "no call before the release";

    Frame(141, 211, false);
    EXPECT_EQ(Current(), 12);
    EXPECT_EQ(Shows("go"), kOnCursor);
    EXPECT_EQ(Played(), Names{});
    Engine.Commands().PopIterator();
    EXPECT_EQ(Current(), kReturnIndex) << "a subroutine call returns where it was";

    Frame(200, 300, false);
    Frame(100, 200, false);  // back in at the top left corner
    EXPECT_EQ(Played(), Names{"cursor.wav"});
}

TEST_F(ButtonUpdate, ReleaseAfterLeavingMakesNoCallEvenBackInside) {
    MakeButton("go", 100, 200, "@menu");
    TM.SetButtonSE("go", "cursor.wav", "click.wav");

    Frame(110, 210, false);
    Frame(110, 210, true);
    Frame(300, 300, true);  // out with the button down
    EXPECT_EQ(Shows("go"), kNormal);
    Frame(110, 210, true);  // back in, still down: held look, but no press
    EXPECT_EQ(Shows("go"), kOnHold);
    Frame(110, 210, false);
    EXPECT_EQ(Current(), kReturnIndex);
    EXPECT_EQ(Played(), (Names{"cursor.wav", "click.wav", "cursor.wav"}));

    Frame(300, 300, true);  // a press that starts elsewhere
    Frame(110, 210, false);
    EXPECT_EQ(Current(), kReturnIndex);

    // Released in the very frame the pointer leaves: no call either.
    Frame(110, 210, true);
    Frame(300, 300, false);
    EXPECT_EQ(Current(), kReturnIndex);
    EXPECT_EQ(Shows("go"), kNormal);
    EXPECT_FALSE(TM.m_Buttons.at("go").IsHold);
}

TEST_F(ButtonUpdate, OverlappingButtonsBothCallTheLaterNameLast) {
    MakeButton("a", 100, 200, "@menu");
    MakeButton("b", 120, 210, "@other");

    Frame(130, 215, false);
    Frame(130, 215, true);
    Frame(130, 215, false);
    EXPECT_EQ(Current(), 30) << "b's label runs first";
    Engine.Commands().PopIterator();
    EXPECT_EQ(Current(), 12);
}

TEST_F(ButtonUpdate, DisabledButtonsIgnoreThePointerAndShowTheirState) {
    MakeButton("on", 100, 200, "@menu");
    MakeButton("off", 100, 200, "@other");
    TM.SetButtonSE("on", "cursor.wav", "click.wav");
    TM.SetButtonSE("off", "cursor.wav", "click.wav");
    TM.SetButtonEnable("off", false);
    Frame(110, 210, false);
    EXPECT_EQ(Played(), Names{"cursor.wav"});
    EXPECT_EQ(Shows("off"), kDisable);

    // While input is not accepted, a button that was enabled looks idle.
    TM.EnterBRCS();
    Frame(300, 300, false);
    Frame(110, 210, false);
    Frame(110, 210, true);
    Frame(110, 210, false);
    EXPECT_EQ(Played(), Names{});
    EXPECT_EQ(Current(), kReturnIndex);
    EXPECT_FALSE(Input.IsWait());
    EXPECT_EQ(Shows("on"), kNormal);
    EXPECT_EQ(Shows("off"), kDisable);
    EXPECT_TRUE(TM.m_Buttons["on"].IsOnCursor) << "left as it was when BRCS began";

    TM.LeaveBRCS();
    Frame(300, 300, false);
    EXPECT_EQ(Shows("on"), kNormal);
    Frame(110, 210, false);
    EXPECT_EQ(Shows("on"), kOnCursor);
    EXPECT_EQ(Played(), Names{"cursor.wav"});
}
