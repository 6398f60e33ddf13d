#pragma once

// The value below which the share `p` (0 to 1) of `values` lies (nearest rank); 0 for none.

#include <algorithm>
#include <vector>

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}
