#include "recording/SecondsText.h"

#include <charconv>
#include <cstdint>

char* WriteSeconds(char* out, std::chrono::microseconds time) {
    const int64_t us = time.count();
    if (us < 0) {
        *out++ = '-';
    }
    // Negated in unsigned arithmetic, so that the most negative value does not overflow.
    const uint64_t magnitude = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    out = std::to_chars(out, out + 20, magnitude / 1'000'000).ptr;
    *out++ = '.';
    uint64_t fraction = magnitude % 1'000'000;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 6;
}
