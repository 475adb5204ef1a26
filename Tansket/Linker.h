// The linker: joins the object files that a makefile lists into scenario.dat
// in the makefile's folder, after checking their labels and symbols.
#pragma once
#include <string>
#include <vector>

#include "core/NovelEditor.h"

namespace nsTansket {

// Prints every message of the linker; only its text stream is used.
extern nsTovrelLib::NovelEditor g_MessageEngine;
// The object file names of the makefile, in its order, exactly as written.
extern std::vector<std::string> g_ObjectNames;
// One engine per object that loaded, in makefile order, with the name it was
// loaded from beside it.
extern std::vector<nsTovrelLib::NovelEditor*> g_Objects;
extern std::vector<std::string> g_LoadedNames;
extern int g_ErrorCount;
// The makefile's folder, with its trailing '/'.
extern std::string g_FolderPath;

inline constexpr char kScenarioFileName[] = "scenario.dat";

// Makes g_FolderPath the current folder; false when it cannot.
bool EnterFolder();
// Fills g_ObjectNames. A line ends at CR LF, CR or LF. False when the file
// cannot be opened or holds no byte.
bool ReadMakeFile(const std::string& FileName);
// Loads every object, prints their tables and checks them; raises g_ErrorCount.
void LoadAndCheckObjects();
void CheckLabels();
void CheckSymbols();
// Joins the objects and writes scenario.dat; true when it was written.
bool WriteScenario();
// Destroys the objects in list order.
void ReleaseObjects();

// The star lines and headers of the printed tables.
namespace Lines {
inline constexpr char kDebugHeader[] = "\n/***********デバッグ用***********/\n";
inline constexpr char kObjectRule[] = "\n/******************************/\n";
inline constexpr char kLabelHeader[] = "/**********ラベル名**********/\n";
inline constexpr char kNegativeNote[] = "※負数の場合は未定義\n";
inline constexpr char kSectionEnd[] = "/****************************/\n";
inline constexpr char kSymbolHeader[] = "/*********シンボル名*********/\n";
inline constexpr char kSymbolLegend[] = "1：内部変数\n2：外部変数\n3：ボタン名\n4：スプライト名\n";
inline constexpr char kCommandHeader[] = "\n/*************命令***********/\n";
inline constexpr char kMergedCommandHeader[] = "/*************命令***********/\n";
inline constexpr char kObjectEnd[] = "/******************************/\n";
inline constexpr char kDumpEnd[] = "\n/********************************/\n";
}  // namespace Lines

// Which tables of an object a dump shows.
enum DumpParts : unsigned {
    kDumpLabels = 1,
    kDumpSymbols = 2,
    kDumpCommands = 4,
    kDumpAll = 7,
};

// One object's block of a dump: the object rule, Name and the chosen tables,
// each through the object's own stream.
void PrintObject(nsTovrelLib::NovelEditor& Object, const std::string& Name, unsigned Parts,
                 const char* CommandHeader = Lines::kCommandHeader);

// A line through g_MessageEngine's stream.
void Say(const char* Text);
// A file name as its author wrote it (code page 932 or UTF-8), readable on
// the console whatever characters it holds.
void SayFileName(const std::string& Name);

}  // namespace nsTansket
