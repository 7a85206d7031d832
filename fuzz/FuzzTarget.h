#pragma once

// A fuzz target: one of the program's readers of outside input, run on any bytes. It must
// neither crash, nor leak, nor spend memory or time out of proportion to the input; the
// sanitizers and the fuzzer's limits tell when it does.
//
// Each target source registers itself with LMRV_FUZZ_TARGET(name) { ... }. A fuzzer program
// links one target; the corpus replay links them all and finds them by name.

#include <cstddef>
#include <cstdint>
#include <string>

using FuzzFunction = void (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    FuzzTarget(const char* name, FuzzFunction function);
    // The registered target of that name, or null.
    static FuzzFunction find(const std::string& name);
    // The one target of a fuzzer program.
    static FuzzFunction only();
};

#define LMRV_FUZZ_TARGET(name)                                                                      \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size);                           \
    static const FuzzTarget fuzzTarget_##name(#name, &fuzz_##name);                                \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size)

// A file of its own for each process, for readers that take a path.
std::string fuzzInputPath(const char* suffix);
// Writes the input to that file.
bool writeFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size);
