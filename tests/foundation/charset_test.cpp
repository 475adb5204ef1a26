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
