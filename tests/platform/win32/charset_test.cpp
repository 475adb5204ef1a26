#include <gtest/gtest.h>

#include <dlfcn.h>
#include <iconv.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/ReportRecorder.h"
#include "win32/CodePage.h"

// Every converter this program opens and closes is counted on its way to
// the C library.
namespace {
std::atomic<int> g_Opened{0};
std::atomic<int> g_Closed{0};
}  // namespace

extern "C" iconv_t iconv_open(const char* To, const char* From) {
    using Open = iconv_t (*)(const char*, const char*);
    static const Open Next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    ++g_Opened;
    return Next(To, From);
}

extern "C" int iconv_close(iconv_t Cd) {
    using Close = int (*)(iconv_t);
    static const Close Next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "iconv_close"));
    ++g_Closed;
    return Next(Cd);
}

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

TEST(Charset, LeadBytes) {
    const char Leads[] = {'\x81', '\x9F', '\xE0', '\xFC'};
    const char Others[] = {'\x00', '\x5C', '\x80', '\xA0', '\xB1', '\xDF', '\xFD', '\xFF'};
    for (char B : Leads) EXPECT_TRUE(IsCp932LeadByte(B)) << int(B);
    for (char B : Others) EXPECT_FALSE(IsCp932LeadByte(B)) << int(B);
}

TEST(Charset, EachThreadOpensOneConverterPerDirectionAndClosesThemAtItsEnd) {
    // Whatever this thread opened before, it opens at most these two now.
    const int OpenedBefore = g_Opened;
    const auto ConvertMany = [] {
        std::string Out;
        for (int i = 0; i < 1000; ++i) {
            EXPECT_EQ(Cp932ToUtf8("表示"), std::string(U8("表示")));
            EXPECT_EQ(Utf8ToCp932(U8("表示")), std::string("表示"));
            EXPECT_FALSE(Cp932ToUtf8Exactly(std::string("A\x83"), Out));  // stops half-way
            EXPECT_TRUE(Utf8ToCp932Exactly(U8("ア"), Out));
            EXPECT_EQ(Out, "ア");
        }
    };
    ConvertMany();
    EXPECT_LE(g_Opened - OpenedBefore, 2);

    const int Opened = g_Opened, Closed = g_Closed;
    std::thread Other(ConvertMany);
    Other.join();
    EXPECT_EQ(g_Opened - Opened, 2);
    EXPECT_EQ(g_Closed - Closed, 2);
}
