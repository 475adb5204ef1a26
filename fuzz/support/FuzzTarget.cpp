#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "foundation/Reporting.h"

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

void RemoveScratchFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(ScratchFolder(), Ignored);
}

}  // namespace

void AllowFatalStops(const std::vector<std::string>& Prefixes) { AllowedStops() = Prefixes; }

const std::string& ScratchFolder() {
    static const std::string s_Folder = [] {
        const char* Base = std::getenv("TMPDIR");
        std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/tovrel-fuzz-XXXXXX";
        if (!mkdtemp(Pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return Pattern;
    }();
    static const bool s_Removed = (std::atexit(RemoveScratchFolder), true);
    (void)s_Removed;
    return s_Folder;
}

std::string WriteScratchFile(const std::string& Name, const uint8_t* Data, size_t Size) {
    const std::string Path = ScratchFolder() + "/" + Name;
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    return Path;
}

std::string WriteScratchFile(const std::string& Name, const std::string& Bytes) {
    return WriteScratchFile(Name, reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
}

std::string ReadWholeFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

}  // namespace tovrel_fuzz
