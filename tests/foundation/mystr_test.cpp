/*
 * Checks how mystr owns and grows its buffer, assigns, copies and compares text. A new string
 * holds a one-byte empty text, and the buffer is reallocated to exactly strlen + 1 only when a
 * longer text arrives. Assigning from its own text, including a pointer into its own buffer, must
 * work, and a copy gets a buffer of its own. A null pointer passed to any const char* overload
 * ends the process with EXIT_FAILURE and prints the operation's name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "foundation/mystr.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::mystr;

TEST(Mystr, NewStringOwnsAOneByteEmptyText) {
    mystr S;
    ASSERT_NE(S.m_Buffer, nullptr);
    EXPECT_EQ(S.m_Capacity, 1u);
    EXPECT_STREQ(S.c_str(), "");
    EXPECT_EQ(S.size(), 0u);
}

// "abcdef" needs 7 bytes; "xy" needs 3, which fits, so the buffer is kept; "abcdefghij" needs 11 >
// 7, so a new buffer of exactly 11; the empty text needs 1 and leaves 11.
TEST(Mystr, BufferGrowsToTheExactSizeAndNeverShrinks) {
    mystr S("abcdef");
    EXPECT_EQ(S.m_Capacity, 7u);
    const char* Buffer = S.m_Buffer;

    S = "xy";  // shorter: same buffer, same capacity
    EXPECT_EQ(S.m_Buffer, Buffer);
    EXPECT_EQ(S.m_Capacity, 7u);
    EXPECT_STREQ(S.c_str(), "xy");
    EXPECT_EQ(S.size(), 2u);

    S.assign("abcdefghij");  // longer: exactly strlen + 1
    EXPECT_EQ(S.m_Capacity, 11u);
    EXPECT_STREQ(S.c_str(), "abcdefghij");

    mystr Empty;
    S = Empty;
    EXPECT_EQ(S.m_Capacity, 11u);
    EXPECT_EQ(S.size(), 0u);
}

TEST(Mystr, AssignsFromItsOwnText) {
    mystr S("hello world");
    // The source points 6 bytes into S's own buffer, so the assignment must copy with the overlap
    // in mind for "world" to arrive whole.
    S.assign(S.c_str() + 6);  // overlapping copy
    EXPECT_STREQ(S.c_str(), "world");
    S.assign(S);
    S = S;
    EXPECT_STREQ(S.c_str(), "world");

    mystr Copy(S);
    EXPECT_NE(Copy.m_Buffer, S.m_Buffer);
    EXPECT_STREQ(Copy.c_str(), "world");
}

TEST(Mystr, ComparesByteWise) {
    mystr S("表示");  // CP932 trail byte 0x5C inside
    EXPECT_TRUE(S == "表示");
    EXPECT_FALSE(S != "表示");
    EXPECT_TRUE(S != "表");
    EXPECT_TRUE(S == mystr("表示"));
    EXPECT_TRUE(S != mystr(""));
    // Byte-wise comparison distinguishes case, so "a" and "A" differ.
    EXPECT_TRUE(mystr("a") != "A");
}

TEST(MystrDeathTest, NullArgumentsAreFatalWithTheOperationsName) {
    const struct {
        std::function<void()> Misuse;
        const char* Text;
    } Cases[] = {
        {[] { mystr S(static_cast<const char*>(nullptr)); }, "mystr::mystr\\(const char\\* Src\\)"},
        {[] { mystr().assign(static_cast<const char*>(nullptr)); }, "mystr::assign\\(const char\\* Src\\)"},
        {[] { mystr S; S = static_cast<const char*>(nullptr); }, "mystr::operator =\\(const char\\* RHS\\)"},
        {[] { (void)(mystr() == static_cast<const char*>(nullptr)); }, "mystr::operator ==\\(const char\\* RHS\\)"},
        {[] { (void)(mystr() != static_cast<const char*>(nullptr)); }, "mystr::operator !=\\(const char\\* RHS\\)"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        // EXPECT_EXIT matches stderr against a regular expression, so the parentheses and
        // asterisks in each expected name are escaped.
        EXPECT_EXIT(Case.Misuse(), testing::ExitedWithCode(EXIT_FAILURE),
                    std::string(U8("エラー！: ")) + Case.Text + "\n");
    }
}
