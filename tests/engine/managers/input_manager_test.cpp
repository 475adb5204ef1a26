/*
 * Tests the input-manager interface through a scripted double that replays one mouse snapshot per
 * Update call and records which primitives it is asked. When TOVREL_VIRTUAL_SLOTS is defined, the
 * first test fixes the slot order of all the interface's operations. The table of questions pairs
 * each high-level question with the answer it must give, worked out from the previous and current
 * snapshot by Expected, and with the one primitive it may ask. The sequence test calls Update once
 * per frame before asking anything and carries the snapshot over as the next frame's Before.
 * Further tests cover one-frame pushes, the wait counter and side-effect-free construction and
 * destruction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "managers/BaseInputManager.h"
#include "support/ScriptedInputManager.h"
#include "support/VirtualSlot.h"

namespace {

using nsTovrelLib::BaseInputManager;
using nsTovrelLib::IInputManager;
using tovrel_test::MouseSnapshot;
using tovrel_test::ScriptedInputManager;

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::ExpectInOrder;
using tovrel_test::VirtualSlot;

// Each operation's slot number is taken from its member pointer and the list is checked against
// the interface's declaration order starting at the first slot, so a reordered or inserted
// declaration shifts slots the plug-ins rely on and fails here.
TEST(InputManager, PlugInsFindEveryOperationAtItsSlot) {
    const std::vector<long> Slots = {
        VirtualSlot(&IInputManager::IsLButtonHold),    VirtualSlot(&IInputManager::IsLButtonPush),
        VirtualSlot(&IInputManager::IsLButtonRelease), VirtualSlot(&IInputManager::IsMButtonHold),
        VirtualSlot(&IInputManager::IsMButtonPush),    VirtualSlot(&IInputManager::IsMButtonRelease),
        VirtualSlot(&IInputManager::IsRButtonHold),    VirtualSlot(&IInputManager::IsRButtonPush),
        VirtualSlot(&IInputManager::IsRButtonRelease), VirtualSlot(&IInputManager::GetMousePos),
        VirtualSlot(&IInputManager::GetMouseWheel),    VirtualSlot(&IInputManager::IsBackLog),
        VirtualSlot(&IInputManager::IsConfig),         VirtualSlot(&IInputManager::IsMenu),
        VirtualSlot(&IInputManager::IsSave),           VirtualSlot(&IInputManager::IsLoad),
        VirtualSlot(&IInputManager::IsStop),           VirtualSlot(&IInputManager::IsExit),
        VirtualSlot(&IInputManager::IsReturnBackLog),  VirtualSlot(&IInputManager::IsReturnConfig),
        VirtualSlot(&IInputManager::IsReturnMenu),     VirtualSlot(&IInputManager::IsReturnSave),
        VirtualSlot(&IInputManager::IsReturnLoad),     VirtualSlot(&IInputManager::IsAutoOn),
        VirtualSlot(&IInputManager::IsAutoOff),        VirtualSlot(&IInputManager::IsSkipOn),
        VirtualSlot(&IInputManager::IsSkipOff),        VirtualSlot(&IInputManager::IsClickText),
        VirtualSlot(&IInputManager::IsHideWindow),     VirtualSlot(&IInputManager::IsScrollUp),
        VirtualSlot(&IInputManager::IsScrollDown),     VirtualSlot(&IInputManager::IsHoldSelect),
        VirtualSlot(&IInputManager::IsPushSelect),     VirtualSlot(&IInputManager::IsClickSelect),
        VirtualSlot(&IInputManager::IsHoldButton),     VirtualSlot(&IInputManager::IsPushButton),
        VirtualSlot(&IInputManager::IsClickButton),    VirtualSlot(&IInputManager::IsHoldUI),
        VirtualSlot(&IInputManager::IsPushUI),         VirtualSlot(&IInputManager::IsClickUI),
        VirtualSlot(&IInputManager::CountDownWait),    VirtualSlot(&IInputManager::IsWait),
        VirtualSlot(&IInputManager::SetWait),
    };
    ExpectInOrder(Slots, 0);
    // Forty-three entries, which is why the base class's destructor starts at slot 43 and Update
    // sits at 45 in the manager-slots test.
    EXPECT_EQ(Slots.size(), 43u);
    // The interface has no destructor slot: the first slot the base adds
    // follows the last question directly.
    EXPECT_EQ(sizeof(IInputManager), sizeof(void*));
}
#endif

// What a question answers, read off the last two snapshots.
enum class Signal { Never, LHold, LPush, LRelease, MPush, RPush, WheelAway, WheelTowards };

// Push and release compare the two frames, while hold and the wheel read only the current one; for
// example, Before.L true and Now.L false make LRelease true and both LHold and LPush false.
bool Expected(Signal S, const MouseSnapshot& Before, const MouseSnapshot& Now) {
    switch (S) {
        case Signal::Never: return false;
        case Signal::LHold: return Now.L;
        case Signal::LPush: return Now.L && !Before.L;
        case Signal::LRelease: return !Now.L && Before.L;
        case Signal::MPush: return Now.M && !Before.M;
        case Signal::RPush: return Now.R && !Before.R;
        case Signal::WheelAway: return Now.Wheel > 0;
        case Signal::WheelTowards: return Now.Wheel < 0;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return false;
}

struct Question {
    const char* Name;
    // A member pointer into the interface, so the call below goes through the virtual table
    // exactly as a plug-in's call would.
    bool (IInputManager::*Ask)();
    Signal Answer;
    const char* Primitive;  // the one primitive it asks, or null
};

// Rows with Signal::Never carry a null primitive, meaning the question must answer false without
// touching the mouse at all.
const Question kQuestions[] = {
    {"IsBackLog", &IInputManager::IsBackLog, Signal::WheelAway, "GetMouseWheel"},
    {"IsConfig", &IInputManager::IsConfig, Signal::Never, nullptr},
    {"IsMenu", &IInputManager::IsMenu, Signal::MPush, "IsMButtonPush"},
    {"IsSave", &IInputManager::IsSave, Signal::Never, nullptr},
    {"IsLoad", &IInputManager::IsLoad, Signal::Never, nullptr},
    {"IsStop", &IInputManager::IsStop, Signal::Never, nullptr},
    {"IsExit", &IInputManager::IsExit, Signal::Never, nullptr},
    {"IsReturnBackLog", &IInputManager::IsReturnBackLog, Signal::RPush, "IsRButtonPush"},
    {"IsReturnConfig", &IInputManager::IsReturnConfig, Signal::RPush, "IsRButtonPush"},
    {"IsReturnMenu", &IInputManager::IsReturnMenu, Signal::RPush, "IsRButtonPush"},
    {"IsReturnSave", &IInputManager::IsReturnSave, Signal::RPush, "IsRButtonPush"},
    {"IsReturnLoad", &IInputManager::IsReturnLoad, Signal::RPush, "IsRButtonPush"},
    {"IsAutoOn", &IInputManager::IsAutoOn, Signal::Never, nullptr},
    {"IsAutoOff", &IInputManager::IsAutoOff, Signal::LPush, "IsLButtonPush"},
    {"IsSkipOn", &IInputManager::IsSkipOn, Signal::Never, nullptr},
    {"IsSkipOff", &IInputManager::IsSkipOff, Signal::LPush, "IsLButtonPush"},
    {"IsClickText", &IInputManager::IsClickText, Signal::LPush, "IsLButtonPush"},
    {"IsHideWindow", &IInputManager::IsHideWindow, Signal::RPush, "IsRButtonPush"},
    {"IsScrollUp", &IInputManager::IsScrollUp, Signal::WheelAway, "GetMouseWheel"},
    {"IsScrollDown", &IInputManager::IsScrollDown, Signal::WheelTowards, "GetMouseWheel"},
    {"IsHoldSelect", &IInputManager::IsHoldSelect, Signal::LHold, "IsLButtonHold"},
    {"IsPushSelect", &IInputManager::IsPushSelect, Signal::LPush, "IsLButtonPush"},
    {"IsClickSelect", &IInputManager::IsClickSelect, Signal::LRelease, "IsLButtonRelease"},
    {"IsHoldButton", &IInputManager::IsHoldButton, Signal::LHold, "IsLButtonHold"},
    {"IsPushButton", &IInputManager::IsPushButton, Signal::LPush, "IsLButtonPush"},
    {"IsClickButton", &IInputManager::IsClickButton, Signal::LRelease, "IsLButtonRelease"},
    {"IsHoldUI", &IInputManager::IsHoldUI, Signal::LHold, "IsLButtonHold"},
    {"IsPushUI", &IInputManager::IsPushUI, Signal::LPush, "IsLButtonPush"},
    {"IsClickUI", &IInputManager::IsClickUI, Signal::LRelease, "IsLButtonRelease"},
};

// Wheel defaults to 0, a resting wheel, so only the wheel sequence needs the fourth argument.
MouseSnapshot Buttons(bool L, bool M, bool R, int Wheel = 0) {
    MouseSnapshot S;
    S.L = L;
    S.M = M;
    S.R = R;
    S.Wheel = Wheel;
    return S;
}

// Every button goes down, stays down and comes up, alone and together with
// the others, and the wheel turns both ways and rests.
const std::vector<std::vector<MouseSnapshot>> kSequences = {
    {Buttons(true, false, false), Buttons(true, false, false), Buttons(false, false, false),
     Buttons(false, false, false)},
    {Buttons(false, true, false), Buttons(false, true, false), Buttons(false, false, false)},
    {Buttons(false, false, true), Buttons(false, false, true), Buttons(false, false, false)},
    {Buttons(true, true, true), Buttons(false, true, false), Buttons(true, false, true), Buttons(false, false, false)},
    {Buttons(false, false, false, 120), Buttons(false, false, false, 0), Buttons(false, false, false, -120),
     Buttons(true, false, false, 1), Buttons(false, false, false, -1)},
};

// In the wheel sequence, frame 0 with 120 makes IsBackLog and IsScrollUp true, frame 2 with -120
// makes IsScrollDown true, and frame 3 with 1 counts as away again while also pushing the left
// button.
TEST(InputManager, EveryQuestionFollowsItsPrimitiveOverSnapshotSequences) {
    for (std::size_t Seq = 0; Seq < kSequences.size(); ++Seq) {
        ScriptedInputManager Input(kSequences[Seq]);
        MouseSnapshot Before;  // every button up before the first snapshot
        for (std::size_t Frame = 0; Frame < kSequences[Seq].size(); ++Frame) {
            // Update comes first, so even frame 0 is answered from the first snapshot rather than
            // from the all-up start.
            Input.Update();
            const MouseSnapshot& Now = kSequences[Seq][Frame];
            for (const Question& Q : kQuestions) {
                SCOPED_TRACE(testing::Message() << Q.Name << " in sequence " << Seq << ", frame " << Frame);
                // Cleared per question so the recorded calls belong to this question's two asks
                // only.
                Input.ClearCalls();
                const bool Want = Expected(Q.Answer, Before, Now);
                // Asked twice: the answer holds for the whole frame, and each
                // call asks its primitive anew.
                EXPECT_EQ((Input.*Q.Ask)(), Want);
                EXPECT_EQ((Input.*Q.Ask)(), Want);
                std::vector<std::string> WantCalls;
                // A null primitive leaves the expected list empty, so a Never question that asked
                // anything would fail.
                if (Q.Primitive) WantCalls = {Q.Primitive, Q.Primitive};
                EXPECT_EQ(Input.Calls(), WantCalls);
            }
            // Moved on only after every question has been asked, so each push and release in the
            // frame is judged against the same previous snapshot.
            Before = Now;
        }
    }
}

TEST(InputManager, APushOrAWheelStepLastsOneFrame) {
    // One snapshot with the right button down and the wheel turned away.
    ScriptedInputManager Input({Buttons(false, false, true, 120)});
    Input.Update();
    EXPECT_TRUE(Input.IsReturnBackLog());
    EXPECT_TRUE(Input.IsBackLog());
    EXPECT_TRUE(Input.IsScrollUp());
    // The script is used up: the button stays down and the wheel rests.
    Input.Update();
    // The hold still reads true, which shows that the button state survived the second Update.
    EXPECT_TRUE(Input.IsRButtonHold());
    // IsHideWindow answers a push, and the button was already down in the frame before.
    EXPECT_FALSE(Input.IsHideWindow());
    EXPECT_FALSE(Input.IsBackLog());
    EXPECT_FALSE(Input.IsScrollUp());
}

// The counter starts at zero, a countdown at zero leaves it there, and SetWait(3) needs exactly
// three countdowns before IsWait turns false.
TEST(InputManager, WaitCounterCountsDownToZeroAndStays) {
    ScriptedInputManager Input;
    EXPECT_FALSE(Input.IsWait());
    Input.CountDownWait();
    EXPECT_FALSE(Input.IsWait());

    Input.SetWait(3);
    for (int Left = 3; Left > 0; --Left) {
        EXPECT_TRUE(Input.IsWait()) << Left << " countdowns to go";
        Input.CountDownWait();
    }
    EXPECT_FALSE(Input.IsWait());
    Input.CountDownWait();
    EXPECT_FALSE(Input.IsWait());

    Input.SetWait(5);
    // A later SetWait replaces the earlier value instead of adding to it, so 5 followed by 0 ends
    // the wait.
    Input.SetWait(0);
    EXPECT_FALSE(Input.IsWait());
    // The counter is pure bookkeeping: it asks the mouse nothing.
    EXPECT_TRUE(Input.Calls().empty());
}

// A press held over a button for two frames and released: the button sets
// the wait on every frame it is held, so a command asking in the same frame
// sees it, and on the frame of the release the wait is over.
TEST(InputManager, AButtonPressIsAWaitUntilTheReleaseFrame) {
    // Frame order per iteration: Update, then the countdown, then the button renews the wait while
    // held, then the command reads it.
    ScriptedInputManager Input({Buttons(true, false, false), Buttons(true, false, false),
                                Buttons(false, false, false)});
    std::vector<bool> WaitSeenByCommand;
    for (int Frame = 0; Frame < 3; ++Frame) {
        Input.Update();
        // Frame 1 counts the wait from 1 to 0 and the still-held button sets it back to 1; in
        // frame 2 the release makes IsHoldButton false, so the zero stands.
        Input.CountDownWait();
        if (Input.IsHoldButton()) Input.SetWait(1);
        WaitSeenByCommand.push_back(Input.IsWait());
    }
    EXPECT_EQ(WaitSeenByCommand, (std::vector<bool>{true, true, false}));
}

TEST(InputManager, ConstructionAndDestructionAskNoPrimitive) {
    // A primitive reached from the base's constructor or destructor would be
    // a pure virtual call and abort the program.
    auto* Input = new ScriptedInputManager;
    // Construction alone recorded no call.
    EXPECT_TRUE(Input->Calls().empty());
    BaseInputManager* Owner = Input;
    // Deleting through the base pointer runs the scripted class's destructor through the base's
    // virtual destructor, which is the path an owner of a BaseInputManager takes.
    delete Owner;
}

}  // namespace
