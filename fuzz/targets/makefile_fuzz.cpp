// The linker's makefile, and everything the linker then does with the
// objects it names: load and print them, check labels and symbols, and
// write scenario.dat. The makefile's folder holds two objects to name.
#include <string>
#include <vector>

#include "Linker.h"
#include "ScriptSeeds.h"
#include "foundation/PluginLoader.h"
#include "foundation/Reporting.h"
#include "support/FuzzTarget.h"
#include "support/ObjectFixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
    const std::vector<std::string> Scripts = tovrel_fuzz::ScriptDescriptions();
    const char* Names[] = {"a.obj", "b.obj", "c.obj"};
    for (size_t i = 0; i < 3; ++i) {
        std::string Error;
        tovrel_test::ObjectFixture::Write(Scripts[i], tovrel_fuzz::ScratchFolder() + "/" + Names[i], false, Error);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace nsTansket;
    const std::string Path = tovrel_fuzz::WriteScratchFile("link.mak", Data, Size);
    g_ObjectNames.clear();
    g_ErrorCount = 0;
    g_FolderPath = tovrel_fuzz::ScratchFolder() + "/";
    if (EnterFolder() && ReadMakeFile(Path)) {
        LoadAndCheckObjects();
        if (g_ErrorCount == 0) WriteScenario();
    }
    ReleaseObjects();
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    return {
        "a.obj\r\nb.obj\r\n", "a.obj\nc.obj\n", "b.obj\ra.obj", "a.obj\r\nmissing.obj\r\n\r\nb.obj", "./a.obj\n",
    };
}
