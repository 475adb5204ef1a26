// Script file names on this system's disks. A script names a file in code
// page 932 with "\" between folders, for a file system that ignores case;
// here the files lie under UTF-8 names, or, when a Linux tool wrote them
// from a UTF-8 makefile, under the name's own bytes.
//
// A name is read as code page 932 and, when it is also UTF-8 with a
// character beyond ASCII and that splits it into other levels (a "\" after
// a byte that code page 932 takes for a lead byte, as in "ﾃソ" C3 83 5C),
// as UTF-8 too. The code page 932 reading is taken when it is wholly there,
// else the UTF-8 one when that is; when neither is, the one that gets
// further, code page 932 on a tie.
//
// Each level of a name stands for up to two native names, tried in order:
// its UTF-8 form when it is valid code page 932, then its own bytes. An
// entry that bears one of them exactly wins; else the one entry whose name
// matches one of them without regard to ASCII case (several such entries
// are no match). A native UTF-8 folder that also reads as code page 932 is
// therefore found by its own bytes, unless its folder holds an entry named
// by that misreading.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The levels of Name that its writer most likely meant, split at "\" and
// "/" outside double-byte characters; empty levels are dropped. A name that
// is UTF-8 with a character beyond ASCII (as Linux tools write it) has none
// and splits at every separator. Any other is code page 932, where a lead
// byte makes a character only with a trail byte after it: "/" always splits,
// "\" but as the second byte of a character such as 表. Rooted tells whether
// Name begins with a separator, EndsWithSeparator whether it ends with one.
std::vector<std::string> SplitFileName(std::string_view Name, bool* Rooted = nullptr,
                                       bool* EndsWithSeparator = nullptr);

// One reading of a name: its levels, and whether it ends with a separator.
struct FileNameReading {
    std::vector<std::string> Levels;
    bool EndsWithSeparator = false;
};

// The readings of Name in the order they are tried: as code page 932, then
// as UTF-8 when that reads other levels.
std::vector<FileNameReading> FileNameReadings(std::string_view Name);

// The index of the reading of Readings that names what lies below the native
// folder Folder, by the rule above.
size_t PickFileNameReading(const std::string& Folder, const std::vector<FileNameReading>& Readings);

// The native names one level may stand for, in the order they are tried.
std::vector<std::string> NativeNamesOfLevel(const std::string& Level);

// The entry of the native folder Folder ("" for the current folder) that
// bears one of Names, by the rule above; none when nothing matches.
std::optional<std::string> FindFolderEntry(const std::string& Folder, const std::vector<std::string>& Names);

// The native path to open for Name: a rooted name from the root, any other
// from the current folder, its reading and each level found by the rules
// above ("." and ".." stay as they are). From the first level that names
// nothing on, each level takes its first native name, so that a file to be
// made gets its UTF-8 name.
std::string NativeFileName(std::string_view Name);

// Name as the user should read it, in UTF-8: its own bytes when they are
// UTF-8 with a character beyond ASCII (code page 932 text almost never is,
// while UTF-8 text often reads as code page 932), unless they split into
// other levels as code page 932 and that reading names what is on disk;
// else its code page 932 reading.
std::string FileNameForDisplay(std::string_view Name);
