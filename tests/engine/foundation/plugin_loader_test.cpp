/*
 * Tests loading plug-in shared libraries from a folder into the registries returned by
 * Registries(), and unloading them again. Each test loads a prepared case folder under
 * TOVREL_TEST_PLUGIN_ROOT, then inspects the registries and the boxes captured by a
 * ReportRecorder. The fixture's TearDown unloads everything, so no registration carries over into
 * the next test. The cases cover empty and missing folders, a plug-in that fills every registry,
 * relative paths, duplicate keys settled in name order, null registrations, and broken or unmarked
 * libraries. They also cover silent loading with debug reporting off, and registrations made by
 * the host itself.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::Registries;
using tovrel_test::ReportRecorder;

namespace {

// Builds an absolute path from the root macro, so the result does not depend on the current
// folder.
std::string CaseFolder(const char* Name) { return std::string(TOVREL_TEST_PLUGIN_ROOT) + "/" + Name; }

// Loading must leave the current folder as it found it, so tests compare this value before and
// after.
std::string Cwd() { return std::filesystem::current_path().string(); }

// The file name of the library a function pointer lies in.
std::string OwnerOf(const void* Function) {
    Dl_info Info{};
    // An address that dladdr cannot place gives an empty name, which never equals a library name
    // in the checks.
    if (!dladdr(Function, &Info) || !Info.dli_fname) return {};
    return std::filesystem::path(Info.dli_fname).filename().string();
}

// Sums the entries of fifteen registries, the command list included, so a plug-in that registers
// once in each gives 15 and a full unload gives 0.
size_t TotalRegistrations() {
    const nsTovrelLib::PluginRegistries& R = Registries();
    return R.PFactoryMap.size() + R.PUpdateMap.size() + R.PEffect1Map.size() + R.PEffect2Map.size() +
           R.PEffect3Map.size() + R.PAnalysisMap.size() + R.PCommandNameMap.size() + R.PEnableSystemCommandList.size() +
           R.PSaveLocalDataFuncMap.size() + R.PLoadLocalDataFuncMap.size() + R.PSaveEnvironmentDataFuncMap.size() +
           R.PLoadEnvironmentDataFuncMap.size() + R.PAddDrawTaskFuncMap.size() + R.PDrawTaskFuncMap.size() +
           R.PBltFuncMap.size();
}

class PluginLoader : public testing::Test {
protected:
    // Unloading after every test empties the registries that all tests share.
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }
    // Captures message boxes for the fixture's lifetime instead of showing them.
    ReportRecorder Recorder;
};

}  // namespace

TEST_F(PluginLoader, FolderWithoutPluginsLoadsNothingAndSaysNothing) {
    const std::string Before = Cwd();
    // A folder with no libraries must produce no boxes, debug messages included.
    nsTovrelLib::LoadPluginsFrom(CaseFolder("empty"));
    EXPECT_TRUE(Registries().PluginModuleList.empty());
    EXPECT_TRUE(Recorder.Boxes().empty());
    EXPECT_EQ(Cwd(), Before);
}

TEST_F(PluginLoader, MissingFolderLoadsNothing) {
    const std::string Before = Cwd();
    nsTovrelLib::LoadPluginsFrom(CaseFolder("no_such_folder"));
    EXPECT_TRUE(Registries().PluginModuleList.empty());
    EXPECT_EQ(Cwd(), Before);
}

TEST_F(PluginLoader, PluginFillsEveryRegistryAndUnloadEmptiesThem) {
    const std::string Before = Cwd();
    nsTovrelLib::LoadPluginsFrom(CaseFolder("all"));
    EXPECT_EQ(Cwd(), Before);
    // With debug reporting on, each accepted library produces a load message and then an accepted
    // message.
    EXPECT_EQ(Recorder.Texts(), (std::vector<std::string>{"every_registry.soのLoadLibraryに成功しました！",
                                                          "every_registry.soは利用可能なプラグインです！"}));
    EXPECT_EQ(Recorder.Boxes()[0].Caption, "メッセージ（デバッグ用）");
    const nsTovrelLib::PluginRegistries& R = Registries();
    EXPECT_EQ(R.PluginModuleList.size(), 1u);
    EXPECT_EQ(TotalRegistrations(), 15u);
    // The plug-in registers the command name "every" as number 1 and a blit function under key 7.
    EXPECT_EQ(R.PCommandNameMap.at("every"), 1u);
    EXPECT_EQ(R.PBltFuncMap.count(7), 1u);

    nsTovrelLib::UnloadPlugins();
    EXPECT_TRUE(R.PluginModuleList.empty());
    EXPECT_EQ(TotalRegistrations(), 0u);
}

TEST_F(PluginLoader, ARelativeFolderIsTakenFromTheCurrentFolder) {
    const std::string Before = Cwd();
    ASSERT_EQ(chdir(TOVREL_TEST_PLUGIN_ROOT), 0);
    nsTovrelLib::LoadPluginsFrom("all");
    // The check uses equivalent rather than string equality, so different spellings of the same
    // folder pass.
    EXPECT_TRUE(std::filesystem::equivalent(Cwd(), TOVREL_TEST_PLUGIN_ROOT));
    EXPECT_EQ(Registries().PluginModuleList.size(), 1u);
    EXPECT_EQ(TotalRegistrations(), 15u);
    nsTovrelLib::UnloadPlugins();
    // Dot and dot-dot segments resolve to the same folder, and the library loads again after the
    // unload.
    nsTovrelLib::LoadPluginsFrom("./all/../all");
    EXPECT_EQ(Registries().PluginModuleList.size(), 1u);
    ASSERT_EQ(chdir(Before.c_str()), 0);
}

TEST_F(PluginLoader, FirstRegistrationOfAKeyWinsInNameOrder) {
    nsTovrelLib::LoadPluginsFrom(CaseFolder("dupes"));
    const nsTovrelLib::PluginRegistries& R = Registries();
    // Both libraries are accepted; a_first.so comes first because loading follows name order.
    ASSERT_EQ(R.PluginModuleList.size(), 2u);
    // Number-keyed and string-keyed registries alike keep a_first's entries.
    EXPECT_EQ(R.PAnalysisMap.at(100)(0), 1);
    // dladdr on the stored pointer names the library that the function came from.
    EXPECT_EQ(OwnerOf(reinterpret_cast<const void*>(R.PFactoryMap.at(100))), "a_first.so");
    EXPECT_EQ(R.PCommandNameMap.at("shared"), 1u);
    EXPECT_EQ(OwnerOf(reinterpret_cast<const void*>(R.PLoadLocalDataFuncMap.at("shared"))), "a_first.so");
    // The list keeps every registration, duplicates included.
    EXPECT_EQ(R.PEnableSystemCommandList, (std::vector<unsigned int>{100, 100}));
}

TEST_F(PluginLoader, NullRegistrationIsRefusedWithAWarning) {
    nsTovrelLib::LoadPluginsFrom(CaseFolder("dupes"));
    // Two null update registrations are refused, so the update registry stays empty and exactly
    // two matching warnings appear.
    EXPECT_TRUE(Registries().PUpdateMap.empty());
    int Warnings = 0;
    for (const auto& Box : Recorder.Boxes())
        if (Box.Caption == "警告！" && Box.Text == "RegisterPUpdateに無効な登録が渡されたので無視しました！")
            ++Warnings;
    EXPECT_EQ(Warnings, 2);
}

TEST_F(PluginLoader, BrokenFilesAndLibrariesWithoutMarkerAreSkipped) {
    const std::string Before = Cwd();
    nsTovrelLib::LoadPluginsFrom(CaseFolder("mixed"));
    EXPECT_EQ(Cwd(), Before);
    std::vector<std::string> Expected = {
        "a_first.soのLoadLibraryに成功しました！",    "a_first.soは利用可能なプラグインです！",
        "b_broken.soのLoadLibraryに失敗しました！",   "c_no_marker.soのLoadLibraryに成功しました！",
        "c_no_marker.soはプラグインではありません！",
    };
    std::vector<std::string> Texts;
    for (const auto& Box : Recorder.Boxes())
        if (Box.Caption != "警告！" || Box.Text.find("RegisterP") == std::string::npos) Texts.push_back(Box.Text);
    EXPECT_EQ(Texts, Expected);

    const nsTovrelLib::PluginRegistries& R = Registries();
    ASSERT_EQ(R.PluginModuleList.size(), 1u);
    // The rejected library's registrations were taken back with it.
    EXPECT_EQ(R.PFactoryMap.count(200), 0u);
    EXPECT_EQ(R.PCommandNameMap.count("no_marker"), 0u);
    EXPECT_EQ(R.PSaveLocalDataFuncMap.count("no_marker"), 0u);
    // Only a_first's single entry remains in the list.
    EXPECT_EQ(R.PEnableSystemCommandList, (std::vector<unsigned int>{100}));
    EXPECT_EQ(OwnerOf(reinterpret_cast<const void*>(R.PFactoryMap.at(100))), "a_first.so");
}

TEST_F(PluginLoader, ReleaseProgramsLoadSilently) {
    // Debug reporting is restored right after loading, so later tests see it switched on again.
    nsTovrelLib::SetDebugReporting(false);
    nsTovrelLib::LoadPluginsFrom(CaseFolder("mixed"));
    nsTovrelLib::SetDebugReporting(true);
    EXPECT_TRUE(Recorder.Boxes().empty());
    // Silent loading still rejects the broken and unmarked libraries and keeps one.
    EXPECT_EQ(Registries().PluginModuleList.size(), 1u);
}

TEST(PluginHost, VersionIs1310) { EXPECT_EQ(GetTovrelLibVersion(), 1310); }

// Host calls of the exported register functions pass the same checks: a null function and a null
// name each give one warning.
TEST(PluginHost, RegistrationsMadeByTheHostFollowTheSameRules) {
    ReportRecorder Recorder;
    RegisterPSaveEnvironmentDataFunc(nullptr, [](nsTovrelLib::INovelEngine*, nsTovrelLib::IIOStream*) {});
    RegisterPCommandName(nullptr, 3);
    EXPECT_EQ(Recorder.Boxes().size(), 2u);
    RegisterPCommandName("x", 3);
    RegisterPCommandName("x", 4);
    // "x" keeps 3, because the second registration with 4 is ignored.
    EXPECT_EQ(Registries().PCommandNameMap.at("x"), 3u);
    // Without a fixture here, the test unloads by itself, which also clears host registrations.
    nsTovrelLib::UnloadPlugins();
    EXPECT_TRUE(Registries().PCommandNameMap.empty());
}
