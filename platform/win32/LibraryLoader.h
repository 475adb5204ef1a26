// Loading of shared libraries by full path (dlopen underneath).
#pragma once
#include <string>
#include "windows_types.h"

// Null when the file is not a loadable library; LastLibraryError tells why.
HMODULE LoadLibraryA(const char* FullPath);
void* GetProcAddress(HMODULE Module, const char* Name);
void FreeLibrary(HMODULE Module);
std::string LastLibraryError();
