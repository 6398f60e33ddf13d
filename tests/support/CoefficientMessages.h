#pragma once

// The texts of the boxes that refuse a coefficient, as the operator reads them.

#include <string>

inline const std::string B0Message =
    "The b0 coefficient has either:\n- an incorrect format, or\n- is too large.";
inline const std::string PhaseMessage =
    "The phase shift has either:\n- an incorrect format, or\n- is out of range (-180 to +180).";
inline const std::string ZeroR0Message = "The r0 coefficient is zero.";
