/*
 * Logs, after each frame, only what changed since the last write. Each step copies the engine's
 * current state and compares it with the copy it kept. Only when they differ does it print that
 * state and keep it as the new copy. The Dump wrappers hold their kept copies and their
 * BufferingStream logs as function statics: each is built on the first call and written when
 * statics are destroyed at exit. DebugDumpFrame points the task-manager accessor at the engine
 * before the pattern and temporary steps read through it. Variables go to the debug window
 * instead, which is cleared and rewritten whole.
 */
#include "DebugDump.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BufferingStream.h"
#include "DialogStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/EffectData.h"
#include "foundation/ICmd_Base.h"
#include "foundation/INovelEngine.h"
#include "foundation/TextTokenSection.h"
#include "foundation/UpdateData.h"
#include "kit/ITextOutputStream.h"
#include "managers/EngineParts.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"

using nsTovrelLib::INovelEngine;
using nsTovrelLib::ITextStream;
using nsTovrelLib::SingleHeap;
using nsTovrelLib::nsTaskManager::DrawTask;

namespace {

// Each log reserves this many bytes of buffer when it is built.
constexpr int kLogReserve = 102400;

// "%f" of a double can be over 300 characters; the stream's own formatting
// would not take it anyway, so it goes in as text.
std::string Fixed(double Value) {
    char Text[400];
    std::snprintf(Text, sizeof Text, "%f", Value);
    return Text;
}

// A mystr without a buffer reads as an empty string, so %s is never given null.
const char* Text(const nsTovrelLib::mystr& S) { return S.c_str() ? S.c_str() : ""; }

template <class Data>
nsDebugDump::PatternCopy CopyOf(const Data& Record) {
    nsDebugDump::PatternCopy Copy;
    Copy.Type = Record.Type;
    Copy.Time = Record.Time;
    Copy.Color = Record.Color;
    for (int i = 0; i < 10; ++i) {
        Copy.nArg[i] = Record.nArg[i];
        Copy.strArg[i] = Text(Record.strArg[i]);
    }
    return Copy;
}

bool SamePattern(const nsDebugDump::PatternCopy& a, const nsDebugDump::PatternCopy& b) {
    if (a.Type != b.Type || a.Time != b.Time || a.Color != b.Color) return false;
    for (int i = 0; i < 10; ++i)
        if (a.nArg[i] != b.nArg[i] || a.strArg[i] != b.strArg[i]) return false;
    return true;
}

// A NaN that stays NaN has not changed; compared as it is, it would be
// logged again every frame.
bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// All six arrays are compared slot by slot, and D through SameDouble.
bool SameTempVars(const nsDebugDump::TempVarCopy& a, const nsDebugDump::TempVarCopy& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.I[i] != b.I[i] || a.By[i] != b.By[i] || a.S[i] != b.S[i] || a.Dw[i] != b.Dw[i] ||
            !SameDouble(a.D[i], b.D[i]) || a.C[i] != b.C[i])
            return false;
    }
    return true;
}

const char* ShowText(bool IsShow) { return IsShow ? "True" : "False"; }

}  // namespace

