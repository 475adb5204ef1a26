// The kit's mouse snapshot fed with scripted window events, and the desktop
// input back-end's questions over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputManagerfK.h"
#include "SoundInputApp.h"
#include "kit/CFixMouse.h"

using tovrel_test::SoundInputApp;
using B = KitMouseButton;

namespace {

// The latest snapshot as "L:hold,push R:release @x,y w=120", naming only
// what is true and a wheel that moved.
std::string Describe(const CFixMouse& M) {
    // The expected strings rely on KitMouseButton values 0, 1 and 2 being Left, Middle and Right,
    // matching the Names order.
    std::string Out;
    const char* Names[] = {"L", "M", "R"};
    for (int I = 0; I < 3; ++I) {
        B Button = static_cast<B>(I);
        std::string States;
        if (M.IsHold(Button)) States += ",hold";
        if (M.IsPush(Button)) States += ",push";
        if (M.IsRelease(Button)) States += ",release";
        // substr(1) drops the leading comma; a button with no true state is left out, and each
        // named button ends in a space before the "@".
        if (!States.empty()) Out += std::string(Names[I]) + ":" + States.substr(1) + " ";
    }
    int X = 0, Y = 0;
    M.GetXY(&X, &Y);
    Out += "@" + std::to_string(X) + "," + std::to_string(Y);
    // The wheel is shown only when it moved; in these tests one notch reads as 120.
    if (M.GetWheelDelta() != 0) Out += " w=" + std::to_string(M.GetWheelDelta());
    return Out;
}

// A step's events are applied, then Update takes the snapshot that Want is compared against.
struct Step {
    std::function<void(CFixMouse&)> Events;  // before the snapshot
    std::string Want;                        // the snapshot after them
};

struct Script {
    const char* Name;
    std::vector<Step> Steps;
};

// Nothing lets a snapshot move on with no new events, which shows that an edge lasts for one
// snapshot only.
auto Nothing = [](CFixMouse&) {};
// Button and position are captured by value, because the lambda runs after Down has returned.
auto Down(B Button, int X, int Y) {
    return [=](CFixMouse& M) { M.OnButton(Button, true, X, Y); };
}
auto Up(B Button, int X, int Y) {
    return [=](CFixMouse& M) { M.OnButton(Button, false, X, Y); };
}

TEST(FixMouse, SnapshotsFollowTheEvents) {
    const Script Scripts[] = {
        {"no edge before the second snapshot",
         {{Down(B::Left, 10, 20), "L:hold @10,20"},
          {Nothing, "L:hold @10,20"},
          {Up(B::Left, 10, 20), "L:release @10,20"},
          {Nothing, "@10,20"}}},
        {"a press and release between two snapshots is a click",
         {{Nothing, "@0,0"},
          {[](CFixMouse& M) {
               // Press and release within one interval: this snapshot shows hold and push, and the
               // release arrives one snapshot later, so the click is not lost.
               M.OnButton(B::Right, true, 5, 6);
               M.OnButton(B::Right, false, 5, 6);
           },
           "R:hold,push @5,6"},
          {Nothing, "R:release @5,6"},
          {Nothing, "@5,6"}}},
        {"the wheel turned since the last snapshot, positive away from the user",
         {{Nothing, "@0,0"},
          {[](CFixMouse& M) { M.OnWheel(1); }, "@0,0 w=120"},
          {Nothing, "@0,0"},
          {[](CFixMouse& M) {
               // Notches add up between snapshots: -2 + 1 = -1, read as -120.
               M.OnWheel(-2);
               M.OnWheel(1);
           },
           "@0,0 w=-120"}}},
        {"outside the window the left and right buttons are up",
         {{[](CFixMouse& M) {
               // OnLeave releases left and right but keeps middle held; OnEnter pushes left and
               // right again.
               M.OnButton(B::Left, true, 400, 300);
               M.OnButton(B::Middle, true, 400, 300);
               M.OnButton(B::Right, true, 400, 300);
           },
           "L:hold M:hold R:hold @400,300"},
          {[](CFixMouse& M) { M.OnLeave(); }, "L:release M:hold R:release @400,300"},
          {[](CFixMouse& M) { M.OnEnter(); }, "L:hold,push M:hold R:hold,push @400,300"}}},
        {"a drag past the client area",
         {{Down(B::Left, 100, 100), "L:hold @100,100"},
          {[](CFixMouse& M) { M.OnMotion(-5, 700); }, "L:release @-5,700"},
          {[](CFixMouse& M) { M.OnMotion(799, 599); }, "L:hold,push @799,599"},
          {[](CFixMouse& M) { M.OnMotion(800, 599); }, "L:release @800,599"}}},
        {"losing the mouse lets every button go",
         {{Down(B::Middle, 1, 1), "M:hold @1,1"},
          {[](CFixMouse& M) { M.OnFocusLost(); }, "M:release @1,1"},
          {Up(B::Middle, 1, 1), "@1,1"}}},
    };
    for (const Script& S : Scripts) {
        SCOPED_TRACE(S.Name);
        CFixMouse Mouse;
        // Before any Update, nothing is held and the position is 0,0.
        EXPECT_EQ(Describe(Mouse), "@0,0") << "before any snapshot";
        for (size_t I = 0; I < S.Steps.size(); ++I) {
            S.Steps[I].Events(Mouse);
            Mouse.Update();
            EXPECT_EQ(Describe(Mouse), S.Steps[I].Want) << "snapshot " << I + 1;
        }
    }
}

// Events after an Update wait for the next Update: repeated reads return the same snapshot, and
// the motion, wheel and release appear together afterwards.
TEST(FixMouse, ASnapshotStaysUntilTheNext) {
    CFixMouse Mouse;
    Mouse.Update();
    Mouse.OnButton(B::Left, true, 30, 40);
    Mouse.Update();
    Mouse.OnMotion(50, 60);
    Mouse.OnWheel(1);
    Mouse.OnButton(B::Left, false, 50, 60);
    EXPECT_EQ(Describe(Mouse), "L:hold,push @30,40");
    EXPECT_EQ(Describe(Mouse), "L:hold,push @30,40");
    Mouse.Update();
    EXPECT_EQ(Describe(Mouse), "L:release @50,60 w=120");
}

// Only Input.Update is called here, and the answers follow the events sent to the current
// application's mouse.
TEST(InputManagerfK, AnswersFromTheCurrentApplicationsSnapshot) {
    SoundInputApp App;
    InputManagerfK Input;
    CFixMouse& Mouse = App.Mouse();

    Mouse.OnButton(B::Left, true, 120, 80);
    Input.Update();
    EXPECT_TRUE(Input.IsHoldButton());
    EXPECT_FALSE(Input.IsPushButton()) << "the first update after start";

    Mouse.OnButton(B::Left, false, 120, 80);
    Mouse.OnButton(B::Middle, true, 120, 80);
    Mouse.OnButton(B::Right, true, 120, 80);
    Mouse.OnWheel(1);
    Input.Update();
    // Asking twice gives the same answers, so the questions do not use up the edges.
    for (int Ask = 0; Ask < 2; ++Ask) {
        EXPECT_TRUE(Input.IsClickButton());
        EXPECT_TRUE(Input.IsClickSelect());
        EXPECT_FALSE(Input.IsHoldSelect());
        EXPECT_TRUE(Input.IsMenu());
        EXPECT_TRUE(Input.IsHideWindow());
        EXPECT_TRUE(Input.IsReturnBackLog());
        EXPECT_TRUE(Input.IsBackLog());
        EXPECT_TRUE(Input.IsScrollUp());
        EXPECT_FALSE(Input.IsScrollDown());
        int X = 0, Y = 0;
        Input.GetMousePos(&X, &Y);
        EXPECT_EQ(X, 120);
        EXPECT_EQ(Y, 80);
    }

    // With no button change, middle and right are only held; the wheel moving down turns the
    // up-scroll answers into down-scroll ones.
    Mouse.OnWheel(-1);
    Input.Update();
    EXPECT_FALSE(Input.IsClickButton());
    EXPECT_FALSE(Input.IsMenu()) << "held, not pushed again";
    EXPECT_TRUE(Input.IsMButtonHold());
    EXPECT_FALSE(Input.IsHideWindow());
    EXPECT_FALSE(Input.IsBackLog());
    EXPECT_TRUE(Input.IsScrollDown());
}

TEST(InputManagerfK, WithoutACurrentApplicationTheMouseIsAtRest) {
    InputManagerfK Input;
    Input.Update();
    // Starting at 7 shows that the getters really write 0 when there is no application.
    int X = 7, Y = 7, Wheel = 7;
    Input.GetMousePos(&X, &Y);
    Input.GetMouseWheel(&Wheel);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
    EXPECT_EQ(Wheel, 0);
    EXPECT_FALSE(Input.IsLButtonHold());
    EXPECT_FALSE(Input.IsRButtonPush());
    EXPECT_FALSE(Input.IsMButtonRelease());
}

}  // namespace

