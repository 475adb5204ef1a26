/*
 * Tests the engine's pointer-array containers, Expression, vector_mystr, RubyTextTokenLine,
 * TextTokenLine and TextTokenSection, through one typed suite plus targeted cases. Each container
 * keeps an array of pointers to elements it allocates itself; the array grows by doubling, and
 * elements beyond the count stay allocated in reset state for reuse after clear and pop_back.
 * Copies are deep, copy assignment reuses the target's array and elements, and a move takes the
 * array and leaves an empty container without one. The line and section containers refuse tokens
 * or lines that would pass a width or height limit, and they measure their own width and height.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Expression.h"
#include "foundation/TextTokenSection.h"
#include "foundation/vector_mystr.h"
#include "support/ReportRecorder.h"

using namespace nsTovrelLib;

namespace {

// The largest 32-bit unsigned value; as a limit it refuses nothing.
constexpr unsigned kNoLimit = 4294967295u;

RubyTextToken Ruby(uint32_t Width, uint32_t Height, const char* Text = "ru") {
    RubyTextToken R;
    R.Text = Text;
    R.Width = Width;
    R.Height = Height;
    return R;
}

TextToken Text(uint32_t Width, uint32_t Height, const char* Chars = "t") {
    TextToken T;
    T.Text = Chars;
    T.FontName = "ＭＳ ゴシック";
    T.Width = Width;
    T.Height = Height;
    T.A = 255;
    return T;
}

TextToken TextWithRuby(uint32_t Width, uint32_t Height, uint32_t RubyWidth, uint32_t RubyHeight) {
    TextToken T = Text(Width, Height);
    T.Ruby.push_back(Ruby(RubyWidth, RubyHeight));
    return T;
}

TextTokenLine Line(std::initializer_list<TextToken> Tokens) {
    TextTokenLine L;
    // Every push is checked, and kNoLimit ensures none is refused.
    for (const TextToken& T : Tokens) EXPECT_TRUE(L.push_back(T, kNoLimit));
    return L;
}

// One sample element per container, told apart by N, and its reset test.
struct ExpressionKind {
    using Container = Expression;
    // Fills every field, including one nested token, so IsReset can tell a used element from a
    // reset one, and the tag N is read back from Value.
    static void Push(Container& C, int N) {
        Token T;
        T.Type = 0;
        T.SubType = 1;
        T.Aux = 2;
        T.Value = N;
        T.Name = "v";
        Token Inner;
        Inner.Value = N;
        T.Nested.push_back(Inner);
        C.push_back(T);
    }
    static int Tag(const Token& T) { return T.Value; }
    static bool IsReset(const Token& T) {
        return T.Type == -1 && T.SubType == -1 && T.Aux == -1 && T.Value == 0 && T.Name == "" && T.Nested.empty();
    }
};
struct VectorMystrKind {
    using Container = vector_mystr;
    // The tag is stored as decimal text and read back with atoi.
    static void Push(Container& C, int N) { C.push_back(mystr(std::to_string(N).c_str())); }
    static int Tag(const mystr& S) { return std::atoi(S.c_str()); }
    static bool IsReset(const mystr& S) { return S == ""; }
};
struct RubyLineKind {
    using Container = RubyTextTokenLine;
    // A ruby of width N, whose tag is read back from the width.
    static void Push(Container& C, int N) { EXPECT_TRUE(C.push_back(Ruby(N, 1))); }
    static int Tag(const RubyTextToken& R) { return int(R.Width); }
    static bool IsReset(const RubyTextToken& R) { return !(R != RubyTextToken()); }
};
struct TextLineKind {
    using Container = TextTokenLine;
    // Each text token carries a zero-width ruby, so the nested ruby arrays are copied, moved and
    // reset too.
    static void Push(Container& C, int N) { EXPECT_TRUE(C.push_back(TextWithRuby(N, 1, 0, 1), kNoLimit)); }
    static int Tag(const TextToken& T) { return int(T.Width); }
    static bool IsReset(const TextToken& T) { return !(T != TextToken()); }
};
struct SectionKind {
    using Container = TextTokenSection;
    // Each line holds one text token of width N, read back as the line's tag.
    static void Push(Container& C, int N) { EXPECT_TRUE(C.push_back(Line({Text(N, 1)}), kNoLimit, kNoLimit)); }
    static int Tag(const TextTokenLine& L) { return int(L.at(0).Width); }
    static bool IsReset(const TextTokenLine& L) { return L.empty(); }
};

template <class Kind>
class TokenContainer : public testing::Test {};
using Kinds = testing::Types<ExpressionKind, VectorMystrKind, RubyLineKind, TextLineKind, SectionKind>;
// Every typed test below runs once for each of the five kinds.
TYPED_TEST_SUITE(TokenContainer, Kinds);

}  // namespace

TYPED_TEST(TokenContainer, GrowsByDoublingAndKeepsEveryElementForReuse) {
    using Kind = TypeParam;
    typename Kind::Container C;
    EXPECT_EQ(C.m_Items, nullptr);
    EXPECT_TRUE(C.empty());

    // Capacity starts from no array and doubles: 1, 2, 4, then the fourth push fits, then 8 for
    // the fifth.
    const uint32_t Expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        Kind::Push(C, i + 1);
        EXPECT_EQ(C.m_Capacity, Expected[i]);
    }
    ASSERT_EQ(C.size(), 5u);
    // Growing to 8 already allocated elements for slots 5 to 7, in reset state.
    for (uint32_t i = 5; i < 8; ++i) EXPECT_TRUE(Kind::IsReset(*C.m_Items[i])) << i;

    void* const Array = C.m_Items;
    void* Elements[8];
    // Records every element address so reuse can be checked after clear.
    for (int i = 0; i < 8; ++i) Elements[i] = C.m_Items[i];

    // clear keeps all 8 elements allocated and resets them in place.
    C.clear();
    EXPECT_EQ(C.size(), 0u);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Kind::IsReset(*C.m_Items[i])) << i;
    for (int i = 0; i < 5; ++i) Kind::Push(C, 10 + i);
    // Refilling uses the same array and the same element objects, so no new array or element is
    // made.
    EXPECT_EQ(C.m_Items, Array);
    EXPECT_EQ(C.m_Capacity, 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<void*>(C.m_Items[i]), Elements[i]);
    // The fifth refill push stores 10 + 4 = 14.
    EXPECT_EQ(Kind::Tag(C.at(4)), 14);
    EXPECT_EQ(Kind::Tag(C.back()), 14);

    // The element that leaves is reset in place and comes back on the next push.
    C.pop_back();
    EXPECT_EQ(C.size(), 4u);
    EXPECT_TRUE(Kind::IsReset(*C.m_Items[4]));
    Kind::Push(C, 99);
    EXPECT_EQ(static_cast<void*>(&C.at(4)), Elements[4]);
    EXPECT_EQ(Kind::Tag(C.back()), 99);
}

TYPED_TEST(TokenContainer, CopiesAreDeepAndAssignmentReusesTheTarget) {
    using Kind = TypeParam;
    typename Kind::Container Source;
    for (int i = 0; i < 3; ++i) Kind::Push(Source, i + 1);

    typename Kind::Container Copy(Source);
    ASSERT_EQ(Copy.size(), 3u);
    // A copy of 3 elements gets capacity 4, as three pushes would give.
    EXPECT_EQ(Copy.m_Capacity, 4u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(Kind::Tag(Copy.at(i)), int(i + 1));
        // Each copied element is a separate object from the source's.
        EXPECT_NE(&Copy.at(i), &Source.at(i));
    }

    typename Kind::Container Target;
    for (int i = 0; i < 5; ++i) Kind::Push(Target, 50 + i);
    void* const First = &Target.at(0);
    // Target already holds 8 slots from five pushes, so assignment keeps its array, capacity and
    // element objects and overwrites only three of them.
    Target = Source;
    ASSERT_EQ(Target.size(), 3u);
    EXPECT_EQ(Target.m_Capacity, 8u);
    EXPECT_EQ(static_cast<void*>(&Target.at(0)), First);
    EXPECT_EQ(Kind::Tag(Target.at(2)), 3);
    // Target's old fourth element is reset and kept, not freed.
    EXPECT_TRUE(Kind::IsReset(*Target.m_Items[3]));

    // Self-assignment must keep the size and contents.
    Target = Target;
    ASSERT_EQ(Target.size(), 3u);
    EXPECT_EQ(Kind::Tag(Target.at(0)), 1);
}

TYPED_TEST(TokenContainer, AMoveTakesTheElementsAndLeavesAnEmptyContainerWithoutArray) {
    using Kind = TypeParam;
    using Container = typename Kind::Container;
    // Checked at compile time, so standard containers move these containers instead of copying
    // them.
    static_assert(std::is_nothrow_move_constructible_v<Container> && std::is_nothrow_move_assignable_v<Container>);
    Container Source;
    for (int i = 0; i < 3; ++i) Kind::Push(Source, i + 1);
    void* const Array = Source.m_Items;
    void* const First = &Source.at(0);

    Container Taken(std::move(Source));
    EXPECT_EQ(static_cast<void*>(Taken.m_Items), Array);
    EXPECT_EQ(static_cast<void*>(&Taken.at(0)), First);
    ASSERT_EQ(Taken.size(), 3u);
    EXPECT_EQ(Taken.m_Capacity, 4u);
    EXPECT_EQ(Kind::Tag(Taken.at(2)), 3);
    // The source is left with no array and zero capacity, not just a count of zero.
    EXPECT_EQ(Source.m_Items, nullptr);
    EXPECT_EQ(Source.m_Capacity, 0u);
    EXPECT_TRUE(Source.empty());

    // The moved-from container grows again; the new owner is left alone.
    Kind::Push(Source, 7);
    ASSERT_EQ(Source.size(), 1u);
    EXPECT_EQ(Kind::Tag(Source.at(0)), 7);
    EXPECT_EQ(Taken.size(), 3u);

    // A move assignment drops the target's elements for the source's.
    Container Target;
    for (int i = 0; i < 5; ++i) Kind::Push(Target, 50 + i);
    // Target's own 8-slot array and five elements are released in favour of Taken's.
    Target = std::move(Taken);
    EXPECT_EQ(static_cast<void*>(Target.m_Items), Array);
    ASSERT_EQ(Target.size(), 3u);
    EXPECT_EQ(Kind::Tag(Target.at(0)), 1);
    EXPECT_EQ(Taken.m_Items, nullptr);
    EXPECT_TRUE(Taken.empty());

    Container& Alias = Target;
    // A move assignment from itself must keep the array and the elements.
    Target = std::move(Alias);
    EXPECT_EQ(static_cast<void*>(Target.m_Items), Array);
    EXPECT_EQ(Kind::Tag(Target.at(2)), 3);

    // A copy of what was moved in is still a deep one.
    Container Copy(Target);
    EXPECT_NE(static_cast<void*>(&Copy.at(0)), static_cast<void*>(&Target.at(0)));
    EXPECT_EQ(Kind::Tag(Copy.at(1)), 2);
}

TEST(TokenContainer, PushOfOwnElementSurvivesGrowth) {
    vector_mystr V;
    V.push_back(mystr("first"));
    V.push_back(V.at(0));  // grows from 1 to 2 while the source is element 0
    // The third push grows from 2 slots to 4 while its source is element 1.
    V.push_back(V.at(1));
    ASSERT_EQ(V.size(), 3u);
    EXPECT_TRUE(V.at(2) == "first");
}

TEST(TokenContainer, ExpressionTakesANestedExpressionOfItsOwn) {
    Expression E;
    ExpressionKind::Push(E, 7);
    ExpressionKind::Push(E, 8);
    // The right side is owned by E's own element 0, so assignment must keep it readable while E's
    // elements change; the result is the single inner token with value 7.
    E = E.at(0).Nested;
    ASSERT_EQ(E.size(), 1u);
    EXPECT_EQ(E.at(0).Value, 7);
    // The inner token set only Value, so its Type keeps the reset value -1.
    EXPECT_EQ(E.at(0).Type, -1);
}

TEST(TokenContainer, ExpressionTakesOverANestedExpressionOfItsOwn) {
    Expression E;
    ExpressionKind::Push(E, 7);
    ExpressionKind::Push(E, 8);
    // The moved-from expression is owned by E's element 1, and E ends up with its one inner token,
    // value 8.
    E = std::move(E.at(1).Nested);
    ASSERT_EQ(E.size(), 1u);
    EXPECT_EQ(E.at(0).Value, 8);
    EXPECT_EQ(E.at(0).Type, -1);
}

TEST(TokenContainer, TokensMoveTheirTextsAndNestedParts) {
    static_assert(std::is_nothrow_move_constructible_v<Token> && std::is_nothrow_move_assignable_v<Token>);
    static_assert(std::is_nothrow_move_constructible_v<RubyTextToken> &&
                  std::is_nothrow_move_assignable_v<RubyTextToken>);
    static_assert(std::is_nothrow_move_constructible_v<TextToken> && std::is_nothrow_move_assignable_v<TextToken>);
    TextToken Source = TextWithRuby(10, 20, 30, 5);
    const char* const Chars = Source.Text.c_str();
    void* const RubyArray = Source.Ruby.m_Items;
    TextToken Taken(std::move(Source));
    // The text buffer and the ruby array move over instead of being copied.
    EXPECT_EQ(Taken.Text.c_str(), Chars);
    EXPECT_EQ(static_cast<void*>(Taken.Ruby.m_Items), RubyArray);
    EXPECT_EQ(Taken.Width, 10u);
    EXPECT_STREQ(Source.Text.c_str(), "");
    EXPECT_STREQ(Source.FontName.c_str(), "");
    EXPECT_TRUE(Source.Ruby.empty());
    // Reset brings the moved-from token back to a state equal to a default TextToken.
    Source.Reset();
    EXPECT_FALSE(Source != TextToken());
}

TEST(TokenContainerDeathTest, MisuseIsFatalWithTheContainersName) {
    const struct {
        const char* Name;
        std::function<void(int)> Misuse;  // 0 at(size()), 1 back(), 2 pop_back()
    } Containers[] = {
        {"Expression",
         [](int Op) {
             Expression C;
             if (Op == 0) {
                 // With one element, index 1 equals size() and is out of range.
                 ExpressionKind::Push(C, 1);
                 (void)C.at(1);
             }
             if (Op == 1) (void)C.back();
             // Op 2 reaches only this pop_back on an empty container; for ops 0 and 1 the process
             // must already have ended in at() or back(), or the message would not match.
             C.pop_back();
         }},
        {"vector_mystr",
         [](int Op) {
             vector_mystr C;
             if (Op == 0) {
                 VectorMystrKind::Push(C, 1);
                 (void)static_cast<const vector_mystr&>(C).at(1);
             }
             if (Op == 1) (void)static_cast<const vector_mystr&>(C).back();
             C.pop_back();
         }},
        {"RubyTextTokenLine",
         [](int Op) {
             RubyTextTokenLine C;
             if (Op == 0) (void)C.at(0);
             if (Op == 1) (void)C.back();
             C.pop_back();
         }},
        {"TextTokenLine",
         [](int Op) {
             TextTokenLine C;
             if (Op == 0) {
                 // A reset element beyond the count is still out of range.
                 TextLineKind::Push(C, 1);
                 C.pop_back();
                 (void)C.at(0);
             }
             if (Op == 1) (void)C.back();
             C.pop_back();
         }},
        {"TextTokenSection",
         [](int Op) {
             TextTokenSection C;
             // The largest index is refused on an empty section.
             if (Op == 0) (void)C.at(0xFFFFFFFFu);
             if (Op == 1) (void)C.back();
             C.pop_back();
         }},
    };
    // Escaped for the regular expression and indexed by Op, so each ending pairs with its misuse.
    const char* const Endings[] = {"::at\\(unsigned int Num\\)", "::back\\(\\)", "::pop_back\\(\\)"};
    for (const auto& Container : Containers) {
        for (int Op = 0; Op < 3; ++Op) {
            const std::string Text = std::string(U8("エラー！: ")) + Container.Name + Endings[Op] + "\n";
            SCOPED_TRACE(Text);
            EXPECT_EXIT(Container.Misuse(Op), testing::ExitedWithCode(EXIT_FAILURE), Text);
        }
    }
}

TEST(TextTokenLine, WidthLimitCountsTheWiderOfTokenAndRuby) {
    TextTokenLine L;
    // This uses 90 of the 100 allowed.
    ASSERT_TRUE(L.push_back(Text(90, 20), 100));
    // 90 + 11 = 101 passes the limit of 100.
    EXPECT_FALSE(L.push_back(Text(11, 20), 100));
    EXPECT_EQ(L.size(), 1u);
    EXPECT_EQ(L.m_Capacity, 1u);  // a refusal changes nothing
    // The ruby is 11 wide, wider than the token's 5, so the sum is again 90 + 11 = 101.
    EXPECT_FALSE(L.push_back(TextWithRuby(5, 20, 11, 8), 100));
    // 90 + 10 = 100 fits, so a width equal to the limit is allowed.
    EXPECT_TRUE(L.push_back(Text(10, 20), 100));
    EXPECT_EQ(L.GetWidth(), 100u);

    TextTokenLine R;
    ASSERT_TRUE(R.push_back(TextWithRuby(5, 20, 20, 8), 100));
    // A token with ruby counts as max(5, 20) = 20 wide.
    EXPECT_EQ(R.GetWidth(), 20u);
}

TEST(TextTokenLine, WidthsNearTheTopDoNotWrapPastTheLimit) {
    TextTokenLine L;
    ASSERT_TRUE(L.push_back(Text(0xFFFFFFF0u, 1), kNoLimit));
    // The true sum, 0xFFFFFFF0 + 0x20, is above the limit, so the push is refused instead of
    // passing on a wrapped value.
    EXPECT_FALSE(L.push_back(Text(0x20, 1), 0xFFFFFFFEu));  // 32-bit sum would be 0x10
    EXPECT_TRUE(L.push_back(Text(0x20, 1), kNoLimit));      // no limit means no limit
    // With no limit, the width stops at the 32-bit maximum instead of wrapping.
    EXPECT_EQ(L.GetWidth(), kNoLimit);
}

TEST(TextTokenSection, RefusesAnOverWideLineOrTooMuchHeight) {
    TextTokenSection S;
    EXPECT_FALSE(S.push_back(Line({Text(101, 10)}), 100, 1000));  // even when empty
    // The refused line left the section with no array at all.
    EXPECT_EQ(S.m_Items, nullptr);
    ASSERT_TRUE(S.push_back(Line({Text(100, 30)}), 100, 50));
    // 30 + 21 = 51 passes the height limit of 50.
    EXPECT_FALSE(S.push_back(Line({Text(10, 21)}), 100, 50));
    // 30 + 20 = 50 fits exactly.
    EXPECT_TRUE(S.push_back(Line({Text(10, 20)}), 100, 50));
    EXPECT_EQ(S.size(), 2u);
    EXPECT_EQ(S.GetHeight(), 50u);
    // An empty line fits even a width limit of 0 and adds no height, so the total stays 50.
    EXPECT_TRUE(S.push_back(TextTokenLine(), 0, 50));  // an empty line is 0 by 0
}

TEST(TextMeasures, WidthsAndHeightsOfLinesAndSections) {
    RubyTextTokenLine RubyLine;
    EXPECT_EQ(RubyLine.GetWidth(), 0u);
    EXPECT_EQ(RubyLine.GetHeight(), 0u);
    RubyLine.push_back(Ruby(7, 3));
    RubyLine.push_back(Ruby(5, 9));
    // Ruby widths add up, 7 + 5 = 12, while the height is the tallest one, 9.
    EXPECT_EQ(RubyLine.GetWidth(), 12u);
    EXPECT_EQ(RubyLine.GetHeight(), 9u);

    // Heights: 20 + 8 and 25 + 0; widths: max(10, 30), 15.
    const TextTokenLine L1 = Line({TextWithRuby(10, 20, 30, 8), Text(15, 25)});
    // max(10, 30) + 15 = 45.
    EXPECT_EQ(L1.GetWidth(), 45u);
    // The tallest token with its ruby sets the height: max(20 + 8, 25 + 0) = 28.
    EXPECT_EQ(L1.GetHeight(), 28u);
    const TextTokenLine L2 = Line({Text(60, 12)});

    TextTokenSection S;
    EXPECT_EQ(S.GetWidth(), 0u);
    EXPECT_EQ(S.GetHeight(), 0u);
    S.push_back(L1, kNoLimit, kNoLimit);
    S.push_back(L2, kNoLimit, kNoLimit);
    // Section width is the widest line, max(45, 60) = 60, and the height adds the lines, 28 + 12 =
    // 40.
    EXPECT_EQ(S.GetWidth(), 60u);
    EXPECT_EQ(S.GetHeight(), 40u);
}

TEST(TextTokenComparison, EveryFieldAndTheRubyCount) {
    const TextToken Base = TextWithRuby(10, 20, 5, 5);
    // Each change touches one field, including the ruby's text and angle and the ruby count, and
    // every one must make != report a difference.
    const std::function<void(TextToken&)> Changes[] = {
        [](TextToken& T) { T.Text = "u"; },
        [](TextToken& T) { T.Size = 1; },
        [](TextToken& T) { T.Color = 0x0000FF; },
        [](TextToken& T) { T.FontName = "x"; },
        [](TextToken& T) { T.A = 254; },
        [](TextToken& T) { T.IsBold = true; },
        [](TextToken& T) { T.IsItalic = true; },
        [](TextToken& T) { T.Width = 11; },
        [](TextToken& T) { T.Height = 21; },
        [](TextToken& T) { T.Ruby.at(0).Text = "rv"; },
        [](TextToken& T) { T.Ruby.at(0).Degree = 0.5f; },
        [](TextToken& T) { T.Ruby.push_back(RubyTextToken()); },
        [](TextToken& T) { T.Degree = 90.0f; },
    };
    TextToken Same = Base;
    EXPECT_FALSE(Same != Base);
    for (size_t i = 0; i < std::size(Changes); ++i) {
        TextToken Changed = Base;
        Changes[i](Changed);
        EXPECT_TRUE(Changed != Base) << "change " << i;
    }

    const TextTokenLine L = Line({Base, Text(3, 3)});
    TextTokenLine Other = L;
    EXPECT_TRUE(Other == L);
    // Only the second token's Degree now differs.
    Other.at(1).Degree = 1.0f;
    EXPECT_TRUE(Other != L);
    Other.pop_back();
    // A line with one token fewer is not equal.
    EXPECT_FALSE(Other == L);

    TextTokenSection S1, S2;
    S1.push_back(L, kNoLimit, kNoLimit);
    // An empty section differs from one holding a line.
    EXPECT_TRUE(S1 != S2);
    S2.push_back(L, kNoLimit, kNoLimit);
    EXPECT_TRUE(S1 == S2);
}
