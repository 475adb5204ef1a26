#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/ICmd_Base.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "managers/TaskManager.h"
#include "managers/TextManager.h"
#include "support/FakeNovelEngine.h"
#include "support/ModelSoundManager.h"
#include "support/ObjectFixture.h"
#include "support/RecordingDrawManager.h"
#include "support/RecordingTextStream.h"
#include "support/ReportRecorder.h"
#include "support/ScriptedInputManager.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"

using nsTovrelLib::TextTokenSection;
using tovrel_test::FakeNovelEngine;
using tovrel_test::MouseSnapshot;

namespace {

// The engine of a test with every manager the media commands use.
struct Managers {
    Managers() {
        Tasks.SetNovelEngine(&E);
        Draw.SetNovelEngine(&E);
        E.SetTaskManager(&Tasks);
        E.SetTextManager(&Text);
        E.SetInputManager(&Input);
        E.SetSoundManager(&Sound);
        E.SetDrawManager(&Draw);
    }
    FakeNovelEngine E;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
    nsTovrelLib::nsTextManager::TextManager Text;
    tovrel_test::ScriptedInputManager Input;
    tovrel_test::ModelSoundManager Sound;
    tovrel_test::RecordingDrawManager Draw;
};

class MediaCommands : public testing::Test {
protected:
    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_TRUE(nsTovrelLib::Registries().PFactoryMap.count(19)) << "basic plug-in not found";
    }
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }

    void Build(FakeNovelEngine& E, const std::string& Description) {
        std::string Error;
        ASSERT_TRUE(tovrel_test::ObjectFixture::Build(Description, E, E.Commands(), E.LabelHeap(), E.SymbolHeap(),
                                                      Error))
            << Error;
    }

    // One frame of the command list as the normal scene runs it, FrameTime
    // milliseconds after the last: a new mouse snapshot, then the current
    // command.
    void Frame(Managers& M, const MouseSnapshot& Mouse = {}) {
        Clock.Advance(FrameTime);
        M.Input.Queue(Mouse);
        M.Input.Update();
        M.Input.CountDownWait();
        M.E.Commands().Run();
    }

    static std::string Printed(nsTovrelLib::ICmd_Base* Command) {
        tovrel_test::RecordingTextStream Out;
        Command->Print(&Out);
        return Out.Text();
    }

    tovrel_test::ReportRecorder Quiet;
    tovrel_test::TestClock Clock;
    DWORD FrameTime = 10;
};

// The texts of a section's tokens, line by line, with each ruby in braces and
// each token's width, a hidden token or ruby (alpha 0) marked by a tilde:
// "漢字{かんじ}40 ポ20 | abc30", "漢{~かんじ}40 ~字0".
std::string Shape(const TextTokenSection& Section) {
    std::string Out;
    for (unsigned l = 0; l < Section.size(); ++l) {
        if (l) Out += " |";
        const nsTovrelLib::TextTokenLine& Line = Section.at(l);
        for (unsigned t = 0; t < Line.size(); ++t) {
            const nsTovrelLib::TextToken& Token = Line.at(t);
            Out += std::string(Token.A ? " " : " ~") + Token.Text.c_str();
            for (unsigned r = 0; r < Token.Ruby.size(); ++r) {
                const nsTovrelLib::RubyTextToken& Ruby = Token.Ruby.at(r);
                Out += std::string(Ruby.A ? "{" : "{~") + Ruby.Text.c_str() + "}" + std::to_string(Ruby.Width);
            }
            Out += std::to_string(Token.Width);
        }
    }
    return Out.empty() ? Out : Out.substr(1);
}

}  // namespace

