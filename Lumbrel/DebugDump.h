// The debug dumps: after every frame they record what changed in the engine.
// The command that became current, the screen-effect and screen-update
// patterns with their temporaries, and the draw-task list go to log files
// that are written when the program ends; the script variables go to the
// kit's debug window whenever they change.
#pragma once
#include <string>
#include <vector>

#include "foundation/DrawTask.h"
#include "foundation/SingleHeap.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class INovelEngine;
class ITextStream;
class TextTokenSection;
}  // namespace nsTovrelLib
class ITextOutputStream;

// Every dump below, in order, after pointing the task-manager accessor at
// Engine.
void DebugDumpFrame(nsTovrelLib::INovelEngine* Engine, ITextOutputStream* DebugWindow);

// Each keeps its log and what it logged last in statics of its own, built on
// its first call; the logs are written at process exit.
void DumpCmdList(nsTovrelLib::INovelEngine* Engine);       // "CmdList.log"
void DumpEffectPattern();                                  // "EffectPattern.log"
void DumpEffectTempVar();                                  // "EffectTempVar.log"
void DumpUpdatePattern();                                  // "UpdatePattern.log"
void DumpUpdateTempVar();                                  // "UpdateTempVar.log"
void DumpDrawTaskList(nsTovrelLib::INovelEngine* Engine);  // "DrawTaskList.log"
void DumpVariables(nsTovrelLib::INovelEngine* Engine, ITextOutputStream* DebugWindow);

// One draw task, every line beginning with Indent.
void DumpDrawTask(const nsTovrelLib::nsTaskManager::DrawTask& Task, nsTovrelLib::ITextStream* Stream,
                  const char* Indent);
// The token texts of each line, every line followed by a backslash and "n".
// The text lives until the next call.
const char* JoinTextSection(const nsTovrelLib::TextTokenSection& Section);

// What the dumps remember between frames, and the steps over it that the
// wrappers above run on their statics. Each step answers whether it wrote.
namespace nsDebugDump {

// A screen-effect or screen-update record, by value.
struct PatternCopy {
    int32_t Type = 0;
    uint32_t Time = 0;
    COLORREF Color = 0;
    int32_t nArg[10] = {};
    std::string strArg[10];
};

// The 24 temporaries of the effects or of the updates.
struct TempVarCopy {
    int32_t I[4] = {};
    uint8_t By[4] = {};
    std::string S[4];
    uint32_t Dw[4] = {};
    double D[4] = {};
    COLORREF C[4] = {};
};

PatternCopy InitialEffectPattern();
PatternCopy InitialUpdatePattern();

bool CmdList(nsTovrelLib::INovelEngine& Engine, nsTovrelLib::ITextStream& Log, int& Last);
// Heading is the first line, line break included.
bool Pattern(const PatternCopy& Now, const char* Heading, nsTovrelLib::ITextStream& Log, PatternCopy& Last);
// Kind is "Effect" or "Update"; it names the values and picks the heading.
bool TempVars(const TempVarCopy& Now, const char* Kind, nsTovrelLib::ITextStream& Log, TempVarCopy& Last);
bool DrawTaskList(nsTovrelLib::INovelEngine& Engine, nsTovrelLib::ITextStream& Log,
                  std::vector<nsTovrelLib::nsTaskManager::DrawTask>& Last);
bool Variables(nsTovrelLib::INovelEngine& Engine, ITextOutputStream& Window, nsTovrelLib::SingleHeap::Map& LastLocal,
               nsTovrelLib::SingleHeap::Map& LastGlobal);

// The current records of the task-manager accessor.
PatternCopy CurrentEffectPattern();
PatternCopy CurrentUpdatePattern();
TempVarCopy CurrentEffectTempVars();
TempVarCopy CurrentUpdateTempVars();

}  // namespace nsDebugDump
