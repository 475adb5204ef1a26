// Tansket_d: links the object files of the makefile dropped on it into
// scenario.dat. It always ends with code 0, after the user pressed Enter.
#include <unistd.h>
#include <cstdio>
#include <string>

#include "Linker.h"
#include "foundation/CommandHeap.h"
#include "foundation/ITextStream.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"

using namespace nsTansket;

namespace {

void WaitForEnter() {
    std::fflush(stdout);
    std::getchar();  // end of input ends the wait too
}

// The makefile's path from any current folder: relative names are taken from
// the folder the linker was started in, before it changes into the makefile's.
std::string AbsolutePath(const std::string& Path) {
    if (!Path.empty() && Path[0] == '/') return Path;
    char Here[4096];
    if (!getcwd(Here, sizeof Here)) return Path;
    return std::string(Here) + "/" + Path;
}

}  // namespace

int main(int argc, char** argv) {
    nsTovrelLib::SetDebugReporting(true);
    nsTovrelLib::LoadPlugins();

    if (argc != 2) {
        Say("メイクファイルひとつを、実行ファイルのアイコンにドラッグ＆ドロップしてください！\n");
        WaitForEnter();
        nsTovrelLib::UnloadPlugins();
        return 0;
    }

    const std::string MakeFile = AbsolutePath(argv[1]);
    g_FolderPath = MakeFile.substr(0, MakeFile.rfind('/') + 1);
    if (!EnterFolder() || !ReadMakeFile(MakeFile)) {
        // The argument comes from the system, native: shown as it is.
        SayFileName(argv[1]);
        Say("の読み込みに失敗！\n");
        WaitForEnter();
        nsTovrelLib::UnloadPlugins();
        return 0;
    }

    LoadAndCheckObjects();
    if (g_ErrorCount == 0) {
        if (WriteScenario()) {
            g_MessageEngine.GetTextStream()->Print("\n%sの出力に成功しました！\n", kScenarioFileName);
        } else {
            g_MessageEngine.GetTextStream()->Print("\nエラー：%sの出力に失敗しました！\n", kScenarioFileName);
            ++g_ErrorCount;
        }
    }
    if (g_ErrorCount != 0) g_MessageEngine.GetTextStream()->Print("\nリンク中断（%d件のエラー）\n", g_ErrorCount);
    else Say("\nリンク終了\n");

    // Every command is released while the plug-in that made it is loaded.
    ReleaseObjects();
    nsTovrelLib::UnloadPlugins();
    WaitForEnter();
    return 0;
}
