// One full frame of the normal scene: a background, three characters, 50
// sprites, 20 buttons and a full text window with name, three lines of
// message with ruby and a cursor, over a back-end that draws nothing. Drawn
// from a ready list, and with the built-in update pattern rebuilding the
// list from the task manager's pictures first.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CountingDrawManager.h"
#include "foundation/DrawTask.h"
#include "foundation/INovelEngine.h"
#include "foundation/TextTokenSection.h"
#include "managers/BaseDrawManager.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "scenes/GameScreen.h"

namespace {

using namespace nsTovrelLib;
using nsTaskManager::DrawTask;

// Just enough engine for the draw manager: the task manager and the window.
class BenchEngine : public INovelEngine {
public:
    // The task manager whose picture list the frame draws; both GetTaskManager overloads hand out
    // its address.
    nsTaskManager::TaskManager Tasks;
    // The counting back-end, returned by both GetDrawManager overloads; the benchmarks read its
    // Calls after their loops to report primitives per frame.
    tovrel_bench::CountingDrawManager Draw;

    void Reset() override {}
    // Every heap getter here, like the text, stream, input and sound getters below, returns
    // nullptr; only Tasks and Draw are real, so the frame under test must reach nothing else
    // through the engine.
    const ISingleHeap* GetLabelHeap() const override { return nullptr; }
    ISingleHeap* GetLabelHeap() override { return nullptr; }
    const ISingleHeap* GetLocalVariableHeap() const override { return nullptr; }
    ISingleHeap* GetLocalVariableHeap() override { return nullptr; }
    const ISingleHeap* GetGlobalVariableHeap() const override { return nullptr; }
    ISingleHeap* GetGlobalVariableHeap() override { return nullptr; }
    const ISingleHeap* GetSymbolHeap() const override { return nullptr; }
    ISingleHeap* GetSymbolHeap() override { return nullptr; }
    const ICommandHeap* GetCommandHeap() const override { return nullptr; }
    ICommandHeap* GetCommandHeap() override { return nullptr; }
    const nsTaskManager::ITaskManager* GetTaskManager() const override { return &Tasks; }
    nsTaskManager::ITaskManager* GetTaskManager() override { return &Tasks; }
    const nsTextManager::ITextManager* GetTextManager() const override { return nullptr; }
    nsTextManager::ITextManager* GetTextManager() override { return nullptr; }
    const ITextStream* GetTextStream() const override { return nullptr; }
    ITextStream* GetTextStream() override { return nullptr; }
    const IInputManager* GetInputManager() const override { return nullptr; }
    IInputManager* GetInputManager() override { return nullptr; }
    const nsSoundManager::ISoundManager* GetSoundManager() const override { return nullptr; }
    nsSoundManager::ISoundManager* GetSoundManager() override { return nullptr; }
    const nsDrawManager::IDrawManager* GetDrawManager() const override { return &Draw; }
    nsDrawManager::IDrawManager* GetDrawManager() override { return &Draw; }
    HWND GetWindowHandle() override { return nullptr; }
    // The scene is always reported as SCENE_NORMAL, and SetSceneID and PushSceneID ignore their
    // argument, so it cannot change.
    int GetSceneID() override { return SCENE_NORMAL; }
    void SetSceneID(int) override {}
    void PushSceneID(int) override {}
    bool IsSystemMenuEnabled() override { return true; }
    void SetSystemMenuEnabled(bool) override {}
    bool IsSEUsed(const char*) const override { return false; }
    bool IsBGMUsed(const char*) const override { return false; }
    bool IsVoiceUsed(const char*) const override { return false; }
    bool IsGraphicUsed(const char*) const override { return false; }
    bool SaveLocalData(const char*, IIOStream*) override { return false; }
    bool LoadLocalData(const char*, IIOStream*) override { return false; }
    bool LinkObject(const char*, IIOStream*) override { return false; }
    void SetIOStream(IIOStream*) override {}
    IIOStream* GetIOStream() override { return nullptr; }
};

// "prefix<i>suffix", built by appending (g++ 12 warns falsely on the + form).
std::string Numbered(const char* Prefix, int i, const char* Suffix = "") {
    // For example, Numbered("sprite\\s", 7, ".png") gives "sprite\\s7.png", and Numbered("b", 3)
    // gives "b3".
    std::string Name = Prefix;
    Name += std::to_string(i);
    Name += Suffix;
    return Name;
}

DrawTask PictureTask(const std::string& FileName, int X, int Y, int Width, int Height, unsigned BltType = 0) {
    DrawTask Task;
    Task.Type = nsTaskManager::TYPE_GRAPHIC;
    Task.FileName = FileName.c_str();
    Task.X = X;
    Task.Y = Y;
    // The source is the whole Width by Height picture from its top left corner.
    Task.SrcRect = RECT{0, 0, Width, Height};
    Task.BltType = BltType;
    Task.IsShow = true;
    return Task;
}

// A line of Count two-byte characters, 25 pixels each, every fifth with ruby.
TextTokenLine MessageLine(int Count) {
    // With Count 28, ruby sits on characters 0, 5, 10, 15, 20 and 25 (six of them) and the line is
    // 700 pixels wide; with Count 4, only character 0 has ruby.
    TextTokenLine Line;
    for (int i = 0; i < Count; ++i) {
        TextToken Token;
        Token.Text = "字";
        Token.FontName = "ＭＳ ゴシック";
        Token.Size = 25;
        Token.Color = RGB(255, 255, 255);
        Token.A = 255;
        Token.Width = 25;
        Token.Height = 25;
        if (i % 5 == 0) {
            RubyTextToken Ruby;
            Ruby.Text = "じ";
            Ruby.FontName = "ＭＳ ゴシック";
            Ruby.Size = 10;
            Ruby.A = 255;
            Ruby.Width = 10;
            Ruby.Height = 10;
            Token.Ruby.push_back(Ruby);
        }
        Line.push_back(Token, 0xFFFFFFFFu);
    }
    return Line;
}

// The name is one line of four characters; the message is three lines of 28, each 700 pixels wide,
// inside a window from (25, 425) to (775, 575), which is 750 by 150.
void SetUpTextWindow(BenchEngine& Engine) {
    TextTokenSection Name;
    TextTokenLine NameLine = MessageLine(4);
    Name.push_back(NameLine, 0xFFFFFFFFu, 0xFFFFFFFFu);
    TextTokenSection Message;
    for (int l = 0; l < 3; ++l) Message.push_back(MessageLine(28), 0xFFFFFFFFu, 0xFFFFFFFFu);
    Engine.Draw.SetName(Name);
    Engine.Draw.SetText(Message);
    Engine.Draw.SetTextWindow(RECT{25, 425, 775, 575}, RGB(0, 0, 0), 160, 2, RGB(255, 255, 255));
    Engine.Draw.SetTextCursorClick("ui\\cursor.png", 4, -20, 255, RECT{0, 0, 16, 16}, false);
    Engine.Draw.SetTextCursorShow(false, true, false, false);
    Engine.Draw.SetTextCursorMode(1);
}

// The list as the update pattern leaves it, deepest first.
void SetUpList(BenchEngine& Engine) {
    // Both managers are pointed at this engine before the list is filled.
    Engine.Tasks.SetNovelEngine(&Engine);
    Engine.Draw.SetNovelEngine(&Engine);
    // The list is filled directly, not through the setters: 1 background, 3 characters, 50 sprites
    // and 20 buttons, 74 tasks in all, in the order they are pushed.
    std::vector<DrawTask>& List = Engine.Tasks.GetTaskList();
    List.push_back(PictureTask("bg\\room.png", 0, 0, 800, 600));
    for (int i = 0; i < 3; ++i)
        List.push_back(PictureTask(Numbered("ch\\girl", i, ".png"), 50 + 250 * i, 80, 250, 520));
    for (int i = 0; i < 50; ++i) {
        // The moduli keep each sprite's corner on the 800 by 600 screen: i = 21 gives x 777 % 760
        // = 17 and y 1113 % 560 = 553. Every third sprite (i = 0, 3, ..., 48, seventeen of them)
        // gets BltType 1.
        List.push_back(PictureTask(Numbered("sprite\\s", i, ".png"), (i * 37) % 760, (i * 53) % 560, 40, 40,
                                   i % 3 == 0 ? 1 : 0));
    }
    for (int i = 0; i < 20; ++i) {
        // Two rows of ten: i = 13 gives x 20 + 3 * 76 = 248 and y 10 + 30 = 40.
        List.push_back(PictureTask("ui\\button.png", 20 + (i % 10) * 76, 10 + (i / 10) * 30, 70, 24));
    }
    SetUpTextWindow(Engine);
}

// The same scene made through the task manager's setters, as commands make it.
void SetUpPictures(BenchEngine& Engine) {
    nsTaskManager::TaskManager& TM = Engine.Tasks;
    TM.SetNovelEngine(&Engine);
    Engine.Draw.SetNovelEngine(&Engine);
    TM.SetBG(PictureTask("bg\\room.png", 0, 0, 800, 600));
    TM.SetLCh(PictureTask("ch\\girl0.png", 0, 0, 250, 520));
    TM.SetCCh(PictureTask("ch\\girl1.png", 0, 0, 250, 520));
    TM.SetRCh(PictureTask("ch\\girl2.png", 0, 0, 250, 520));
    for (int i = 0; i < 50; ++i) {
        const std::string Name = Numbered("s", i);
        const std::string File = Numbered("sprite\\s", i, ".png");
        TM.AddSprite(Name.c_str());
        // The same BltType rule as the list form: 1 on every third sprite.
        TM.SetSpriteGraphic(Name.c_str(), File.c_str(), i % 3 == 0 ? 1 : 0, 0, 0, 40, 40, 1.0f, 1.0f, 0.0f);
        TM.SetSpritePosition(Name.c_str(), (i * 37) % 760, (i * 53) % 560, 500 + i, 255);
        TM.SetSpriteShow(Name.c_str(), true);
    }
    TM.LeaveBRCS();
    for (int i = 0; i < 20; ++i) {
        const std::string Name = Numbered("b", i);
        TM.AddButton(Name.c_str());
        // Four 70 by 24 source rectangles stacked down a picture 96 pixels tall, at y 0, 24, 48
        // and 72.
        TM.SetButtonGraphic(Name.c_str(), "ui\\button.png", 0, 0, 0, 70, 24, 0, 24, 70, 48, 0, 48, 70, 72, 0, 72, 70,
                            96, 1.0f, 1.0f, 0.0f);
        TM.SetButtonPosition(Name.c_str(), 20 + (i % 10) * 76, 10 + (i / 10) * 30, 1000 + i, 255);
        TM.SetButtonShow(Name.c_str(), true);
    }
    // Installs this engine as the process-wide accessor that FlipPage goes through; the benchmark
    // clears it with SetTMAccessor(nullptr) after its loop, before its local Engine goes away.
    SetTMAccessor(&Engine);
    GetTMAccessor()->FlipPage();
    SetUpTextWindow(Engine);
}

// The normal scene's draw step; the update pattern, when asked for, rebuilds
// the list after the clear.
void DrawFrame(BenchEngine& Engine, bool RunUpdatePattern) {
    // A GameScreen is made over the two managers each frame, and Draw is given the flag; Present
    // follows once the whole frame is drawn.
    nsScene::GameScreen(Engine.Draw, Engine.Tasks).Draw(RunUpdatePattern);
    Engine.Draw.Present();
}

// Setup runs once, outside the timed loop, so each iteration measures only the drawing of the same
// ready list.
void BM_DrawFullFrame(benchmark::State& State) {
    BenchEngine Engine;
    SetUpList(Engine);
    for (auto _ : State) {
        DrawFrame(Engine, false);
        // Keeps the counter observable so the drawing is not optimised away.
        benchmark::DoNotOptimize(Engine.Draw.Calls);
    }
    // Takes Calls as a running total over all iterations: 7700 calls over 100 iterations reports
    // 77 primitives per frame.
    State.counters["primitives/frame"] = double(Engine.Draw.Calls) / double(State.iterations());
}
BENCHMARK(BM_DrawFullFrame);

void BM_UpdateAndDrawFullFrame(benchmark::State& State) {
    BenchEngine Engine;
    // The scene is made through the setters, so the update pattern has pictures to rebuild the
    // list from.
    SetUpPictures(Engine);
    for (auto _ : State) {
        DrawFrame(Engine, true);
        benchmark::DoNotOptimize(Engine.Draw.Calls);
    }
    SetTMAccessor(nullptr);
    // The list's size after the last update pattern run shows how many tasks it rebuilt.
    State.counters["tasks"] = double(Engine.Tasks.GetTaskList().size());
    State.counters["primitives/frame"] = double(Engine.Draw.Calls) / double(State.iterations());
}
BENCHMARK(BM_UpdateAndDrawFullFrame);

}  // namespace
