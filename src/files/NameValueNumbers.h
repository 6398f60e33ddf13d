#pragma once

// The values of `name = value` files (files/NameValueLines.h) as numbers, and the bounds of the
// files the motor fit reads (profiles, models).

#include <cstddef>
#include <optional>
#include <string_view>

#include "files/NameValueLines.h"

// Far more than a profile or a model ever holds, so that an endless file is refused at once.
inline constexpr size_t MaxNameValueFileBytes = 64 * 1024;
inline constexpr size_t MaxNameValueLineBytes = 1024;

// A value as a number (as strtod reads it, finite) or a whole number in the int range; nothing
// for any other text.
std::optional<double> NumberValue(std::string_view value);
std::optional<int> WholeNumberValue(std::string_view value);
