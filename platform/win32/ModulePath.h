// Where the running program lies (the folder of /proc/self/exe).
#pragma once
#include <string>

// Full path of the program file; empty when it cannot be told.
std::string GetProgramFilePath();
// Its folder, without a trailing separator; empty when it cannot be told.
std::string GetProgramFolder();