namespace nsDebugDump {

// The default record is the first kept copy, so a pattern still at its defaults is not logged
// until it first changes.
PatternCopy InitialEffectPattern() { return CopyOf(nsTovrelLib::nsTaskManager::EffectData()); }
PatternCopy InitialUpdatePattern() { return CopyOf(nsTovrelLib::nsTaskManager::UpdateData()); }

bool CmdList(INovelEngine& Engine, ITextStream& Log, int& Last) {
    auto* Commands = static_cast<nsTovrelLib::CommandHeap*>(Engine.GetCommandHeap());
    // Without an index there is nothing to see, and asking for one would end
    // the program from inside a debug aid.
    if (!Commands || Commands->PrintIterators(nullptr) == 0) return false;
    int Index = Commands->GetIterator();
    if (Index == Last) return false;
    // Last is updated before the range check: an index out of range is recorded but not printed,
    // and the next index that differs from it is logged.
    Last = Index;
    // An index past the end is the engine's to report in its next frame.
    if (Index < 0 || size_t(Index) >= Commands->GetList().size()) return false;
    // The index is padded to four places, and the command prints itself after it.
    Log.Print("%4d：", Index);
    Commands->GetList()[size_t(Index)]->Print(&Log);
    return true;
}

bool Pattern(const PatternCopy& Now, const char* Heading, ITextStream& Log, PatternCopy& Last) {
    if (SamePattern(Now, Last)) return false;
    Log.Print("%s", Heading);
    Log.Print("\tType = %d;\n", Now.Type);
    Log.Print("\tTime = %d;\n", int(Now.Time));
    // The low, middle and high bytes of the COLORREF: 0x00336699 prints (153, 102, 51).
    Log.Print("\tColor = (%3d, %3d, %3d);\n", GetRValue(Now.Color), GetGValue(Now.Color), GetBValue(Now.Color));
    for (int i = 0; i < 10; ++i) Log.Print("\tnArg[%d] = %d;\n", i, Now.nArg[i]);
    for (int i = 0; i < 10; ++i) Log.Print("\tstrArg[%d] = %s;\n", i, Now.strArg[i].c_str());
    // The kept copy changes only after a write, so each record is compared with the last one
    // logged.
    Last = Now;
    return true;
}

bool TempVars(const TempVarCopy& Now, const char* Kind, ITextStream& Log, TempVarCopy& Last) {
    if (SameTempVars(Now, Last)) return false;
    // Any Kind but "Effect" takes the update heading.
    const bool Effect = std::strcmp(Kind, "Effect") == 0;
    Log.Print("%s", Effect ? "<画面効果用一時変数>\n" : "<画面更新用一時変数>\n");
    for (int i = 0; i < 4; ++i) Log.Print("\t%sI[%d] = %d;\n", Kind, i, Now.I[i]);
    for (int i = 0; i < 4; ++i) Log.Print("\t%sBy[%d] = %d;\n", Kind, i, Now.By[i]);
    for (int i = 0; i < 4; ++i) Log.Print("\t%sS[%d] = %s;\n", Kind, i, Now.S[i].c_str());
    for (int i = 0; i < 4; ++i) Log.Print("\t%sDw[%d] = %d;\n", Kind, i, int(Now.Dw[i]));
    for (int i = 0; i < 4; ++i) Log.Print("\t%sD[%d] = %s;\n", Kind, i, Fixed(Now.D[i]).c_str());
    for (int i = 0; i < 4; ++i)
        Log.Print("\t%sC[%d] = (%3d, %3d, %3d);\n", Kind, i, GetRValue(Now.C[i]), GetGValue(Now.C[i]),
                  GetBValue(Now.C[i]));
    Last = Now;
    return true;
}

bool DrawTaskList(INovelEngine& Engine, ITextStream& Log, std::vector<DrawTask>& Last) {
    nsTovrelLib::nsTaskManager::TaskManager* Tasks = nsTovrelLib::EngineParts(Engine).FindTasks();
    if (!Tasks) return false;
    const std::vector<DrawTask>& Now = Tasks->GetTaskList();
    bool Same = Now.size() == Last.size();
    // Sizes first, then DrawTask's == element by element, stopping at the first difference.
    for (size_t i = 0; Same && i < Now.size(); ++i) Same = Now[i] == Last[i];
    if (Same) return false;
    Log.Print("<描画タスクリスト>\n");
    Log.Print("\tEffectType = %d;\n", Tasks->GetEffectType());
    Log.Print("\tUpdateType = %d;\n", Tasks->GetUpdateType());
    // With the indent "\t", each task's lines sit one level below the list's heading, and its
    // fields one level further.
    for (const DrawTask& Task : Now) DumpDrawTask(Task, &Log, "\t");
    Last = Now;
    return true;
}

bool Variables(INovelEngine& Engine, ITextOutputStream& Window, SingleHeap::Map& LastLocal,
               SingleHeap::Map& LastGlobal) {
    auto* Local = static_cast<const SingleHeap*>(Engine.GetLocalVariableHeap());
    auto* Global = static_cast<const SingleHeap*>(Engine.GetGlobalVariableHeap());
    if (!Local || !Global) return false;
    // Output only when either map changed; a change in either rewrites both sections.
    if (Local->GetMap() == LastLocal && Global->GetMap() == LastGlobal) return false;
    // Cleared first so the window shows only current values; each Print through DialogStream
    // becomes one of its lines.
    Window.Clear();
    DialogStream Out(&Window);
    Out.Print("<内部変数>");
    Local->Print(&Out);
    Out.Print("<外部変数>");
    Global->Print(&Out);
    LastLocal = Local->GetMap();
    LastGlobal = Global->GetMap();
    return true;
}

// These read through GetTMAccessor, so they see the frame's engine only after SetTMAccessor has
// pointed it there.
PatternCopy CurrentEffectPattern() { return CopyOf(*GetTMAccessor()->GetEffectData()); }
PatternCopy CurrentUpdatePattern() { return CopyOf(*GetTMAccessor()->GetUpdateData()); }

TempVarCopy CurrentEffectTempVars() {
    auto* Access = GetTMAccessor();
    TempVarCopy Now;
    for (int i = 0; i < 4; ++i) {
        Now.I[i] = *Access->GetEffectI(i);
        Now.By[i] = *Access->GetEffectBy(i);
        // Text turns a null string into "" before it is copied.
        Now.S[i] = Text(*Access->GetEffectS(i));
        Now.Dw[i] = *Access->GetEffectDw(i);
        Now.D[i] = *Access->GetEffectD(i);
        Now.C[i] = *Access->GetEffectC(i);
    }
    return Now;
}

TempVarCopy CurrentUpdateTempVars() {
    auto* Access = GetTMAccessor();
    TempVarCopy Now;
    for (int i = 0; i < 4; ++i) {
        Now.I[i] = *Access->GetUpdateI(i);
        Now.By[i] = *Access->GetUpdateBy(i);
        Now.S[i] = Text(*Access->GetUpdateS(i));
        Now.Dw[i] = *Access->GetUpdateDw(i);
        Now.D[i] = *Access->GetUpdateD(i);
        Now.C[i] = *Access->GetUpdateC(i);
    }
    return Now;
}

}  // namespace nsDebugDump

