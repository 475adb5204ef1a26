/*
 * Runs tovrel_objwrite through the ToolTest fixture on text descriptions and compares its output
 * with the fixture's own objects. It also checks that a description with a bad statement names its
 * line and leaves no output file.
 */
#include "support/ToolTest.h"

using namespace tovrel_test;

using ObjWriteTest = ToolTest;

// The tool takes its descriptions in UTF-8, as files on Linux are, and stores
// the texts in the engine's encoding.
TEST_F(ObjWriteTest, WritesWhatTheFixtureWritesFromAUtf8Description) {
    Dir.Write("scene.txt", U8("@start:\ntext \"ミナ\" \"おはよう！\"\nend\nsymbol x 1\n"));
    const std::string Expected = Object("expected.obj", "@start:\ntext \"ミナ\" \"おはよう！\"\nend\nsymbol x 1\n");
    const ToolResult R = Run("tovrel_objwrite", {Dir / "scene.txt", Dir / "scene.obj"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    EXPECT_EQ(Dir.Read("scene.obj"), ReadFileBytes(Expected));

    const ToolResult Script = Run("tovrel_objwrite", {"--script", Dir / "scene.txt", Dir / "scene.dat"});
    ASSERT_EQ(Script.ExitCode, 0) << Script.Err;
    // The --script output differs from the object only in its first four bytes, which become
    // ".scr".
    EXPECT_EQ(Dir.Read("scene.dat"), ".scr" + ReadFileBytes(Expected).substr(4));
}

TEST_F(ObjWriteTest, ADescriptionItCannotReadNamesTheLineAndWritesNothing) {
    Dir.Write("bad.txt", "@start:\nend\nfly away\n");
    const ToolResult R = Run("tovrel_objwrite", {Dir / "bad.txt", Dir / "bad.obj"});
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_NE(R.Err.find("line 3: unknown statement: fly"), std::string::npos) << R.Err;
    // On an error the tool leaves no output file behind.
    EXPECT_FALSE(Dir.Exists("bad.obj"));
}
