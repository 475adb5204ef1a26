#include "LibraryLoader.h"

#include <dlfcn.h>

namespace {
thread_local std::string t_LastError;
}

HMODULE LoadLibraryA(const char* FullPath) {
    // RTLD_NOW: a library with unresolved host symbols fails here rather than at
    // its first call; RTLD_LOCAL: two plug-ins' internals never bind to each other.
    void* Handle = dlopen(FullPath, RTLD_NOW | RTLD_LOCAL);
    if (!Handle) {
        const char* Error = dlerror();
        t_LastError = Error ? Error : "";
    }
    return Handle;
}

void* GetProcAddress(HMODULE Module, const char* Name) {
    dlerror();
    return Module ? dlsym(Module, Name) : nullptr;
}

void FreeLibrary(HMODULE Module) {
    if (Module) dlclose(Module);
}

std::string LastLibraryError() { return t_LastError; }