// Each statement prints back as it was written, and Save writes exactly what
// Load reads: a command loaded from its own saved bytes prints the same and
// leaves nothing behind.
TEST_F(MediaCommands, PrintedFormsAndStoredPayloadsRoundTrip) {
    const struct {
        const char* Line;
        const char* Printed;
    } Cases[] = {
        {"bg bg.png 10 20 128 0 0 800 600", "bg \"bg.png\" 10 20 128 0 0 800 600\n"},
        {"bg \"\"", "bg \"\" 0 0 255 0 0 0 0\n"},
        {"chara right a.png", "chara right \"a.png\" 255 0 0 0 0\n"},
        {"sprite s1 s.png 1 5 6 7 8 0 0 10 10", "sprite \"s1\" \"s.png\" 1 5 6 7 8 0 0 10 10\n"},
        {"show", "show 0\n"},
        {"button b b.png 1 2 3 @go cur.wav clk.wav 0 0 10 10 10 0 20 10 20 0 30 10 30 0 40 10",
         "button \"b\" \"b.png\" 1 2 3 @go \"cur.wav\" \"clk.wav\" 0 0 10 10 10 0 20 10 20 0 30 10 30 0 40 10\n"},
        {"buttonwait", "buttonwait\n"},
        {"buttonclear", "buttonclear\n"},
        {"select answer yes \"no way\"", "select answer \"yes\" \"no way\"\n"},
        {"se play a.wav", "se play \"a.wav\"\n"},
        {"bgm once m.ogg", "bgm once \"m.ogg\"\n"},
        {"bgm stop", "bgm stop \"\"\n"},
        {"voice stop v.wav", "voice stop \"v.wav\"\n"},
        {"message \"名前\" \"{漢字|かんじ}\\nソ\"", "message \"名前\" \"{漢字|かんじ}\\nソ\"\n"},
        {"window 25 425 775 575 0x102030 128 2 0xFFFFFF", "window 25 425 775 575 0x102030 128 2 0xFFFFFF\n"},
    };
    tovrel_test::TempFolder Folder;
    const std::string Path = Folder / "payload";
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Line);
        FakeNovelEngine E;
        Build(E, Case.Line);
        ASSERT_EQ(E.Commands().GetList().size(), 1u);
        nsTovrelLib::ICmd_Base* Original = E.Commands().GetList()[0];
        EXPECT_EQ(Printed(Original), Case.Printed);

        nsTovrelLib::BaseIOStream Stream;
        ASSERT_TRUE(Stream.Open(Path.c_str(), "wb"));
        Original->Save(&Stream);
        ASSERT_TRUE(Stream.Close());
        nsTovrelLib::ICmd_Base* Copy = nsTovrelLib::CreateCommand(Original->GetType());
        Copy->SetNovelEngine(&E);
        ASSERT_TRUE(Stream.Open(Path.c_str(), "rb"));
        Copy->Load(&Stream);
        EXPECT_FALSE(Stream.ReadFailed());
        int Rest = 0;
        Stream.ReadInt(&Rest);
        EXPECT_TRUE(Stream.ReadFailed()) << "bytes left after Load";
        Stream.Close();
        EXPECT_EQ(Printed(Copy), Case.Printed);
        Copy->Release();
    }
}

