/*
 * Tests CommandHeap, which holds the engine's list of commands and a stack of indexes into that
 * list. RecordingCommand logs every interface call under its name into a shared vector, so tests
 * can check the order in which the heap calls Init, SetNovelEngine, Setup, Execute and Release.
 * The top of the index stack is the current index: Set and Add change it, while Push and Pop nest
 * it. An empty stack, or an index outside the list, ends the process. Appended commands belong to
 * the list and free themselves in Release.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CommandHeap.h"
#include "foundation/ICmd_Base.h"
#include "support/FakeNovelEngine.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::CommandHeap;
using nsTovrelLib::ICmd_Base;
using nsTovrelLib::IIOStream;
using nsTovrelLib::INovelEngine;
using nsTovrelLib::ITextStream;
using tovrel_test::FakeNovelEngine;
using tovrel_test::RecordingTextStream;

namespace {

// A command that writes every call it receives, with its name, to a shared
// list, and runs Action when executed.
class RecordingCommand final : public ICmd_Base {
public:
    // Calls is held by reference, so the vector must outlive every command that writes to it.
    RecordingCommand(std::string Name, std::vector<std::string>& Calls) : m_Name(std::move(Name)), m_Calls(Calls) {}

    int Init() override { return Note("Init"); }
    // Release deletes the object, so nothing may touch it afterwards. OnRelease runs before the
    // delete, so the hook can still read the heap while this command is being released.
    void Release() override {
        Note("Release");
        if (OnRelease) OnRelease();
        delete this;
    }
    // The value returned here is what Run hands back; without an Action it is 0.
    int Execute() override {
        Note("Execute");
        return Action ? Action() : 0;
    }
    int SetNovelEngine(INovelEngine* Engine) override {
        this->Engine = Engine;
        return Note("SetNovelEngine");
    }
    // Returning three times the argument lets AddCommand tests see that Setup's result is passed
    // through: 7 gives 21.
    int32_t Setup(int32_t Value) override {
        Note("Setup " + std::to_string(Value));
        return Value * 3;
    }
    unsigned int GetType() override { return 1; }
    int Print(ITextStream* Stream) override {
        Stream->Print("<%s>", m_Name.c_str());
        return 0;
    }
    int Save(IIOStream*) override { return 0; }
    int Load(IIOStream*) override { return 0; }

    std::function<int()> Action;
    std::function<void()> OnRelease;
    INovelEngine* Engine = nullptr;

private:
    // With a private destructor, a command can be destroyed only through Release; it cannot be
    // deleted from outside or live on the stack.
    ~RecordingCommand() = default;
    int Note(const std::string& What) {
        m_Calls.push_back(m_Name + " " + What);
        return 0;
    }
    std::string m_Name;
    std::vector<std::string>& m_Calls;
};

class CommandList : public testing::Test {
protected:
    // Appends a command straight to the list, as the link step does.
    RecordingCommand* Append(const std::string& Name) {
        // This bypasses AddCommand, so no SetNovelEngine or Setup call is recorded.
        auto* Command = new RecordingCommand(Name, Calls);
        Engine.Commands().GetList().push_back(Command);
        return Command;
    }

    // Calls is declared before Engine and so is destroyed after it. Commands still in the engine's
    // list at teardown therefore log their Release into a vector that still exists.
    std::vector<std::string> Calls;
    FakeNovelEngine Engine;
    // This reference into Engine is valid because Engine is declared, and so constructed, first.
    CommandHeap& Heap = Engine.Commands();
};

using CommandListDeathTest = CommandList;

}  // namespace

// A new heap's stack holds one entry, -1. So GetIterator gives -1 and PrintIterators writes one
// line and returns 1.
TEST_F(CommandList, NewListStandsBeforeTheFirstCommand) {
    CommandHeap Fresh;
    EXPECT_EQ(Fresh.GetIterator(), -1);
    RecordingTextStream Out;
    EXPECT_EQ(Fresh.PrintIterators(&Out), 1);
    EXPECT_EQ(Out.Text(), "0：-1\n");
    EXPECT_EQ(Fresh.Print(&Out), 0);
    EXPECT_TRUE(Fresh.GetList().empty());
}

// Set 4, then Add 3, gives 7, and Add -2 gives 5. Two pushes put 20 and 30 above it.
// PrintIterators lists from the bottom and returns the depth even for a null stream. Two pops
// bring back 5, and a third empties the stack without a fault.
TEST_F(CommandList, IndexStackCallsJumpsAndReturns) {
    Heap.SetIterator(4);
    Heap.AddIterator(3);
    EXPECT_EQ(Heap.GetIterator(), 7);
    Heap.AddIterator(-2);
    Heap.PushIterator(20);  // a call: the caller's index stays below
    Heap.PushIterator(30);
    EXPECT_EQ(Heap.GetIterator(), 30);

    RecordingTextStream Out;
    EXPECT_EQ(Heap.PrintIterators(&Out), 3);
    EXPECT_EQ(Out.Text(), "0：5\n1：20\n2：30\n");
    EXPECT_EQ(Heap.PrintIterators(nullptr), 3);

    Heap.PopIterator();
    Heap.PopIterator();
    EXPECT_EQ(Heap.GetIterator(), 5);
    Heap.PopIterator();  // the stack may run empty
    EXPECT_EQ(Heap.PrintIterators(&Out), 0);
}

// One pop of the initial -1 leaves the stack empty. Get, Add and Set share one message, while
// popping an empty stack has its own.
TEST_F(CommandListDeathTest, EmptyIndexStackIsFatal) {
    Heap.PopIterator();
    struct Case {
        std::function<void()> Call;
        const char* Text;
    };
    const Case Cases[] = {
        {[&] { Heap.GetIterator(); }, U8("エラー！: イテレータは存在しません！")},
        {[&] { Heap.AddIterator(1); }, U8("エラー！: イテレータは存在しません！")},
        {[&] { Heap.SetIterator(0); }, U8("エラー！: イテレータは存在しません！")},
        {[&] { Heap.PopIterator(); }, U8("エラー！: イテレータは既に存在しません！")},
    };
    for (const Case& C : Cases) EXPECT_EXIT(C.Call(), testing::ExitedWithCode(EXIT_FAILURE), C.Text);
}

// With no commands, Run fails before it looks at the stack. With two commands the top index must
// be 0 or 1. Only the top entry matters: {1, -5} fails on -5, and 2 and 0x7FFFFFFF are at or past
// the end.
TEST_F(CommandListDeathTest, RunStopsWhereNoCommandCanRun) {
    EXPECT_EXIT(Heap.Run(), testing::ExitedWithCode(EXIT_FAILURE), U8("エラー！: 命令リストが存在しません！"));

    Append("a");
    Append("b");
    struct Case {
        std::vector<int> Stack;
        const char* Text;
    };
    const Case Cases[] = {
        {{}, U8("エラー！: イテレータが存在しません！")},
        {{-1}, U8("エラー！: スクリプトを実行出来ません！（イテレータが0未満）")},
        {{1, -5}, U8("エラー！: スクリプトを実行出来ません！（イテレータが0未満）")},
        {{2}, U8("エラー！: スクリプトを実行出来ません！（イテレータが終端以上）")},
        {{0x7FFFFFFF}, U8("エラー！: スクリプトを実行出来ません！（イテレータが終端以上）")},
    };
    for (const Case& C : Cases) {
        // ClearIterators empties the stack completely, so each case starts with exactly the listed
        // entries.
        Heap.ClearIterators();
        for (int Index : C.Stack) Heap.PushIterator(Index);
        EXPECT_EXIT(Heap.Run(), testing::ExitedWithCode(EXIT_FAILURE), C.Text);
    }
}

// Run executes only the command at the current index and returns its result; it never moves the
// index itself. B appends 64 commands during its own Execute, which grows the list while B runs,
// and steps the index from 1 back to 0.
TEST_F(CommandList, RunExecutesTheCurrentCommandOnceAndLeavesTheIndexToIt) {
    Append("a")->Action = [] { return 11; };
    RecordingCommand* B = Append("b");
    B->Action = [&] {
        // A command that links more commands in while it runs.
        for (int i = 0; i < 64; ++i) Append("linked");
        Heap.AddIterator(-1);
        return 22;
    };
    Heap.SetIterator(0);
    EXPECT_EQ(Heap.Run(), 11);
    EXPECT_EQ(Heap.GetIterator(), 0);  // not moved by the list
    Heap.SetIterator(1);
    EXPECT_EQ(Heap.Run(), 22);
    EXPECT_EQ(Heap.GetIterator(), 0);
    EXPECT_EQ(Calls, (std::vector<std::string>{"a Execute", "b Execute"}));
}

// Init calls Init and then SetNovelEngine on each command in list order. It also resets the stack
// to the single -1 entry, dropping the two entries set here.
TEST_F(CommandList, InitResetsEveryCommandThenGivesItTheEngine) {
    Append("a");
    Append("b");
    Heap.SetIterator(1);
    Heap.PushIterator(0);
    Heap.Init();
    EXPECT_EQ(Calls, (std::vector<std::string>{"a Init", "a SetNovelEngine", "b Init", "b SetNovelEngine"}));
    RecordingTextStream Out;
    EXPECT_EQ(Heap.PrintIterators(&Out), 1);
    EXPECT_EQ(Out.Text(), "0：-1\n");
    for (ICmd_Base* Command : Heap.GetList())
        EXPECT_EQ(static_cast<RecordingCommand*>(Command)->Engine, static_cast<INovelEngine*>(&Engine));
}

// Clear releases the commands in list order and empties the list only after the last Release,
// which is why every hook still sees 3. The index stack stays as it was: 2 with 1 on top.
TEST_F(CommandList, ClearReleasesInOrderAndKeepsTheIndexStack) {
    Append("a");
    Append("b");
    Append("c");
    Heap.SetIterator(2);
    Heap.PushIterator(1);
    // Each command, as it goes, still finds the whole list.
    for (ICmd_Base* Command : Heap.GetList())
        static_cast<RecordingCommand*>(Command)->OnRelease = [this] {
            Calls.push_back("list of " + std::to_string(Heap.GetList().size()));
        };
    Heap.Clear();
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"a Release", "list of 3", "b Release", "list of 3", "c Release", "list of 3"}));
    EXPECT_TRUE(Heap.GetList().empty());
    EXPECT_EQ(Heap.GetIterator(), 1);
    Heap.PopIterator();
    EXPECT_EQ(Heap.GetIterator(), 2);
}

// A heap going out of scope releases the commands it holds. ClearEngineCommands releases the
// engine's list and does nothing when given null.
TEST_F(CommandList, CommandsAreReleasedWithTheListAndByTheShell) {
    {
        CommandHeap Own;
        Own.GetList().push_back(new RecordingCommand("own", Calls));
    }
    Append("engine's");
    nsTovrelLib::ClearEngineCommands(&Engine);
    nsTovrelLib::ClearEngineCommands(nullptr);
    EXPECT_EQ(Calls, (std::vector<std::string>{"own Release", "engine's Release"}));
    EXPECT_TRUE(Heap.GetList().empty());
}

// AddCommand gives the engine before calling Setup, appends the command, and returns Setup's
// result: 7 gives 21.
TEST_F(CommandList, AddCommandGivesTheEngineThenSetsUp) {
    auto* Command = new RecordingCommand("a", Calls);
    EXPECT_EQ(Heap.AddCommand(Command, 7), 21);
    EXPECT_EQ(Calls, (std::vector<std::string>{"a SetNovelEngine", "a Setup 7"}));
    ASSERT_EQ(Heap.GetList().size(), 1u);
    EXPECT_EQ(Heap.GetList()[0], Command);
    EXPECT_EQ(Command->Engine, static_cast<INovelEngine*>(&Engine));
}

// Each entry is written as its index right-aligned in four characters, a separator, then the
// command's own output; the call returns the count. Index 10 therefore shows with two leading
// spaces.
TEST_F(CommandList, PrintNumbersEachCommand) {
    for (int i = 0; i < 11; ++i) Append(std::string(1, char('a' + i)));
    RecordingTextStream Out;
    EXPECT_EQ(Heap.Print(&Out), 11);
    const std::string Start = "   0：<a>   1：<b>";
    EXPECT_EQ(Out.Text().substr(0, Start.size()), Start);
    EXPECT_NE(Out.Text().find("  10：<k>"), std::string::npos);
    EXPECT_EQ(Heap.Print(nullptr), 11);
}

// SetMessageBoxAnswerer swaps the message box for a callback that prints the owner handle, so the
// test can see that errors are shown as owned by the window set on the engine. The hook is
// installed inside EXPECT_EXIT so that it exists in the child process. Run fails here because the
// list is empty.
TEST_F(CommandListDeathTest, ErrorsBelongToTheEnginesWindow) {
    Engine.SetWindowHandle(reinterpret_cast<HWND>(0x5150));
    const auto ShowOwner = [] {
        SetMessageBoxAnswerer([](HWND Owner, const char*, const char*, UINT) {
            std::fprintf(stderr, "owner %p\n", static_cast<void*>(Owner));
            return IDOK;
        });
    };
    EXPECT_EXIT((ShowOwner(), Heap.Run()), testing::ExitedWithCode(EXIT_FAILURE), "owner 0x5150");
    Heap.PopIterator();
    EXPECT_EXIT((ShowOwner(), Heap.GetIterator()), testing::ExitedWithCode(EXIT_FAILURE), "owner 0x5150");
    EXPECT_EXIT((ShowOwner(), Heap.PopIterator()), testing::ExitedWithCode(EXIT_FAILURE), "owner 0x5150");
}
