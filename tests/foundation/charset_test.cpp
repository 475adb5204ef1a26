#include <gtest/gtest.h>

#include <string>

#include "support/ReportRecorder.h"
#include "win32/CodePage.h"

TEST(Charset, JapaneseLiteralIsCp932InTheProgram) {
    const std::string Error = "エラー！";
    EXPECT_EQ(Error, std::string("\x83\x47\x83\x89\x81\x5B\x81\x49"));
}

TEST(Charset, Cp932ConvertsToUtf8AndBack) {
    EXPECT_EQ(Cp932ToUtf8("エラー！"), std::string(U8("エラー！")));
    EXPECT_EQ(Utf8ToCp932(U8("表示")), std::string("表示"));
}

TEST(Charset, DamagedCp932StillConverts) {
    // A lone lead byte at the end is dropped; a byte that is no character is replaced.
    EXPECT_EQ(Cp932ToUtf8(std::string("A\x83")), "A");
    EXPECT_EQ(Cp932ToUtf8(std::string("A\xA0Z")), std::string("A\xEF\xBF\xBDZ"));
}

TEST(Charset, ExactConversionRefusesWhatDoesNotConvert) {
    std::string Out = "stale";
    EXPECT_TRUE(Cp932ToUtf8Exactly("表示", Out));
    EXPECT_EQ(Out, std::string(U8("表示")));
    EXPECT_FALSE(Cp932ToUtf8Exactly(std::string("A\x83"), Out));
    EXPECT_EQ(Out, "");
    EXPECT_FALSE(Utf8ToCp932Exactly("\xF0\x9F\x98\x80", Out));  // an emoji has no CP932 form
    EXPECT_TRUE(Utf8ToCp932Exactly("", Out));
    EXPECT_EQ(Out, "");
}
