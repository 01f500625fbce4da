/*
 * Solves systems built from a chosen answer and compares the result with it. system_of works out
 * the right-hand sides from sin(n) and leaves NaN where the solver must not read; solve fills x
 * with a marker, so that a stray write shows too. The second test sets such systems side by side
 * as columns and expects exactly the numbers of the single solver.
 */
#include "model/tridiagonal.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

constexpr int extent = 9;
constexpr double untouched = -7;

double solution(int n) { return std::sin(n); }

/// An unsymmetric system with that solution. Whatever is not to be read is not a number.
TridiagonalSystem system_of(Range rows) {
  TridiagonalSystem system{extent};
  for (auto* values : {&system.lower, &system.diagonal, &system.upper, &system.rhs}) {
    values->fill(std::numeric_limits<double>::quiet_NaN());
  }
  for (const int n : rows) {
    // The diagonal outweighs its neighbours in every row, as in row 4 with 7 against 1.2 and 0.25,
    // so elimination needs no exchange of rows.
    system.diagonal(n) = 3 + n;
    system.rhs(n) = system.diagonal(n) * solution(n);
    if (n > rows.first) {
      system.lower(n) = -0.3 * n;
      system.rhs(n) += system.lower(n) * solution(n - 1);
    }
    if (n < rows.last) {
      system.upper(n) = 1.0 / n;
      system.rhs(n) += system.upper(n) * solution(n + 1);
    }
  }
  return system;
}

Array<double, 1> solve(Range rows) {
  TridiagonalSystem system = system_of(rows);
  Array<double, 1> x(extent);
  x.fill(untouched);
  solve_tridiagonal(system, rows, x);
  return x;
}

TEST(Tridiagonal, FindsAKnownSolutionAndTouchesNothingElse) {
  // The last range is empty: its whole system is NaN, and all of x must keep the marker.
  for (const Range rows : {Range{1, extent}, Range{3, 7}, Range{4, 5}, Range{6, 6}, Range{5, 4}}) {
    const Array<double, 1> x = solve(rows);
    for (const int n : one_to(extent)) {
      EXPECT_NEAR(x(n), rows.contains(n) ? solution(n) : untouched, 1e-15)
          << "row " << n << " of " << rows.first << " to " << rows.last;
    }
  }
}

TEST(Tridiagonal, ColumnsOfUnequalDepthGiveTheBitsOfSingleSolutions) {
  constexpr int KT = 3;
  const GridShape shape{extent, extent};
  SegmentArray<int> bottom(shape);
  ColumnSystems systems{shape};
  for (const int I : one_to(extent)) {
    // The bottoms are 5, 9, 4, 8, 3, 7, 2, 6 and 1; with KT at 3, segments 7 and 9 are dry and
    // segment 5 has a single layer.
    bottom(I) = 1 + I * 4 % extent;  // dry, single-layer and full columns among them
    const TridiagonalSystem column = system_of({KT, bottom(I)});
    for (const int K : one_to(extent)) {
      systems.lower(K, I) = column.lower(K);
      systems.diagonal(K, I) = column.diagonal(K);
      systems.upper(K, I) = column.upper(K);
      systems.rhs(K, I) = column.rhs(K);
    }
  }

  PerCell x(shape);
  x.fill(untouched);
  const Range segments{2, extent};
  solve_tridiagonal(systems, segments, KT, bottom, x);
  for (const int I : one_to(extent)) {
    const Array<double, 1> alone = solve(segments.contains(I) ? Range{KT, bottom(I)} : Range{});
    for (const int K : one_to(extent)) EXPECT_EQ(x(K, I), alone(K)) << K << ", " << I;
  }
}

}  // namespace
}  // namespace pelmaridon
