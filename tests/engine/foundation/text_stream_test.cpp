/*
 * Tests the text streams. FileTextStream appends each formatted piece to its file at once, keeps
 * the bytes unchanged, cuts pieces at 1024 characters, drops text silently when the file cannot be
 * opened, and defaults to error.log in the current folder. ConsoleTextStream prints to standard
 * output converted to UTF-8. Both print an expression as one parenthesized item per token.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/ConsoleTextStream.h"
#include "foundation/Expression.h"
#include "foundation/FileTextStream.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace nsTovrelLib;
using tovrel_test::TempFolder;

namespace {

class TextStreamTest : public testing::Test {
protected:
    static std::string ReadAll(const fs::path& Path) {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }

    TempFolder m_Temp;
    // m_Folder is initialized after m_Temp because members initialize in declaration order, so the
    // folder already exists when its path is read.
    fs::path m_Folder = m_Temp.Path();
};

Expression NumberThenSymbol() {
    Token Number;
    // The expected "(12)(x)" shows that type 0 prints its Value and ignores Name, while type 4
    // prints its Name.
    Number.Type = 0;
    Number.Value = 12;
    Number.Name = "ignored";
    Token Symbol;
    Symbol.Type = 4;
    Symbol.Value = 99;
    Symbol.Name = "x";
    Expression Expr;
    Expr.push_back(Number);
    Expr.push_back(Symbol);
    return Expr;
}

}  // namespace

TEST_F(TextStreamTest, FileStreamAppendsEachPieceCompleteAndKeepsTheBytes) {
    const fs::path Log = m_Folder / "error.log";
    FileTextStream Stream(Log.string());
    Stream.Print("%sは存在しないスプライトです！\n", "bg");
    // On disk at once, and the file did not exist before.
    EXPECT_EQ(ReadAll(Log), "bgは存在しないスプライトです！\n");  // CP932, unchanged
    // "%%" gives a literal percent sign, so this call appends "5%".
    Stream.Print("%d%%", 5);
    Stream.PrintExpression(NumberThenSymbol());
    EXPECT_EQ(ReadAll(Log), "bgは存在しないスプライトです！\n5%(12)(x)");

    // A second stream on the same file appends too.
    FileTextStream Other(Log.string());
    Other.Print("!");
    // The second stream adds to the existing file rather than truncating it.
    EXPECT_EQ(ReadAll(Log).back(), '!');
}

TEST_F(TextStreamTest, FileStreamCutsAt1024CharactersAndLosesTextSilently) {
    const fs::path Log = m_Folder / "long.log";
    FileTextStream Stream(Log.string());
    Stream.Print("%s", std::string(2000, 'x').c_str());
    // Of the 2000 characters, 1024 are written.
    EXPECT_EQ(ReadAll(Log), std::string(1024, 'x'));

    tovrel_test::ReportRecorder Recorder;
    // The folder "no" does not exist and is not created, and the failure shows no box.
    FileTextStream Lost((m_Folder / "no" / "such.log").string());
    Lost.Print("lost");
    EXPECT_TRUE(Recorder.Boxes().empty());
    EXPECT_FALSE(fs::exists(m_Folder / "no"));
}

TEST_F(TextStreamTest, DefaultFileStreamWritesErrorLogInTheCurrentFolder) {
    const fs::path Before = fs::current_path();
    fs::current_path(m_Folder);
    FileTextStream Stream;
    Stream.Print("a\n");
    // The current folder is restored before the checks, so a failure does not leave other tests in
    // the temporary folder.
    fs::current_path(Before);
    EXPECT_EQ(Stream.m_FileName, "error.log");
    EXPECT_EQ(ReadAll(m_Folder / "error.log"), "a\n");
}

TEST(ConsoleTextStream, ShowsTheTextAsUtf8) {
    ConsoleTextStream Stream;
    ITextStream& Text = Stream;  // as the engine holds it
    testing::internal::CaptureStdout();
    Text.Print("%s：%d\n", "@start", 3);
    Text.PrintExpression(NumberThenSymbol());
    Text.Print("%s", std::string(2000, 'y').c_str());
    const std::string Out = testing::internal::GetCapturedStdout();
    // The console output is converted to UTF-8 and cut at 1024 characters, like the file stream.
    EXPECT_EQ(Out, std::string(U8("@start：3\n")) + "(12)(x)" + std::string(1024, 'y'));
}