void DumpDrawTask(const DrawTask& Task, ITextStream* Stream, const char* Indent) {
    // A null stream prints nothing; a null Indent counts as no indent.
    if (!Stream) return;
    if (!Indent) Indent = "";
    ITextStream& Log = *Stream;
    Log.Print("%s<描画タスク>\n", Indent);
    // The lines shared by text, graphic and plug-in tasks.
    auto Common = [&] {
        Log.Print("%s\tIsShow = %s;\n", Indent, ShowText(Task.IsShow));
        Log.Print("%s\t(X, Y, Z, A) = (%d, %d, %d, %d);\n", Indent, Task.X, Task.Y, Task.Z, Task.A);
        Log.Print("%s\tZZ = %d;\n", Indent, int(Task.ZZ));
        Log.Print("%s\tBltType = %d;\n", Indent, int(Task.BltType));
    };
    auto DegreeLine = [&] { Log.Print("%s\tDegree = %s;\n", Indent, Fixed(Task.Degree).c_str()); };
    switch (Task.Type) {
        case DrawTask::TYPE_NONE: Log.Print("%s\tType = TYPE_NONE;\n", Indent); break;
        // A rectangle's place is its RectPos, so X and Y are left out here.
        case DrawTask::TYPE_RECT:
            Log.Print("%s\tType = TYPE_RECT;\n", Indent);
            Log.Print("%s\tIsShow = %s;\n", Indent, ShowText(Task.IsShow));
            Log.Print("%s\tZ = %d;\n", Indent, Task.Z);
            Log.Print("%s\tA = %d;\n", Indent, Task.A);
            Log.Print("%s\tZZ = %d;\n", Indent, int(Task.ZZ));
            Log.Print("%s\tBltType = %d;\n", Indent, int(Task.BltType));
            Log.Print("%s\tRectPos = (%d, %d, %d, %d);\n", Indent, Task.RectPos.left, Task.RectPos.top,
                      Task.RectPos.right, Task.RectPos.bottom);
            DegreeLine();
            break;
        case DrawTask::TYPE_TEXT:
            Log.Print("%s\tType = TYPE_TEXT;\n", Indent);
            Common();
            // The text's lines are joined into one log line.
            Log.Print("%s\tText = %s;\n", Indent, JoinTextSection(Task.Text));
            DegreeLine();
            break;
        case DrawTask::TYPE_GRAPHIC:
            Log.Print("%s\tType = TYPE_GRAPHIC;\n", Indent);
            Common();
            Log.Print("%s\tFileName = %s;\n", Indent, Text(Task.FileName));
            Log.Print("%s\tSrcRect = (%d, %d, %d, %d);\n", Indent, Task.SrcRect.left, Task.SrcRect.top,
                      Task.SrcRect.right, Task.SrcRect.bottom);
            Log.Print("%s\tScalingX = %s;\n", Indent, Fixed(Task.ScalingX).c_str());
            Log.Print("%s\tScalingY = %s;\n", Indent, Fixed(Task.ScalingY).c_str());
            DegreeLine();
            break;
        default:
            // A plug-in's kind: what every task has, and the plug-in's
            // arguments.
            Log.Print("%s\tType = %u;\n", Indent, Task.Type);
            Common();
            for (int i = 0; i < 10; ++i) Log.Print("%s\tnArg[%d] = %d;\n", Indent, i, Task.nArg[i]);
            for (int i = 0; i < 10; ++i) Log.Print("%s\tstrArg[%d] = %s;\n", Indent, i, Text(Task.strArg[i]));
            break;
    }
}

