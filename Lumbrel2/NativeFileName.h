// Script file names are code page 932 with "\" between folder levels and were
// written for a file system that ignores case. This turns one into a path the
// local file system can open.
#pragma once
#include <string>

namespace nsDX9T {
namespace nsFile {

// Splits Name on "\" and "/" (never inside a double-byte character), turns
// each level into UTF-8 and joins the levels with "/". When that path does
// not exist, each level that is missing exactly is replaced by the entry of
// its folder that matches it without regard to ASCII case (the byte-wise
// smallest when several do). Levels that match nothing are kept as written.
std::string NativeFileName(const std::string& Name);

}  // namespace nsFile
}  // namespace nsDX9T
