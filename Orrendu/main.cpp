// Orrendu: prints the label, symbol and command tables of the object or
// scenario file dropped on it. It always ends with code 0, after the user
// pressed Enter.
#include <cstdio>
#include <string>

#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/ConsoleTextStream.h"
#include "foundation/ITextStream.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"

using nsTovrelLib::NovelEditor;

namespace {

void WaitForEnter() {
    std::fflush(stdout);
    std::getchar();  // end of input ends the wait too
}

void Say(NovelEditor& Engine, const char* Text) { Engine.GetTextStream()->Print("%s", Text); }

void PrintTables(NovelEditor& Engine) {
    nsTovrelLib::ITextStream* Out = Engine.GetTextStream();
    Say(Engine, "\n/***********ラベル名***********/\n");
    Say(Engine, "※負数の場合は未定義\n");
    Engine.GetLabelHeap()->Print(Out);
    Say(Engine, "/******************************/\n");
    Say(Engine, "\n/**********シンボル名**********/\n");
    Say(Engine, "1：内部変数\n");
    Say(Engine, "2：外部変数\n");
    Say(Engine, "3：ボタン名\n");
    Say(Engine, "4：スプライト名\n");
    Say(Engine, "※負数の場合は未定義\n");
    Engine.GetSymbolHeap()->Print(Out);
    Say(Engine, "/******************************/\n");
    Say(Engine, "\n/*************命令*************/\n");
    Engine.GetCommandHeap()->Print(Out);
    Say(Engine, "/******************************/\n");
    Say(Engine, "\n正常終了\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The printer is a release program: the loader's reports stay silent.
    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::BaseIOStream Stream;
    NovelEditor Engine(new nsTovrelLib::ConsoleTextStream);

    if (argc != 2) {
        Say(Engine,
            "オブジェクトファイルひとつかスクリプトファイルひとつを、実行ファイルのアイコンにドラッグ＆ドロップしてください！\n");
        WaitForEnter();
        return 0;
    }

    nsTovrelLib::LoadPlugins();
    const std::string FileName = argv[1];
    if (Engine.LoadObject(FileName, &Stream)) {
        Say(Engine, "\nオブジェクトファイルの読み込みに成功！\n");
        PrintTables(Engine);
    } else if (Engine.LoadScript(FileName, &Stream)) {
        Say(Engine, "\nスクリプトファイルの読み込みに成功！\n");
        PrintTables(Engine);
    } else {
        Say(Engine, "\nファイルの読み込みに失敗しました！\n");
    }

    nsTovrelLib::ClearEngineCommands(&Engine);
    nsTovrelLib::UnloadPlugins();
    WaitForEnter();
    return 0;
}
