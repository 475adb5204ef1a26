/*
 * Tests mystr, the engine's owned C-string type, by reading its buffer and capacity fields
 * directly. A default string already owns a one-byte buffer. The buffer grows to exactly length
 * plus one and never shrinks. Assigning from its own text and self-assignment keep the text, and
 * moves are noexcept and leave a usable empty source. Comparison is byte by byte, and a null C
 * string passed to the constructor, assign, =, == or != ends the process with a message naming
 * that operation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>

#include "foundation/mystr.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::mystr;

TEST(Mystr, NewStringOwnsAOneByteEmptyText) {
    mystr S;
    ASSERT_NE(S.m_Buffer, nullptr);
    // Capacity counts the terminator, so even the empty text needs one byte.
    EXPECT_EQ(S.m_Capacity, 1u);
    EXPECT_STREQ(S.c_str(), "");
    EXPECT_EQ(S.size(), 0u);
}

TEST(Mystr, BufferGrowsToTheExactSizeAndNeverShrinks) {
    mystr S("abcdef");
    // "abcdef" is 6 bytes plus the terminator, giving 7.
    EXPECT_EQ(S.m_Capacity, 7u);
    const char* Buffer = S.m_Buffer;

    S = "xy";  // shorter: same buffer, same capacity
    EXPECT_EQ(S.m_Buffer, Buffer);
    EXPECT_EQ(S.m_Capacity, 7u);
    EXPECT_STREQ(S.c_str(), "xy");
    EXPECT_EQ(S.size(), 2u);

    // Growth is not rounded up or doubled: the capacity goes from 7 straight to 11.
    S.assign("abcdefghij");  // longer: exactly strlen + 1
    EXPECT_EQ(S.m_Capacity, 11u);
    EXPECT_STREQ(S.c_str(), "abcdefghij");

    mystr Empty;
    // Assigning an empty string keeps the larger buffer and only shortens the text.
    S = Empty;
    EXPECT_EQ(S.m_Capacity, 11u);
    EXPECT_EQ(S.size(), 0u);
}

TEST(Mystr, AssignsFromItsOwnText) {
    mystr S("hello world");
    // The source starts six bytes into the target's own buffer, so the copy reads "world" from the
    // same memory it writes into.
    S.assign(S.c_str() + 6);  // overlapping copy
    EXPECT_STREQ(S.c_str(), "world");
    // Assigning from itself, by assign and by =, must read the text before any buffer change,
    // leaving "world" as it was.
    S.assign(S);
    S = S;
    EXPECT_STREQ(S.c_str(), "world");

    mystr Copy(S);
    // A copy gets a buffer of its own rather than sharing the source's.
    EXPECT_NE(Copy.m_Buffer, S.m_Buffer);
    EXPECT_STREQ(Copy.c_str(), "world");
}

// Moves are checked at compile time to be noexcept, so standard containers move mystr elements
// instead of copying them when they grow.
static_assert(std::is_nothrow_move_constructible_v<mystr> && std::is_nothrow_move_assignable_v<mystr>);

TEST(Mystr, AMoveTakesTheBufferAndLeavesAUsableEmptyString) {
    mystr Source("moved text");
    const char* const Buffer = Source.m_Buffer;
    mystr Taken(std::move(Source));
    EXPECT_EQ(Taken.m_Buffer, Buffer);
    // "moved text" is 10 bytes, so the capacity of 11 travels with the buffer.
    EXPECT_EQ(Taken.m_Capacity, 11u);
    EXPECT_STREQ(Taken.c_str(), "moved text");

    // The moved-from string reads, compares and copies as "" and grows anew.
    ASSERT_NE(Source.c_str(), nullptr);
    EXPECT_STREQ(Source.c_str(), "");
    EXPECT_EQ(Source.size(), 0u);
    EXPECT_TRUE(Source == "");
    EXPECT_TRUE(Source == mystr());
    mystr CopyOfEmpty(Source);
    EXPECT_STREQ(CopyOfEmpty.c_str(), "");
    mystr MovedAgain(std::move(Source));
    EXPECT_STREQ(MovedAgain.c_str(), "");
    Source = "again";
    EXPECT_STREQ(Source.c_str(), "again");
    // The moved-from string allocated anew, exactly 6 bytes for "again".
    EXPECT_EQ(Source.m_Capacity, 6u);
    EXPECT_STREQ(Taken.c_str(), "moved text");
}

TEST(Mystr, AMoveAssignmentTradesBuffersAndEmptiesTheSource) {
    mystr Target("old");
    mystr Source("new text");
    const char* const OldBuffer = Target.m_Buffer;
    const char* const NewBuffer = Source.m_Buffer;
    Target = std::move(Source);
    EXPECT_EQ(Target.m_Buffer, NewBuffer);
    EXPECT_STREQ(Target.c_str(), "new text");
    // The source keeps the target's old buffer for its next text.
    EXPECT_EQ(Source.m_Buffer, OldBuffer);
    // The old target held "old", so the source now carries its 4-byte capacity.
    EXPECT_EQ(Source.m_Capacity, 4u);
    EXPECT_STREQ(Source.c_str(), "");
    Source = "abc";
    // "abc" needs exactly 4 bytes, so it fits the inherited buffer and no new one is made.
    EXPECT_EQ(Source.m_Buffer, OldBuffer);

    // A string that was moved from takes a buffer and gives nothing back.
    mystr Emptied(std::move(Target));
    // Target, emptied by the move construction, has capacity 0, so this trade leaves Emptied with
    // no buffer capacity that still reads as "".
    Target = std::move(Emptied);
    EXPECT_EQ(Target.m_Buffer, NewBuffer);
    EXPECT_STREQ(Target.c_str(), "new text");
    EXPECT_STREQ(Emptied.c_str(), "");
    EXPECT_EQ(Emptied.m_Capacity, 0u);

    mystr& Alias = Target;
    // A move assignment from itself through an alias must keep both the buffer and the text.
    Target = std::move(Alias);
    EXPECT_EQ(Target.m_Buffer, NewBuffer);
    EXPECT_STREQ(Target.c_str(), "new text");
}

TEST(Mystr, ComparesByteWise) {
    mystr S("表示");  // CP932 trail byte 0x5C inside
    // Equality compares the bytes as they are, so a multibyte text matches only its exact byte
    // sequence.
    EXPECT_TRUE(S == "表示");
    EXPECT_FALSE(S != "表示");
    EXPECT_TRUE(S != "表");
    EXPECT_TRUE(S == mystr("表示"));
    EXPECT_TRUE(S != mystr(""));
    // There is no case folding: "a" and "A" differ.
    EXPECT_TRUE(mystr("a") != "A");
}

// Each misuse runs in a death test, and the expected text is a regular expression, so parentheses
// and asterisks are escaped.
TEST(MystrDeathTest, NullArgumentsAreFatalWithTheOperationsName) {
    const struct {
        std::function<void()> Misuse;
        const char* Text;
    } Cases[] = {
        {[] { mystr S(static_cast<const char*>(nullptr)); }, "mystr::mystr\\(const char\\* Src\\)"},
        {[] { mystr().assign(static_cast<const char*>(nullptr)); }, "mystr::assign\\(const char\\* Src\\)"},
        {[] {
             mystr S;
             S = static_cast<const char*>(nullptr);
         },
         "mystr::operator =\\(const char\\* RHS\\)"},
        {[] { (void)(mystr() == static_cast<const char*>(nullptr)); }, "mystr::operator ==\\(const char\\* RHS\\)"},
        {[] { (void)(mystr() != static_cast<const char*>(nullptr)); }, "mystr::operator !=\\(const char\\* RHS\\)"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        // Standard error must carry the error caption, then the operation's signature, then a line
        // break.
        EXPECT_EXIT(Case.Misuse(), testing::ExitedWithCode(EXIT_FAILURE),
                    std::string(U8("エラー！: ")) + Case.Text + "\n");
    }
}
