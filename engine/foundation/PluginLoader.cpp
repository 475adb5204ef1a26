/*
 * Finds the regular ".so" files of a folder and loads them one at a time in sorted name order,
 * keeping only those that export the plug-in marker function. Each load runs inside a registration
 * journal of PluginRegistry. Registrations made during LoadLibraryA are committed if the marker is
 * found, and rolled back before the library is freed if it is not. Kept handles stay in
 * PluginModuleList in load order; UnloadPlugins walks that list to free them, then empties the
 * registries.
 */
#include "PluginLoader.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CurrentDirectoryGuard.h"
#include "PluginRegistry.h"
#include "Reporting.h"
#include "win32/LibraryLoader.h"
#include "win32/ModulePath.h"

namespace nsTovrelLib {
namespace {

constexpr char kPluginSuffix[] = ".so";
constexpr char kPluginMarker[] = "GetTovrelLibDllVersion";

bool HasPluginSuffix(const std::string& Name) {
    // sizeof counts the terminating NUL, so 1 is taken off, giving 3 for ".so"; the name must be
    // longer than that, so a file named just ".so" is skipped, while "a.so" (size 4) is compared
    // from index 1.
    const size_t SuffixLength = sizeof kPluginSuffix - 1;
    return Name.size() > SuffixLength && Name.compare(Name.size() - SuffixLength, SuffixLength, kPluginSuffix) == 0;
}

// The plug-in file names of a folder, sorted so that the first registration
// of a key does not depend on the file system's listing order.
std::vector<std::string> FindPluginFiles(const std::string& Folder) {
    std::vector<std::string> Names;
    DIR* Dir = opendir(Folder.c_str());
    // A missing or unreadable folder yields no names, so nothing is loaded.
    if (!Dir) return Names;
    while (dirent* Entry = readdir(Dir)) {
        std::string Name = Entry->d_name;
        if (!HasPluginSuffix(Name)) continue;
        struct stat Info;
        std::string Path = Folder + "/" + Name;
        // stat follows symbolic links, so a link to a regular file is loaded too; folders, devices
        // and entries that vanish between readdir and stat are skipped.
        if (stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) continue;
        Names.push_back(Name);
    }
    closedir(Dir);
    std::sort(Names.begin(), Names.end());
    return Names;
}

void LoadOne(const std::string& Folder, const std::string& Name) {
    std::vector<HMODULE>& Modules = Registries().PluginModuleList;
    const std::string Path = Folder + "/" + Name;

    // The journal is opened before LoadLibraryA because a library can register while it loads; the
    // handle is pushed first so that back() names it in every branch below.
    BeginRegistrationJournal();
    Modules.push_back(LoadLibraryA(Path.c_str()));
    if (!Modules.back()) {
        // A failed load only closes the journal; nothing is undone.
        CommitRegistrationJournal();
        RuntimeWarning(nullptr, "%sのLoadLibraryに失敗しました！", Name.c_str());
        Modules.pop_back();
        return;
    }
    DebugMessage(nullptr, "%sのLoadLibraryに成功しました！", Name.c_str());
    // Only the marker's presence is tested; it is not called.
    if (GetProcAddress(Modules.back(), kPluginMarker)) {
        CommitRegistrationJournal();
        DebugMessage(nullptr, "%sは利用可能なプラグインです！", Name.c_str());
        return;
    }
    // Its registrations point into code that is about to be unmapped.
    RollbackRegistrationJournal();
    RuntimeWarning(nullptr, "%sはプラグインではありません！", Name.c_str());
    // Freed only after the rollback has removed every registration that points into it.
    FreeLibrary(Modules.back());
    Modules.pop_back();
}

}  // namespace

void LoadPlugins() { LoadPluginsFrom(GetProgramFolder()); }

void LoadPluginsFrom(const std::string& Folder) {
    // An empty folder name loads nothing rather than the current folder.
    if (Folder.empty()) return;
    // Taken from where the caller stands, before the guard moves into it.
    std::error_code Failed;
    const std::string Absolute = std::filesystem::absolute(Folder, Failed).string();
    // A folder that cannot be made absolute loads nothing.
    if (Failed) return;
    CurrentDirectoryGuard Guard(Absolute);
    // Each file is joined to the absolute path, so its path stays right while Guard lives.
    for (const std::string& Name : FindPluginFiles(Absolute)) LoadOne(Absolute, Name);
}

void UnloadPlugins() {
    std::vector<HMODULE>& Modules = Registries().PluginModuleList;
    for (HMODULE Module : Modules) FreeLibrary(Module);
    Modules.clear();
    // Registry entries still point into the freed libraries until this call empties them, so
    // nothing may read the registries in between.
    ClearRegistries();
}

}  // namespace nsTovrelLib
