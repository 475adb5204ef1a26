/*
 * Turns a line-based text description into engine commands and label and symbol values. Parse
 * splits each line into words and hands them to ParseLine, which queues one PendingCommand per
 * statement: a command type and a closure that writes its payload. Media verbs go to
 * MediaStatements::Parse. Build checks that every type has a factory, writes all payloads in order
 * to one temporary file, then creates each command and has it Load from that file in the same
 * order. After that it fills the label and symbol heaps. Write builds into a fresh NovelEditor and
 * saves the result as a script or an object.
 */
#include "ObjectFixture.h"
#include "MediaStatements.h"

#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "basic/BasicFormat.h"
#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "foundation/Expression.h"
#include "foundation/ICmd_Base.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Token.h"
#include "foundation/mystr.h"

namespace tovrel_test {
namespace {

using nsTovrelLib::IIOStream;

// Maps an expression word to the operator sub-type that ParseExpression puts in its token.
struct Operator {
    const char* Word;
    int SubType;
};

constexpr Operator kOperators[] = {
    {"nop", 0}, {"+", 1},  {"neg", 2}, {"-", 3},   {"/", 4},   {"*", 5},  {"%", 6},  {"|", 7},   {"&", 8},   {"^", 9},
    {"~", 10},  {"!", 11}, {"||", 14}, {"&&", 15}, {"==", 16}, {">", 17}, {"<", 18}, {"!=", 19}, {">=", 20}, {"<=", 21},
};

// Space-separated words; "..." is one word without its quotes. The engine's
// double-byte characters never hold a space or a quote byte.
bool SplitWords(const std::string& Line, std::vector<std::string>& Words) {
    // A quote opens a word only at the start of a word, so `"x"y` gives x and y, `a"b` stays one
    // word, and `""` gives an empty word. On an unclosed quote the function returns false, and
    // Words may already hold the earlier words.
    size_t i = 0;
    while (i < Line.size()) {
        if (Line[i] == ' ' || Line[i] == '\t') {
            ++i;
            continue;
        }
        if (Line[i] == '"') {
            const size_t End = Line.find('"', i + 1);
            if (End == std::string::npos) return false;
            Words.push_back(Line.substr(i + 1, End - i - 1));
            i = End + 1;
            continue;
        }
        size_t End = i;
        while (End < Line.size() && Line[End] != ' ' && Line[End] != '\t') ++End;
        Words.push_back(Line.substr(i, End - i));
        i = End;
    }
    return true;
}

// Decimal only and the whole word must be consumed, unlike MediaStatements::Number, which also
// accepts hex and values up to UINT32_MAX.
bool ParseInt(const std::string& Word, int& Value) {
    if (Word.empty()) return false;
    char* End = nullptr;
    errno = 0;
    const long long Parsed = std::strtoll(Word.c_str(), &End, 10);
    if (errno || *End || Parsed < INT32_MIN || Parsed > INT32_MAX) return false;
    Value = int(Parsed);
    return true;
}

// Makes one token per word with no syntax check. Operator words are matched first, so "-" is an
// operator while "-3" is a number; decimal integers come next, and every other word becomes a name
// token.
void ParseExpression(const std::vector<std::string>& Words, size_t First, nsTovrelLib::Expression& Expr) {
    for (size_t i = First; i < Words.size(); ++i) {
        nsTovrelLib::Token Token;
        int Number = 0;
        const Operator* Op = nullptr;
        for (const Operator& Candidate : kOperators)
            if (Words[i] == Candidate.Word) Op = &Candidate;
        if (Op) {
            Token.Type = 3;
            Token.SubType = Op->SubType;
            Token.Name = Words[i].c_str();
        } else if (ParseInt(Words[i], Number)) {
            Token.Type = 0;
            Token.Value = Number;
        } else {
            Token.Type = 4;
            Token.Name = Words[i].c_str();
        }
        Expr.push_back(Token);
    }
}

// One command to make: its type and the payload bytes it is loaded from.
struct PendingCommand {
    unsigned int Type;
    std::function<void(IIOStream*)> WritePayload;
};

// Defined maps a "name:" label to the index of the command that follows it. Referred holds the
// labels that jump, call, if or button statements name. Labels and Symbols hold the explicit
// values from label and symbol lines.
struct Description {
    std::vector<PendingCommand> Commands;
    std::map<std::string, int> Defined;
    std::set<std::string> Referred;
    std::map<std::string, int> Labels;   // label lines
    std::map<std::string, int> Symbols;  // symbol lines
};

bool ParseLine(const std::vector<std::string>& W, Description& D, std::string& Problem) {
    using namespace nsBasicPlugin;
    const std::string& Verb = W[0];
    const size_t Args = W.size() - 1;
    auto Need = [&](bool Ok, const char* Form) {
        if (!Ok) Problem = std::string("expected: ") + Form;
        return Ok;
    };
    auto Add = [&](unsigned int Type, std::function<void(IIOStream*)> Payload) {
        D.Commands.push_back({Type, std::move(Payload)});
        return true;
    };
    auto WriteStr = [](IIOStream* S, const std::string& Text) { S->WriteCString(Text.c_str()); };

    // "start:" before any command gets index 0, and a label after the last command gets an index
    // equal to the command count. A lone ":" is too short to be a label, so it falls through and
    // is reported as an unknown statement.
    if (W.size() == 1 && Verb.size() > 1 && Verb.back() == ':') {
        const std::string Name = Verb.substr(0, Verb.size() - 1);
        if (!D.Defined.emplace(Name, int(D.Commands.size())).second) {
            Problem = "label defined twice: " + Name;
            return false;
        }
        return true;
    }
    if (Verb == "text") {
        if (!Need(Args == 1 || Args == 2, "text [name] text")) return false;
        // With two words the first is the speaker's name; neither word is unescaped, unlike in
        // message.
        const std::string Name = Args == 2 ? W[1] : "", Text = W[Args];
        return Add(kText, [=](IIOStream* S) {
            WriteStr(S, Name);
            WriteStr(S, Text);
        });
    }
    if (Verb == "jump" || Verb == "call") {
        if (!Need(Args == 1, "jump|call label")) return false;
        // Recorded so that Build can set the label to -1 when no "name:" line defines it.
        D.Referred.insert(W[1]);
        const std::string Label = W[1];
        return Add(Verb == "jump" ? kJump : kCall, [=](IIOStream* S) { WriteStr(S, Label); });
    }
    if (Verb == "return" || Verb == "end") {
        if (!Need(Args == 0, "return|end")) return false;
        return Add(Verb == "return" ? kReturn : kEnd, [](IIOStream*) {});
    }
    if (Verb == "set") {
        // At least one expression word must follow the variable name.
        if (!Need(Args >= 3 && (W[1] == "local" || W[1] == "global"), "set local|global name expression")) return false;
        const int Scope = W[1] == "global" ? kGlobalScope : kLocalScope;
        const std::string Name = W[2];
        auto Expr = std::make_shared<nsTovrelLib::Expression>();
        ParseExpression(W, 3, *Expr);
        return Add(kSet, [=](IIOStream* S) {
            S->WriteInt(Scope);
            WriteStr(S, Name);
            S->WriteExpression(*Expr);
        });
    }
    if (Verb == "if") {
        if (!Need(Args >= 2, "if label expression")) return false;
        D.Referred.insert(W[1]);
        const std::string Label = W[1];
        auto Expr = std::make_shared<nsTovrelLib::Expression>();
        ParseExpression(W, 2, *Expr);
        return Add(kIf, [=](IIOStream* S) {
            S->WriteExpression(*Expr);
            WriteStr(S, Label);
        });
    }
    if (Verb == "wait") {
        int Milliseconds = 0;
        if (!Need(Args == 1 && ParseInt(W[1], Milliseconds), "wait ms")) return false;
        return Add(kWait, [=](IIOStream* S) { S->WriteInt(Milliseconds); });
    }
    if (Verb == "command") {
        int Type = 0;
        // A raw command: a positive type followed by any number of decimal integers written as its
        // payload. For example, "command 7 1 2" queues type 7 with payload 1, 2.
        std::vector<int> Values(Args > 0 ? Args - 1 : 0);
        bool Ok = Args >= 1 && ParseInt(W[1], Type) && Type > 0;
        for (size_t i = 0; Ok && i < Values.size(); ++i) Ok = ParseInt(W[2 + i], Values[i]);
        if (!Need(Ok, "command type [i32...]")) return false;
        return Add(unsigned(Type), [=](IIOStream* S) {
            for (int Value : Values) S->WriteInt(Value);
        });
    }
    if (Verb == "label" || Verb == "symbol") {
        int Value = 0;
        if (!Need(Args == 2 && ParseInt(W[2], Value), "label|symbol name value")) return false;
        (Verb == "label" ? D.Labels : D.Symbols)[W[1]] = Value;
        return true;
    }
    // Parse returns true for each of its verbs even when the statement is malformed, so an empty
    // Problem is what marks success.
    if (MediaStatements::Parse(W, Add, D.Referred, Problem)) return Problem.empty();
    Problem = "unknown statement: " + Verb;
    return false;
}

bool Parse(const std::string& Text, Description& D, std::string& Error) {
    size_t Start = 0;
    // Start <= size lets a last line without a newline be read; text that ends in '\n' yields a
    // final empty line, which is skipped.
    for (int LineNumber = 1; Start <= Text.size(); ++LineNumber) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos) End = Text.size();
        std::string Line = Text.substr(Start, End - Start);
        Start = End + 1;
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        std::vector<std::string> Words;
        std::string Problem;
        if (!SplitWords(Line, Words)) {
            Problem = "a quote is not closed";
        } else if (Words.empty() || Words[0][0] == '#') {
            continue;
        } else if (ParseLine(Words, D, Problem)) {
            continue;
        }
        // Line numbers count from 1, and parsing stops at the first bad line.
        Error = "line " + std::to_string(LineNumber) + ": " + Problem;
        return false;
    }
    return true;
}

}  // namespace

