// tovrel_objwrite: writes an object file (or with --script a scenario file)
// from a fixture description in UTF-8, with the plug-ins of its own folder.
//
//   tovrel_objwrite [--script] description.txt output.obj
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"
#include "support/ObjectFixture.h"
#include "win32/CodePage.h"

int main(int argc, char** argv) {
    bool Script = false;
    int First = 1;
    if (argc > 1 && std::string(argv[1]) == "--script") {
        Script = true;
        First = 2;
    }
    if (argc - First != 2) {
        std::fprintf(stderr, "usage: %s [--script] description.txt output\n", argv[0]);
        return 2;
    }
    std::ifstream In(argv[First], std::ios::binary);
    if (!In) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[First]);
        return 1;
    }
    std::ostringstream Text;
    Text << In.rdbuf();

    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::LoadPlugins();
    std::string Error;
    const bool Written = tovrel_test::ObjectFixture::Write(Utf8ToCp932(Text.str()), argv[First + 1], Script, Error);
    nsTovrelLib::UnloadPlugins();
    if (!Written) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[First], Cp932ToUtf8(Error).c_str());
        return 1;
    }
    return 0;
}
