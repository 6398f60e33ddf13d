#pragma once

// Whole numbers typed by the operator.

#include <cstdint>
#include <optional>
#include <string_view>

// A decimal whole number with an optional leading minus sign, blanks around it allowed.
// Anything else (plus sign, hexadecimal, decimal point, empty text) and values outside the
// signed 32-bit range give nothing.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
