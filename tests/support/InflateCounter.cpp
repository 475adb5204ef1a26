#include "support/InflateCounter.h"

#include <dlfcn.h>
#include <zlib.h>

#include <atomic>

namespace {

std::atomic<uint64_t> g_Inflated{0};

}  // namespace

// Found before zlib's by the dynamic linker, for the shared libraries too:
// a program's symbols come first.
extern "C" int inflate(z_streamp Stream, int Flush) {
    using Inflate = int (*)(z_streamp, int);
    static const Inflate Zlib = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    const uLong Before = Stream ? Stream->total_out : 0;
    const int Result = Zlib(Stream, Flush);
    if (Stream) g_Inflated += Stream->total_out - Before;
    return Result;
}

namespace tovrel_test {

uint64_t InflatedBytes() { return g_Inflated.load(); }

}  // namespace tovrel_test
