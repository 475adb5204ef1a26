// The container of scenario and object files, written field by field for
// tests: a magic, the label table, a list of probe commands by number, and
// the symbol table.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace tovrel_test {

struct ScriptFile {
    std::string Magic = ".scr";
    std::map<std::string, int> Labels;
    std::vector<int> Commands;  // ProbeCommand numbers, in order
    std::map<std::string, int> Symbols;

    // Writes the whole container to Path.
    void Write(const std::string& Path) const;
};

}  // namespace tovrel_test
