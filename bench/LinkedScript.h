// The script text the link and load benchmarks build their files from, and
// the plug-ins that make its commands, loaded once per process.
#pragma once
#include <string>

#include "foundation/PluginLoader.h"

namespace tovrel_bench {

// Commands First to First + Count - 1 of a script whose labels lie every ten
// commands; each block ends with a jump to the next block, which may lie in
// the next object. The first object declares the variable the others use.
inline std::string LinkedScript(int First, int Count, int Total) {
    std::string Text;
    if (First == 0) Text += "@start:\n";
    for (int i = First; i < First + Count; ++i) {
        if (i % 10 == 0) Text += "@l" + std::to_string(i) + ":\n";
        switch (i % 10) {
            case 0: Text += "text \"ミナ\" \"春の朝。窓の外で鳥が鳴いている。\"\n"; break;
            case 1: Text += "set local x x 1 +\n"; break;
            case 2: Text += "if @l" + std::to_string(i - 2) + " x 100 >=\n"; break;
            case 3: Text += "wait 30\n"; break;
            case 9: Text += "jump @l" + std::to_string((i + 1) % Total) + "\n"; break;
            default: Text += "text \"\" \"二人は公園へ歩いた。\"\n"; break;
        }
    }
    if (First == 0) Text += "symbol x 1\n";
    return Text;
}

// The plug-ins stay loaded to the end of the process, so that commands made
// by them can be released at exit.
inline void LoadPluginsOnce() {
    static const bool Loaded = (nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR), true);
    (void)Loaded;
}

}  // namespace tovrel_bench
