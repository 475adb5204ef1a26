// The callback types that plug-ins register (part of the plug-in interface).
#pragma once

namespace nsTovrelLib {
class ICmd_Base;
class INovelEngine;
class IIOStream;
namespace nsTaskManager {
struct DrawTask;
}
}  // namespace nsTovrelLib

// Makes a new, empty command object of one command type.
typedef nsTovrelLib::ICmd_Base* (*CommandFactoryFunc)();
// One step of an update pattern or screen effect, run once a frame.
typedef void (*PatternFunc)(nsTovrelLib::INovelEngine*);
// Accepts a draw task into the task list, draws it, or blits it.
typedef void (*DrawTaskHookFunc)(nsTovrelLib::INovelEngine*, const nsTovrelLib::nsTaskManager::DrawTask&);
// Writes or reads a plug-in's own section of a save or environment file.
typedef void (*PluginDataFunc)(nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream*);
// Registered only; nothing calls it.
typedef int (*AnalysisFunc)(unsigned int);
