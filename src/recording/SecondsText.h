#pragma once

// Times in the recording files: seconds with six decimals, "12.345678".

#include <chrono>
#include <cstddef>

// The longest text WriteSeconds writes.
constexpr size_t MaxSecondsTextLength = 21;

// Writes `time` at `out` as seconds with exactly six decimals ("0.000250", "-1.500000") and
// returns the end of the text. No terminating zero.
char* WriteSeconds(char* out, std::chrono::microseconds time);