// Ruby sits on its base as one token; the plain characters between form one
// token; a line feed and the window's width break lines; lines beyond the
// window's height are left out. The second byte of ポ is '|' and that of ソ
// a backslash: neither is taken for markup.
TEST_F(MediaCommands, MessageLaysOutRubyLinesAndDoubleByteText) {
    const struct {
        const char* Text;
        int Width, Height;
        const char* Shape;
    } Cases[] = {
        {"{漢字|かんじ}ポ{ポ|ぽ}\\nabc", 700, 95, "漢字{かんじ}3040 ポ20 ポ{ぽ}1020 | abc30"},
        {"あいうえおかきく", 100, 95, "あいうえお100 | かきく60"},
        {"あいうえおかきくけこさし", 100, 40, "あいうえお100 | かきくけこ100"},
        {"a\\n\\nb{ソ|x}", 700, 95, "a10 | 0 | b10 ソ{x}520"},
        {"{unclosed|ruby", 700, 95, "{unclosed|ruby140"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        Managers M;
        M.Draw.SetTextSpeed(0);  // the whole page at once
        M.Draw.SetTextFontSize(20);
        M.Draw.SetRubyFontSize(10);
        M.Draw.SetTextWidth(Case.Width);
        M.Draw.SetTextHeight(Case.Height);
        Build(M.E, std::string("message \"") + Case.Text + "\"\n");
        M.E.Commands().SetIterator(0);
        Frame(M);
        EXPECT_EQ(Shape(M.Draw.GetText()), Case.Shape);
        EXPECT_TRUE(M.Draw.GetName().empty());
        // Opaque, in the window's font and colour; the ruby in its own font.
        const nsTovrelLib::TextToken& First = M.Draw.GetText().at(0).at(0);
        EXPECT_EQ(First.A, 255);
        EXPECT_EQ(First.Size, 20u);
        EXPECT_EQ(First.Height, 20u);
        EXPECT_EQ(First.Color, M.Draw.GetTextColor());
        EXPECT_STREQ(First.FontName.c_str(), M.Draw.GetTextFont());
        for (unsigned r = 0; r < First.Ruby.size(); ++r) {
            EXPECT_EQ(First.Ruby.at(r).A, 255);
            EXPECT_EQ(First.Ruby.at(r).Height, 10u);
            EXPECT_STREQ(First.Ruby.at(r).FontName.c_str(), M.Draw.GetRubyFont());
        }
    }
}

// A page waits for a click on the text; a press that a button took does not
// count. The page goes into the backlog once and is marked read when it is
// left, so that skip mode passes it the next time at once.
TEST_F(MediaCommands, MessageWaitsForAClickAndPassesReadTextInSkipMode) {
    Managers M;
    M.Draw.SetTextSpeed(0);
    Build(M.E, "message \"A\" \"one\"\nmessage \"two\"\nend\n");
    M.E.Commands().SetIterator(0);
    Frame(M);
    Frame(M);
    EXPECT_EQ(M.E.Commands().GetIterator(), 0);
    EXPECT_EQ(Shape(M.Draw.GetName()), "A12");
    EXPECT_EQ(M.Draw.m_TextCursorMode, 1);

    M.Input.SetWait(2);  // as a button under the pointer would
    Frame(M, {.L = true});
    EXPECT_EQ(M.E.Commands().GetIterator(), 0);
    Frame(M, {});
    Frame(M, {.L = true});
    EXPECT_EQ(M.E.Commands().GetIterator(), 1);
    EXPECT_EQ(M.Draw.m_TextCursorMode, 0);
    EXPECT_TRUE(M.Text.IsKidoku(0));
    EXPECT_FALSE(M.Text.IsKidoku(1));

    // Unread text stops skip mode's run; read text does not.
    M.Text.SetSkipMode(true);
    Frame(M);
    EXPECT_EQ(M.E.Commands().GetIterator(), 1);
    M.E.Commands().SetIterator(0);
    Frame(M);
    EXPECT_EQ(M.E.Commands().GetIterator(), 1);

    // The backlog holds each page as often as it was shown: one, two, one.
    M.Text.SetRecordCursor(100);
    EXPECT_EQ(M.Text.GetRecordCursor(), 3u);
    EXPECT_EQ(Shape(M.Text.GetRecordData().Text), "one36");
    EXPECT_EQ(Shape(M.Text.GetRecordData().Name), "A12");
}

// The picture commands write the page being edited; show puts it on the
// screen at once, or fades it in over its milliseconds while the old page
// fades out, and the script waits for the fade.
TEST_F(MediaCommands, PicturesComeOnTheScreenWithShowAtOnceOrByCrossFade) {
    Managers M;
    Build(M.E,
          "bg bg.png 0 0 255 0 0 800 600\n"
          "sprite star star.png 0 10 20 5 255 0 0 16 16\n"
          "show\n"
          "bg night.png 0 0 255 0 0 800 600\n"
          "show 40\n"
          "end\n");
    auto Listed = [&M] {
        M.Tasks.RunUpdatePattern();
        std::string Out;
        for (const auto& Task : M.Tasks.GetTaskList())
            Out += std::string(Out.empty() ? "" : " ") + Task.FileName.c_str() + ":" + std::to_string(Task.A);
        return Out;
    };
    M.E.Commands().SetIterator(0);
    Frame(M);
    Frame(M);
    EXPECT_EQ(Listed(), "");
    Frame(M);
    EXPECT_EQ(Listed(), "bg.png:255 star.png:255");
    EXPECT_EQ(M.E.SymbolHeap().Get("star"), nsTovrelLib::SYMBOL_SPRITE);

    Frame(M);
    std::vector<std::string> Fade;
    std::vector<int> Indices;
    for (int i = 0; i < 6; ++i) {
        Frame(M);
        Indices.push_back(M.E.Commands().GetIterator());
        Fade.push_back(Listed());
    }
    EXPECT_EQ(Fade, (std::vector<std::string>{
                        "bg.png:255 star.png:255",
                        "bg.png:255 night.png:63 star.png:255",
                        "bg.png:255 night.png:127 star.png:255",
                        "bg.png:255 night.png:191 star.png:255",
                        "night.png:255 star.png:255",
                        "night.png:255 star.png:255",
                    }));
    EXPECT_EQ(Indices, (std::vector<int>{4, 4, 4, 4, 4, 5}));
}

// The characters of a page appear one after another, the first at once and
// each further one the text speed's milliseconds later (the player's setting
// unless the script set its own); each stands where the whole page has it.
// The token being revealed is its shown head and its hidden rest; a ruby
// base keeps its width so that it stays centred under its ruby, which shows
// once the whole base does; a hidden token as high as the line keeps the
// line's height while later tokens are not there yet. Only the whole page
// shows the click cursor.
TEST_F(MediaCommands, MessageShowsItsCharactersOneAfterAnotherAtTheTextSpeed) {
    const char* One = "漢{~かんじ}3040 ~字0 ~0";
    const char* Two = "漢字{かんじ}3040 ~0";
    const char* Three = "漢字{かんじ}3040 a10 ~b0";
    const char* Four = "漢字{かんじ}3040 ab20";
    const struct {
        int Script, Default;  // the draw manager's text speeds
        DWORD FrameTime;
        std::vector<const char*> Shapes;  // frame by frame; "" when the page is whole
    } Cases[] = {
        {-1, 60, 30, {One, One, Two, Two, Three, Three, Four, Four, ""}},
        {20, 60, 25, {One, Two, Three, Four, ""}},
        {-1, 0, 10, {""}},
        {0, 60, 10, {""}},
    };
    const char* Whole = "漢字{かんじ}3040 ab20 | c10";
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Script << " " << C.Default);
        Managers M;
        M.Draw.SetDefaultTextSpeed(C.Default);
        M.Draw.SetTextSpeed(C.Script);
        M.Draw.SetTextFontSize(20);
        M.Draw.SetRubyFontSize(10);
        Build(M.E, "message \"名\" \"{漢字|かんじ}ab\\nc\"\nend\n");
        M.E.Commands().SetIterator(0);
        FrameTime = 0;
        for (const char* Shape : C.Shapes) {
            Frame(M);
            FrameTime = C.FrameTime;
            EXPECT_EQ(::Shape(M.Draw.GetName()), "名25") << "the name shows whole from the first frame";
            EXPECT_EQ(::Shape(M.Draw.GetText()), *Shape ? Shape : Whole);
            EXPECT_EQ(M.Draw.m_TextCursorMode, *Shape ? 0 : 1);
        }
        Frame(M);
        EXPECT_EQ(::Shape(M.Draw.GetText()), Whole);
        EXPECT_EQ(M.E.Commands().GetIterator(), 0) << "the page waits for its click";
        // The backlog has the whole page.
        EXPECT_EQ(::Shape(M.Text.GetRecordData().Text), Whole);
    }
}

