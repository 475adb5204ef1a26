#include "WinMain.h"

#include <memory>

#include "CAppMainWindow.h"
#include "ResourceHooks.h"
#include "ShellStream.h"
#include "StartFailure.h"
#include "core/IsScriptFile.h"
#include "kit/CMutex.h"
#include "kit/CThreadManager.h"
#include "kit/KitInitializer.h"
#include "win32/MessageBox.h"

namespace {
// Built before the entry point runs, destroyed at process exit.
nsTovrelLib::BaseIOStream g_ShellStream;
// The answer of a start that ends after its box because the game cannot be
// played, so that whoever started the player learns of it.
constexpr int kCannotPlay = 1;
}  // namespace

nsTovrelLib::BaseIOStream& ShellStream() { return g_ShellStream; }

int WinMain(void* Instance, void* PrevInstance, char* CmdLine, int CmdShow) {
    // Up first: a stop signal ends even the box below as a close does.
    auto Kit = std::make_unique<KitInitializer>(Instance, PrevInstance, CmdLine, CmdShow);
    if (!nsTovrelLib::IsScriptFile(&g_ShellStream, "scenario.dat")) {
        KitMessageBoxBeforeStart("scenario.datの読み込みに失敗しました！", "エラー！", MB_OK | MB_ICONEXCLAMATION);
        return kCannotPlay;
    }
    // The base folder of every resource is the working folder; pictures and
    // sounds come through the resource reader from here on.
    InstallResourceHooks();
    CMutex Guard("");
    if (Guard.IsFirstInstance()) CThreadManager::Start(new CAppMainWindow());
    // The guard is held until every kit thread has ended: dropped earlier, a
    // second start would run beside this one.
    Kit.reset();
    RemoveResourceHooks();
    return StartFailed() ? kCannotPlay : 0;
}
