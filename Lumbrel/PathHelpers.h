// Path helpers of the resource reader. Requested names are code page 932
// with "\" between folder levels; every scan here steps over double-byte
// characters as a whole, so a second byte that looks like "\", "/", "." or
// a letter is never taken for one.
#pragma once
#include <string>

// In place: A to Z become a to z; double-byte characters stay as they are.
void FoldCase(std::string& Text);

// The part after the last "\" or "/"; the whole path when there is none.
std::string GetPureFileName(const std::string& Path);

// The text after the last "." of the pure file name; empty when there is none.
std::string GetSuffix(const std::string& Path);

// One folder up, in place: a\b\c.x and a\b\ both become a\ ... as far as
// the top (C:\, \\server\share\), which stays. 0 when the path changed,
// 1 when it was already at the top or empty.
int ToParentFolder(std::string& Path);

// The base folder against which requested names are resolved: a native
// (UTF-8, "/"-separated) absolute folder that always ends with "/".
std::string GetCurrentFolder();
// Stores Folder as the base folder; a relative folder is taken against the
// process's current directory, and a missing final "/" is added.
void SetCurrentFolder(const std::string& Folder);
// Sets the base folder to the process's current directory.
void InitCurrentFolder();
