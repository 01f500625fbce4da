/*
 * Checks that vector loops treat exactly the numbers of a range, from empty (4 to 2) through
 * several vector widths.
 */
#include "support/vector_loop.hpp"

#include <gtest/gtest.h>

#include "support/array.hpp"

namespace pelmaridon {
namespace {

TEST(VectorLoop, ReachesEveryNumberAndNoOtherAndStoresOnceAtAnyLength) {
  constexpr int extent = 4 * vector_width;
  for (const int last : Range{2, extent - 1}) {
    const Range numbers{4, last};
    Array<double, 1> reached(extent);
    vector_loop(numbers, [&](int n) { reached(n) = 1; });
    // Reading the array it writes exposes a repeated store: it would leave 1 + 2n.
    vector_store(reached.view(), numbers, [&](int n) { return reached(n) + n; });
    for (const int n : one_to(extent)) {
      EXPECT_EQ(reached(n), numbers.contains(n) ? 1 + n : 0) << n << " of 4 to " << last;
    }
  }
}

}  // namespace
}  // namespace pelmaridon
