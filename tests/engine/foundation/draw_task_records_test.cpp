/*
 * Tests the value types used for drawing: DrawTask, Sprite with its two DrawTask pages, Button,
 * EffectData and UpdateData, along with CompareDrawTask ordering and the rectangle checks.
 * ExpectDefault spells out the state that a new or Init()-ed DrawTask must have, and Busy builds
 * one with every field changed, so the tests can compare against both. Copies must own separate
 * string buffers. Moves must hand the buffers over and leave the source empty. Equality must cover
 * every field except nArg and strArg.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/Button.h"
#include "foundation/DrawTask.h"
#include "foundation/EffectData.h"
#include "foundation/Sprite.h"
#include "foundation/UpdateData.h"
#include "managers/CompareDrawTask.h"
#include "managers/IsValidRect.h"

using namespace nsTovrelLib;
using namespace nsTovrelLib::nsTaskManager;

namespace {

void ExpectZero(const RECT& R) {
    EXPECT_EQ(R.left, 0);
    EXPECT_EQ(R.top, 0);
    EXPECT_EQ(R.right, 0);
    EXPECT_EQ(R.bottom, 0);
}

// The default task has alpha 255, is hidden, has scale 1.0 on both axes and type TYPE_NONE. Every
// other field is zero or empty, including all ten numeric and text arguments.
void ExpectDefault(const DrawTask& T) {
    EXPECT_EQ(T.A, 255);
    EXPECT_EQ(T.X, 0);
    EXPECT_EQ(T.Y, 0);
    EXPECT_EQ(T.Z, 0);
    EXPECT_FALSE(T.IsShow);
    EXPECT_EQ(T.BltType, 0u);
    EXPECT_EQ(T.Degree, 0.0f);
    ExpectZero(T.RectPos);
    EXPECT_EQ(T.RectColor, 0u);
    EXPECT_TRUE(T.Text.empty());
    ExpectZero(T.SrcRect);
    EXPECT_TRUE(T.FileName == "");
    EXPECT_EQ(T.ScalingX, 1.0f);
    EXPECT_EQ(T.ScalingY, 1.0f);
    EXPECT_EQ(T.ZZ, 0u);
    EXPECT_EQ(T.Type, TYPE_NONE);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(T.nArg[k], 0);
        EXPECT_TRUE(T.strArg[k] == "");
    }
}

// Builds a text of one section holding one line holding one 10 by 10 token, which is enough for
// Text to be compared, copied and moved.
TextTokenSection OneLineOfText(const char* Chars) {
    TextToken Token;
    Token.Text = Chars;
    Token.Width = 10;
    Token.Height = 10;
    TextTokenLine Line;
    Line.push_back(Token, 4294967295u);
    TextTokenSection Section;
    Section.push_back(Line, 4294967295u, 4294967295u);
    return Section;
}

// A task with every field away from its default.
DrawTask Busy() {
    // Busy gives equal values on every call, so later tests compare a moved or copied task against
    // a fresh Busy().
    DrawTask T;
    T.A = 128;
    T.X = -3;
    T.Y = 4;
    T.Z = 5;
    T.IsShow = true;
    T.BltType = 2;
    T.Degree = 45.0f;
    T.RectPos = RECT{1, 2, 3, 4};
    T.RectColor = RGB(1, 2, 3);
    T.Text = OneLineOfText("本文");
    T.SrcRect = RECT{5, 6, 7, 8};
    T.FileName = "bg01.png";
    T.ScalingX = 2.0f;
    T.ScalingY = 0.5f;
    T.ZZ = 9;
    T.Type = TYPE_GRAPHIC;
    for (int k = 0; k < 10; ++k) {
        T.nArg[k] = k + 1;
        T.strArg[k] = "arg";
    }
    return T;
}

}  // namespace

// Init must bring a used task back to exactly the default state.
TEST(DrawTask, DefaultIsAHiddenOpaqueUnscaledTaskOfNoKind) {
    ExpectDefault(DrawTask());
    DrawTask T = Busy();
    T.Init();
    ExpectDefault(T);
}

// Different c_str pointers show that the copy owns its own FileName buffer. Changing the copy's
// name, first token and first argument leaves the source as it was. Self-assignment must keep the
// value.
TEST(DrawTask, CopiesAreDeep) {
    const DrawTask Source = Busy();
    DrawTask Copy(Source);
    EXPECT_TRUE(Copy == Source);
    EXPECT_NE(Copy.FileName.c_str(), Source.FileName.c_str());
    EXPECT_EQ(Copy.nArg[9], 10);
    EXPECT_TRUE(Copy.strArg[9] == "arg");

    Copy.FileName = "other.png";
    Copy.Text.at(0).at(0).Text = "変更";
    Copy.strArg[0] = "changed";
    EXPECT_TRUE(Source.FileName == "bg01.png");
    EXPECT_TRUE(Source.Text.at(0).at(0).Text == "本文");
    EXPECT_TRUE(Source.strArg[0] == "arg");

    DrawTask Assigned;
    Assigned = Source;
    EXPECT_TRUE(Assigned == Source);
    EXPECT_EQ(Assigned.nArg[3], 4);
    Assigned = Assigned;
    EXPECT_TRUE(Assigned == Source);
}

template <class T>
constexpr bool kMovesWithoutThrowing = std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_assignable_v<T>;
// The build fails unless all five types move without throwing. That lets std::vector move its
// elements, instead of copying them, when it grows.
static_assert(kMovesWithoutThrowing<DrawTask> && kMovesWithoutThrowing<Sprite> && kMovesWithoutThrowing<Button> &&
              kMovesWithoutThrowing<EffectData> && kMovesWithoutThrowing<UpdateData>);

// Equal buffer pointers show that the move constructor takes the source's FileName, last argument
// and text item storage. The source is left with an empty name, text and arguments.
TEST(DrawTask, AMoveTakesTheTextsAndLeavesAnEmptyTask) {
    DrawTask Source = Busy();
    const char* const FileName = Source.FileName.c_str();
    const char* const LastArg = Source.strArg[9].c_str();
    void* const Lines = Source.Text.m_Items;

    DrawTask Taken(std::move(Source));
    EXPECT_TRUE(Taken == Busy());
    EXPECT_EQ(Taken.FileName.c_str(), FileName);
    EXPECT_EQ(Taken.strArg[9].c_str(), LastArg);
    EXPECT_EQ(static_cast<void*>(Taken.Text.m_Items), Lines);
    EXPECT_TRUE(Source.FileName == "");
    EXPECT_TRUE(Source.Text.empty());
    for (const mystr& Arg : Source.strArg) EXPECT_TRUE(Arg == "");

    DrawTask Assigned;
    Assigned = std::move(Taken);
    EXPECT_EQ(Assigned.FileName.c_str(), FileName);
    EXPECT_TRUE(Assigned == Busy());
    // What was moved from takes new values and copies as any task.
    Taken.Init();
    Taken.FileName = "again.png";
    const DrawTask Copy(Taken);
    EXPECT_TRUE(Copy == Taken);
    EXPECT_NE(Copy.FileName.c_str(), Taken.FileName.c_str());
}

// Growing and sorting a list of tasks moves them: each text stays in the
// buffer it was read into.
TEST(DrawTask, AListGrowsAndSortsWithoutCopyingItsTexts) {
    std::vector<DrawTask> List;
    std::vector<const char*> Buffers;
    for (int i = 0; i < 40; ++i) {
        DrawTask T = Busy();
        // (i * 17) % 11 scatters Z over 0 to 10 with repeats: i = 1 gives 6 and i = 2 gives 1.
        T.Z = (i * 17) % 11;
        T.FileName = ("picture" + std::to_string(i) + ".png").c_str();
        List.push_back(std::move(T));
    }
    for (const DrawTask& T : List) Buffers.push_back(T.FileName.c_str());
    // Doubling the capacity forces a reallocation. CompareDrawTask must order by rising Z, as the
    // loop below checks.
    List.reserve(List.capacity() * 2);
    std::stable_sort(List.begin(), List.end(), CompareDrawTask);

    std::vector<const char*> After;
    for (size_t i = 0; i < List.size(); ++i) {
        After.push_back(List[i].FileName.c_str());
        if (i > 0) {
            EXPECT_LE(List[i - 1].Z, List[i].Z);
        }
    }
    // Sorting both pointer lists compares them as sets, since the sort has changed the order of
    // the tasks.
    std::sort(Buffers.begin(), Buffers.end());
    std::sort(After.begin(), After.end());
    EXPECT_EQ(After, Buffers);
}

// Changing nArg or strArg keeps the tasks equal. Each lambda then changes exactly one other field,
// each of which must break equality; Degree is moved by only half a degree.
TEST(DrawTask, EqualityIgnoresOnlyThePluginArguments) {
    const DrawTask Base = Busy();
    {
        DrawTask T = Base;
        T.nArg[0] = 77;
        T.strArg[9] = "different";
        EXPECT_TRUE(T == Base);
    }
    const std::function<void(DrawTask&)> Changes[] = {
        [](DrawTask& T) { T.A = 127; },
        [](DrawTask& T) { T.X = 0; },
        [](DrawTask& T) { T.Y = 0; },
        [](DrawTask& T) { T.Z = 0; },
        [](DrawTask& T) { T.IsShow = false; },
        [](DrawTask& T) { T.BltType = 0; },
        [](DrawTask& T) { T.Degree = 44.5f; },
        [](DrawTask& T) { T.RectPos.left = 0; },
        [](DrawTask& T) { T.RectPos.bottom = 0; },
        [](DrawTask& T) { T.RectColor = 0; },
        [](DrawTask& T) { T.Text.at(0).at(0).Degree = 1.0f; },
        [](DrawTask& T) { T.Text.clear(); },
        [](DrawTask& T) { T.SrcRect.top = 0; },
        [](DrawTask& T) { T.SrcRect.right = 0; },
        [](DrawTask& T) { T.FileName = "bg02.png"; },
        [](DrawTask& T) { T.ScalingX = 1.0f; },
        [](DrawTask& T) { T.ScalingY = 1.0f; },
        [](DrawTask& T) { T.ZZ = 0; },
        [](DrawTask& T) { T.Type = TYPE_TEXT; },
    };
    for (size_t i = 0; i < std::size(Changes); ++i) {
        DrawTask T = Base;
        Changes[i](T);
        EXPECT_FALSE(T == Base) << "change " << i;
    }
}

// S[1] and S.Page[1] are the same object. The copy keeps Busy on page 1 even after S.Init resets
// both of its pages.
TEST(Sprite, HasTwoIndependentDefaultPages) {
    Sprite S;
    ExpectDefault(S[0]);
    ExpectDefault(S[1]);
    EXPECT_EQ(&S[1], &S.Page[1]);
    S[1] = Busy();
    Sprite Copy = S;
    S.Init();
    ExpectDefault(S[1]);
    EXPECT_TRUE(Copy[1] == Busy());
    ExpectDefault(Copy[0]);
}

// A new button is disabled, neither held nor under the cursor, and has zero rectangles for both
// pages and every state from Normal to Disable. Its texts are empty and its sprites default.
// SrcRect[1][2] on the copy is the OnHold entry set above, so Init resets only B and not the copy
// taken before.
TEST(Button, NewButtonIsDisabledIdleAndEmpty) {
    Button B;
    EXPECT_FALSE(B.IsHold);
    EXPECT_FALSE(B.IsOnCursor);
    EXPECT_FALSE(B.IsEnable);
    ExpectZero(B.ClickRect);
    for (int Page = 0; Page < 2; ++Page)
        for (int State = Button::Normal; State <= Button::Disable; ++State) ExpectZero(B.SrcRect[Page][State]);
    EXPECT_TRUE(B.DestLabel == "");
    EXPECT_TRUE(B.OnClickSE == "");
    EXPECT_TRUE(B.OnCursorSE == "");
    ExpectDefault(B.Sprite[0]);
    ExpectDefault(B.Sprite[1]);

    B.IsEnable = true;
    B.SrcRect[1][Button::OnHold] = RECT{1, 2, 3, 4};
    B.DestLabel = "@next";
    B.Sprite[0] = Busy();
    const Button Copy = B;
    B.Init();
    EXPECT_FALSE(B.IsEnable);
    ExpectZero(B.SrcRect[1][Button::OnHold]);
    ExpectDefault(B.Sprite[0]);
    EXPECT_TRUE(Copy.IsEnable);
    EXPECT_EQ(Copy.SrcRect[1][2].right, 3);
    EXPECT_TRUE(Copy.DestLabel == "@next");
    EXPECT_TRUE(Copy.Sprite[0] == Busy());
}

template <class Data>
class PatternData : public testing::Test {};
using PatternTypes = testing::Types<EffectData, UpdateData>;
TYPED_TEST_SUITE(PatternData, PatternTypes);

// The same body runs for EffectData and UpdateData, which share these fields and this Init.
TYPED_TEST(PatternData, DefaultsAndDeepCopies) {
    TypeParam D;
    D.Type = 3;
    D.Time = 1000;
    D.Color = RGB(255, 0, 0);
    D.nArg[9] = -1;
    D.strArg[9] = "rule.png";
    const TypeParam Copy = D;
    D.Init();
    EXPECT_EQ(D.Type, 0);
    EXPECT_EQ(D.Time, 0u);
    EXPECT_EQ(D.Color, 0u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(D.nArg[k], 0);
        EXPECT_TRUE(D.strArg[k] == "");
    }
    EXPECT_EQ(Copy.Type, 3);
    EXPECT_EQ(Copy.Time, 1000u);
    // RGB(255, 0, 0) packs red into the low byte, so the color reads 0xFF.
    EXPECT_EQ(Copy.Color, 0xFFu);
    EXPECT_EQ(Copy.nArg[9], -1);
    EXPECT_TRUE(Copy.strArg[9] == "rule.png");
}

// As the cases show, a plain rectangle is valid when right is not left of left and bottom is not
// above top, zero size included. A source rectangle is also rejected when any coordinate is
// negative. Because the comparison is signed, INT32_MIN to INT32_MAX counts as valid, while a
// right of INT32_MIN is left of 0.
TEST(RectangleTests, SourceAndPlainRectangles) {
    const struct {
        RECT Rect;
        bool ValidSrc;
        bool Valid;
    } Cases[] = {
        {{0, 0, 0, 0}, true, true},
        {{0, 0, 800, 600}, true, true},
        {{-1, 0, 10, 10}, false, true},
        {{0, -1, 10, 10}, false, true},
        {{0, 0, 10, -1}, false, false},
        {{-5, -5, -5, -5}, false, true},
        {{10, 0, 5, 5}, false, false},
        {{0, 10, 5, 9}, false, false},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, true},  // signed comparison
        {{0, 0, INT32_MIN, 0}, false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Rect.left << "," << C.Rect.top << "," << C.Rect.right << ","
                                        << C.Rect.bottom);
        EXPECT_EQ(IsValidSrcRect(C.Rect), C.ValidSrc);
        EXPECT_EQ(IsValidRect(C.Rect), C.Valid);
    }
}