const char* JoinTextSection(const nsTovrelLib::TextTokenSection& Section) {
    // One static buffer, cleared on each call, so the pointer from an earlier call shows the
    // newest text.
    static std::string Joined;
    Joined.clear();
    for (unsigned i = 0; i < Section.size(); ++i) {
        const nsTovrelLib::TextTokenLine& Line = Section.at(i);
        for (unsigned j = 0; j < Line.size(); ++j) Joined += Text(Line.at(j).Text);
        // A backslash and an n, not a line break, so the whole text stays on one log line: lines
        // "ab" and "c" give ab\nc\n.
        Joined += "\\n";
    }
    return Joined.c_str();
}

void DumpCmdList(INovelEngine* Engine) {
    // Built on the first call; its destructor writes CmdList.log when statics are destroyed at
    // exit.
    static BufferingStream Log("CmdList.log", kLogReserve);
    // -1, so that index 0 on the first frame counts as new.
    static int Last = -1;
    if (Engine) nsDebugDump::CmdList(*Engine, Log, Last);
}

void DumpEffectPattern() {
    static BufferingStream Log("EffectPattern.log", kLogReserve);
    static nsDebugDump::PatternCopy Last = nsDebugDump::InitialEffectPattern();
    nsDebugDump::Pattern(nsDebugDump::CurrentEffectPattern(), "<画面効果パターンのパラメータ>\n", Log, Last);
}

void DumpEffectTempVar() {
    static BufferingStream Log("EffectTempVar.log", kLogReserve);
    // A default TempVarCopy has zero numbers and empty strings, so a first frame of such values
    // logs nothing.
    static nsDebugDump::TempVarCopy Last;
    nsDebugDump::TempVars(nsDebugDump::CurrentEffectTempVars(), "Effect", Log, Last);
}

void DumpUpdatePattern() {
    static BufferingStream Log("UpdatePattern.log", kLogReserve);
    static nsDebugDump::PatternCopy Last = nsDebugDump::InitialUpdatePattern();
    nsDebugDump::Pattern(nsDebugDump::CurrentUpdatePattern(), "<画面更新パターンのパラメータ>\n", Log, Last);
}

void DumpUpdateTempVar() {
    static BufferingStream Log("UpdateTempVar.log", kLogReserve);
    static nsDebugDump::TempVarCopy Last;
    nsDebugDump::TempVars(nsDebugDump::CurrentUpdateTempVars(), "Update", Log, Last);
}

void DumpDrawTaskList(INovelEngine* Engine) {
    static BufferingStream Log("DrawTaskList.log", kLogReserve);
    // Empty at first, so the first non-empty task list is logged.
    static std::vector<DrawTask> Last;
    if (Engine) nsDebugDump::DrawTaskList(*Engine, Log, Last);
}

void DumpVariables(INovelEngine* Engine, ITextOutputStream* DebugWindow) {
    // Both start empty, so the first frame in which either heap holds variables fills the window.
    static SingleHeap::Map LastLocal;
    static SingleHeap::Map LastGlobal;
    if (Engine && DebugWindow) nsDebugDump::Variables(*Engine, *DebugWindow, LastLocal, LastGlobal);
}

void DebugDumpFrame(INovelEngine* Engine, ITextOutputStream* DebugWindow) {
    // Set first, because the pattern and temporary dumps take no engine and read only through the
    // accessor.
    SetTMAccessor(Engine);
    DumpCmdList(Engine);
    DumpEffectPattern();
    DumpEffectTempVar();
    DumpUpdatePattern();
    DumpUpdateTempVar();
    DumpDrawTaskList(Engine);
    DumpVariables(Engine, DebugWindow);
}
