#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "foundation/Reporting.h"
#include "support/TempFolder.h"

namespace tovrel_fuzz {
namespace {

std::vector<std::string>& AllowedStops() {
    static std::vector<std::string> s_Prefixes;
    return s_Prefixes;
}

// Standard error as it was at start: libFuzzer may close it later to quiet
// the loaders, and what made a target stop must still reach the log.
const int g_ReportFd = dup(2);

void OnFatalStop(const char* Text) {
    for (const std::string& Prefix : AllowedStops())
        if (std::string(Text).compare(0, Prefix.size(), Prefix) == 0) throw FatalStop{};
    dprintf(g_ReportFd, "unexpected fatal stop: %s\n", Text);
    std::abort();
}

// Every target stops the fuzzer at a fatal stop instead of ending quietly.
const bool g_HandlerSet = (nsTovrelLib::SetFatalStopHandler(OnFatalStop), true);

}  // namespace

void AllowFatalStops(const std::vector<std::string>& Prefixes) { AllowedStops() = Prefixes; }

const std::string& ScratchFolder() {
    static const tovrel_test::TempFolder s_Folder;
    return s_Folder.Path();
}

std::string WriteScratchFile(const std::string& Name, const uint8_t* Data, size_t Size) {
    return WriteScratchFile(Name, std::string(reinterpret_cast<const char*>(Data), Size));
}

std::string WriteScratchFile(const std::string& Name, const std::string& Bytes) {
    const std::string Path = ScratchFolder() + "/" + Name;
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    tovrel_test::WriteFileBytes(Path, Bytes);
    return Path;
}

}  // namespace tovrel_fuzz