// A click while the characters appear shows the whole page and keeps it;
// the next click turns it. In skip mode the page shows whole as it is left.
TEST_F(MediaCommands, ClickDuringTheRevealShowsTheWholePageFirst) {
    Managers M;
    M.Draw.SetTextSpeed(100);
    Build(M.E, "message \"abcdef\"\nmessage \"ghijkl\"\nend\n");
    M.E.Commands().SetIterator(0);
    Frame(M);
    EXPECT_EQ(Shape(M.Draw.GetText()), "a12 ~bcdef0");
    Frame(M, {.L = true});
    EXPECT_EQ(Shape(M.Draw.GetText()), "abcdef72");
    EXPECT_EQ(M.Draw.m_TextCursorMode, 1);
    EXPECT_EQ(M.E.Commands().GetIterator(), 0);
    Frame(M);
    Frame(M, {.L = true});
    EXPECT_EQ(M.E.Commands().GetIterator(), 1);

    M.Text.SetForceSkip(true);
    M.Text.SetSkipMode(true);
    Frame(M);
    EXPECT_EQ(M.E.Commands().GetIterator(), 2);
    EXPECT_EQ(Shape(M.Draw.GetText()), "ghijkl72");
    EXPECT_EQ(M.Draw.m_TextCursorMode, 0);
}

