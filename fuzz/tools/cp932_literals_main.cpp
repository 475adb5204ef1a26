// Mirrors the source tree with every plain narrow string literal that holds
// non-ASCII text rewritten as code page 932 escapes (Cp932Literals.h).
//
//   cp932_literals SOURCE_ROOT MIRROR_ROOT
//
// Files are written only when their content changed, so that builds of the
// mirror stay incremental; files gone from the source leave the mirror.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cp932Literals.h"

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& Path) {
    const std::string Ext = Path.extension().string();
    return Ext == ".cpp" || Ext == ".h" || Ext == ".hpp" || Ext == ".c" || Ext == ".cc" || Ext == ".inc";
}

std::string ReadAll(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

bool WriteIfChanged(const fs::path& Path, const std::string& Text) {
    if (fs::exists(Path) && ReadAll(Path) == Text) return true;
    fs::create_directories(Path.parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Text;
    return bool(Out);
}

// Folders of the source root that are not part of the source.
bool Skipped(const fs::path& Relative) {
    const std::string First = Relative.begin()->string();
    return First == "build" || First == ".git" || First.rfind("build-", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cp932_literals SOURCE_ROOT MIRROR_ROOT\n";
        return 2;
    }
    const fs::path Source = fs::absolute(argv[1]).lexically_normal();
    const fs::path Mirror = fs::absolute(argv[2]).lexically_normal();
    // Sources are walked twice: first for the macros that make prefixed literals.
    std::vector<fs::path> Files;
    std::set<std::string> PrefixingMacros;
    for (auto It = fs::recursive_directory_iterator(Source); It != fs::recursive_directory_iterator(); ++It) {
        const fs::path Relative = fs::relative(It->path(), Source);
        if (Skipped(Relative) || It->path() == Mirror) {
            if (It->is_directory()) It.disable_recursion_pending();
            continue;
        }
        if (!It->is_regular_file()) continue;
        Files.push_back(It->path());
        if (IsSource(It->path())) FindPrefixingMacros(ReadAll(It->path()), PrefixingMacros);
    }
    std::set<fs::path> Kept;
    int Failures = 0;
    for (const fs::path& File : Files) {
        const fs::path Relative = fs::relative(File, Source);
        std::string Text = ReadAll(File);
        if (IsSource(File)) {
            std::string Converted, Error;
            if (!ConvertLiteralsToCp932(Text, PrefixingMacros, Converted, Error)) {
                std::cerr << File.string() << ": " << Error << "\n";
                ++Failures;
                continue;
            }
            Text = Converted;
        }
        if (!WriteIfChanged(Mirror / Relative, Text)) {
            std::cerr << (Mirror / Relative).string() << ": cannot be written\n";
            ++Failures;
        }
        Kept.insert(Relative);
    }
    // What the source no longer holds leaves the mirror.
    if (fs::exists(Mirror)) {
        std::vector<fs::path> Gone;
        for (const auto& Entry : fs::recursive_directory_iterator(Mirror))
            if (Entry.is_regular_file() && !Kept.count(fs::relative(Entry.path(), Mirror)))
                Gone.push_back(Entry.path());
        for (const fs::path& Path : Gone) fs::remove(Path);
    }
    return Failures == 0 ? 0 : 1;
}
