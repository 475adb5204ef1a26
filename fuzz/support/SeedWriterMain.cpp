// Writes a fuzz target's seed corpus into the folder given: one file a seed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Set-up comes first, as FuzzSeeds expects, and it gets the real argc and argv.
    LLVMFuzzerInitialize(&argc, &argv);
    const std::filesystem::path Folder = argv[1];
    std::filesystem::create_directories(Folder);
    int Index = 0;
    for (const std::string& Seed : FuzzSeeds()) {
        char Name[32];
        // Names run seed-000, seed-001 and on, so they sort in order up to 999.
        std::snprintf(Name, sizeof Name, "seed-%03d", Index++);
        std::ofstream Out(Folder / Name, std::ios::binary | std::ios::trunc);
        Out.write(Seed.data(), std::streamsize(Seed.size()));
        if (!Out) return 1;
    }
    // A target that yields no seeds fails, as a failed write does.
    return Index > 0 ? 0 : 1;
}
