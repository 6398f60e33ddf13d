// What the graph scale lists mean: each value follows from the selected index alone.

#include <gtest/gtest.h>

#include <utility>

#include "graph/GraphScaleRules.h"

namespace {

TEST(GraphScaleRules, YIndexDoublesFromFourUnitsPerDivision) {
    const std::pair<int, double> cases[] = {{0, 4}, {1, 8}, {5, 128}, {9, 2048}, {11, 8192}};
    for (const auto& [index, scale] : cases) {
        EXPECT_EQ(TraceScaleForIndex(index), scale) << index;
    }
}

TEST(GraphScaleRules, XIndexHalves250BelowTheLastEntryThenAddsOne) {
    const std::pair<int, int> cases[] = {{0, 63}, {1, 126}, {2, 251}};
    for (const auto& [index, points] : cases) {
        EXPECT_EQ(PointCountForIndex(index, 3), points) << index;
    }
}

}  // namespace