bool ObjectFixture::Build(const std::string& Text, nsTovrelLib::NovelEditor& Engine, std::string& Error) {
    // Uses the engine's own command, label and symbol heaps.
    return Build(Text, Engine, Engine.m_CommandHeap, Engine.m_LabelHeap, Engine.m_SymbolHeap, Error);
}

bool ObjectFixture::Build(const std::string& Text, nsTovrelLib::INovelEngine& Engine,
                          nsTovrelLib::CommandHeap& Commands, nsTovrelLib::SingleHeap& Labels,
                          nsTovrelLib::SingleHeap& Symbols, std::string& Error) {
    Description D;
    if (!Parse(Text, D, Error)) return false;
    for (const PendingCommand& Command : D.Commands) {
        // Every type is checked before anything is made, so a missing factory leaves the heaps
        // untouched.
        if (!nsTovrelLib::Registries().PFactoryMap.count(Command.Type)) {
            Error = "no factory for command type " + std::to_string(Command.Type) + " (its plug-in not loaded?)";
            return false;
        }
    }

    // The payloads go through a file, and each command reads its own back
    // the way the command list loads it.
    char Path[] = "/tmp/tovrel_fixture_XXXXXX";
    // mkstemp creates a unique file; its descriptor is closed because BaseIOStream reopens the
    // file by path.
    const int Fd = mkstemp(Path);
    if (Fd < 0) {
        Error = "no temporary file";
        return false;
    }
    close(Fd);
    nsTovrelLib::BaseIOStream Stream;
    bool Ok = Stream.Open(Path, "wb");
    if (Ok) {
        // Payloads are written in command order, and the read below goes in the same order, so
        // each Load must consume exactly the bytes its own closure wrote or every later command
        // misreads.
        for (const PendingCommand& Command : D.Commands) Command.WritePayload(&Stream);
        Ok = Stream.Close();
    }
    if (Ok && Stream.Open(Path, "rb")) {
        std::vector<nsTovrelLib::ICmd_Base*>& List = Commands.GetList();
        for (const PendingCommand& Command : D.Commands) {
            nsTovrelLib::ICmd_Base* Made = nsTovrelLib::CreateCommand(Command.Type);
            List.push_back(Made);
            // Each command is given the engine before it loads.
            Made->SetNovelEngine(&Engine);
            Made->Load(&Stream);
        }
        // Checked once after all commands have loaded; a short read anywhere fails the whole
        // build.
        Ok = !Stream.ReadFailed() && Stream.Close();
    } else {
        Ok = false;
    }
    // Removed on every path once mkstemp has succeeded.
    unlink(Path);
    if (!Ok) {
        Error = "the payload file could not be written or read";
        return false;
    }

    // Order matters: defined indices first, then -1 for labels that are referred to but undefined,
    // then label lines, which override both. For example, "jump end" with no "end:" leaves end at
    // -1 unless a "label end 5" line sets it to 5.
    for (const auto& [Name, Index] : D.Defined) Labels.Set(Name.c_str(), Index);
    for (const std::string& Name : D.Referred)
        if (!D.Defined.count(Name)) Labels.Set(Name.c_str(), -1);
    for (const auto& [Name, Value] : D.Labels) Labels.Set(Name.c_str(), Value);
    for (const auto& [Name, Value] : D.Symbols) Symbols.Set(Name.c_str(), Value);
    return true;
}

bool ObjectFixture::Write(const std::string& Text, const std::string& FileName, bool Script, std::string& Error) {
    nsTovrelLib::NovelEditor Engine(nullptr);
    if (!Build(Text, Engine, Error)) return false;
    nsTovrelLib::BaseIOStream Stream;
    // Error is set only when saving fails; on a build failure Build has already set it.
    const bool Written = Script ? Engine.SaveScript(FileName, &Stream) : Engine.SaveObject(FileName, &Stream);
    if (!Written) Error = "could not write " + FileName;
    return Written;
}

}  // namespace tovrel_test