// Auto mode turns a page the auto speed's milliseconds after the page shows
// whole, in the first frame at or past that time, at any frame rate: here
// "abc" is whole 40 ms after it began and turns at 140 ms.
TEST_F(MediaCommands, AutoModeTurnsThePageItsMillisecondsAfterItShowsWhole) {
    const struct {
        DWORD FrameTime;
        int Frames;  // frames the page stays
    } Cases[] = {{10, 14}, {25, 6}, {3, 47}, {200, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.FrameTime);
        Managers M;
        M.Draw.SetTextSpeed(20);
        M.Text.SetAutoSpeed(100);
        M.Text.SetAutoMode(true);
        Build(M.E, "message \"abc\"\nend\n");
        M.E.Commands().SetIterator(0);
        FrameTime = 0;
        std::vector<int> Indices;
        for (int i = 0; i <= C.Frames; ++i) {
            Frame(M);
            FrameTime = C.FrameTime;
            Indices.push_back(M.E.Commands().GetIterator());
        }
        std::vector<int> Expected(size_t(C.Frames), 0);
        Expected.push_back(1);
        EXPECT_EQ(Indices, Expected);
    }
}

// Sounds are played and stopped through the sound manager, which loads each
// name once.
TEST_F(MediaCommands, SoundCommandsPlayAndStopEachChannel) {
    Managers M;
    Build(M.E,
          "se play a.wav\nse stop a.wav\nbgm play m.ogg\nbgm stop\nbgm once n.ogg\n"
          "voice play v.wav\nvoice stop v.wav\nend\n");
    M.E.Commands().SetIterator(0);
    for (int i = 0; i < 7; ++i) Frame(M);
    EXPECT_EQ(M.E.Commands().GetIterator(), 7);
    EXPECT_EQ(M.Sound.Actions(), (std::vector<std::string>{
                                     "_LoadSE(a.wav)", "_SetSEVolume(10000)", "_PlaySE(a.wav)", "_StopSE(a.wav)",
                                     "_LoadBGM(m.ogg)", "_SetBGMVolume(10000)", "_PlayBGM(loop)", "_StopBGM()",
                                     "_LoadBGM(n.ogg)", "_SetBGMVolume(10000)", "_PlayBGM(once)", "_LoadVoice(v.wav)",
                                     "_SetVoiceVolume(10000)", "_PlayVoice(v.wav)", "_StopVoice(v.wav)"}));
}
