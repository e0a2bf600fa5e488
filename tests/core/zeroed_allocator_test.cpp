// Workspaces that start as zeros, small ones and those on huge pages alike,
// and again when made where an earlier one was written and freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "solver/linear/equations.h"
#include "solver/linear/zeroed_allocator.h"

namespace ampelora {
namespace {

TEST(ZeroedVector, StartsAsZerosEachTimeItIsMade) {
    for (const std::size_t n : {std::size_t{100}, kHuge / sizeof(double) / 2, kHuge / sizeof(double) * 3 + 7}) {
        SCOPED_TRACE(n);
        for (int round = 0; round < 3; ++round) {
            ZeroedVector<double> v(n);
            ASSERT_EQ(v.size(), n);
            EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x == 0; }));
            std::fill(v.begin(), v.end(), 1.5);
        }
    }
    // The dense system, on one huge page: every row is its own.
    EquationSystem sys;
    sys.a(500, 500) = 2;
    sys.a(1, 1) = 3;
    EXPECT_EQ(sys.a(500, 500) + sys.a(1, 1) + sys.a(250, 250), 5);
}

}  // namespace
}  // namespace ampelora
