#pragma once

// A property the fuzzer checks: when it fails, the run stops at once with the property's
// text, and libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_packets: property failed: %s\n", property);
        std::abort();
    }
}