namespace {

// A CFixMouse becomes the thread's event sink when built, and the previous sink returns when it is
// destroyed.
TEST(FixMouse, IsTheMouseEventSinkOfItsThread) {
    IKitMouseEvents* Before = GetKitMouseEvents();
    {
        CFixMouse Mouse;
        ASSERT_EQ(GetKitMouseEvents(), &Mouse);
        auto Send = [](KitMouseEvent::Kind Type, int Button, int X, int Y, int Wheel = 0) {
            KitMouseEvent E;
            E.Type = Type;
            E.Button = Button;
            E.X = X;
            E.Y = Y;
            E.Wheel = Wheel;
            GetKitMouseEvents()->OnMouseEvent(E);
        };
        Mouse.Update();
        Send(KitMouseEvent::ButtonDown, KitMouseEvent::Left, 10, 10);
        Send(KitMouseEvent::ButtonDown, KitMouseEvent::Middle, 11, 10);
        // Button 4 leaves no trace in the snapshot, though its position 12,10 still becomes the
        // pointer's.
        Send(KitMouseEvent::ButtonDown, 4, 12, 10);  // a side button
        Send(KitMouseEvent::WheelMoved, 0, 0, 0, -1);
        Mouse.Update();
        EXPECT_EQ(Describe(Mouse), "L:hold,push M:hold,push @12,10 w=-120");
        Send(KitMouseEvent::ButtonUp, KitMouseEvent::Middle, 13, 10);
        Send(KitMouseEvent::ButtonDown, KitMouseEvent::Right, 14, 10);
        // Right goes down and then the pointer leaves, so right shows nothing; left is released by
        // the leave and middle by its button-up.
        Send(KitMouseEvent::Leave, 0, 0, 0);
        Mouse.Update();
        EXPECT_EQ(Describe(Mouse), "L:release M:release @14,10");
        Send(KitMouseEvent::Enter, 0, 0, 0);
        // Enter and focus loss in one interval leave every button up.
        Send(KitMouseEvent::FocusLost, 0, 0, 0);
        Mouse.Update();
        EXPECT_EQ(Describe(Mouse), "@14,10");
        Send(KitMouseEvent::Motion, 0, 20, 30);
        Mouse.Update();
        EXPECT_EQ(Describe(Mouse), "@20,30");
    }
    EXPECT_EQ(GetKitMouseEvents(), Before);
}

}  // namespace
