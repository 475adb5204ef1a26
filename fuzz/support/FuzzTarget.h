// What every fuzz target defines beside libFuzzer's entry points, and what
// the targets share: a scratch folder of the process for the files that
// loaders read by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

// Small valid inputs of the target's loader: the seed corpus, written at
// build time and replayed by the test suite. Called after LLVMFuzzerInitialize.
std::vector<std::string> FuzzSeeds();

namespace tovrel_fuzz {

// A folder of this process's own, made on first use and removed at exit;
// it ends without "/".
const std::string& ScratchFolder();
// Writes the bytes to Name in the scratch folder and answers the full path.
std::string WriteScratchFile(const std::string& Name, const uint8_t* Data, size_t Size);
std::string WriteScratchFile(const std::string& Name, const std::string& Bytes);

// A fatal stop that the loader specifies for the input at hand: it ends that
// input only. Thrown by the fatal-stop handler that every target has.
struct FatalStop {};

// The fatal stops whose text begins with one of Prefixes become FatalStop;
// any other fatal stop aborts with its text, so that the fuzzer keeps the
// input that caused it.
void AllowFatalStops(const std::vector<std::string>& Prefixes);

// Runs one loader over the input; a FatalStop ends it.
template <class Loader>
void Run(Loader&& Load) {
    try {
        Load();
    } catch (const FatalStop&) {
    }
}

}  // namespace tovrel_fuzz
