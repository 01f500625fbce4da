#include "model/tridiagonal.hpp"

namespace pelmaridon {

void solve_tridiagonal(TridiagonalSystem& system, Range rows, View<double, 1> x) {
  if (rows.empty()) return;
  auto& [extent, lower, diagonal, upper, rhs] = system;
  for (const int n : Range{rows.first + 1, rows.last}) {
    const double factor = lower(n) / diagonal(n - 1);
    diagonal(n) -= upper(n - 1) * factor;
    rhs(n) -= factor * rhs(n - 1);
  }
  x(rows.last) = rhs(rows.last) / diagonal(rows.last);
  for (const int n : Range{rows.first, rows.last - 1}.reversed()) {
    x(n) = (rhs(n) - upper(n) * x(n + 1)) / diagonal(n);
  }
}

void solve_tridiagonal(ColumnSystems& systems, Range segments, int KT, View<const int, 1> bottom,
                       Plane x) {
  auto& [shape, lower, diagonal, upper, rhs] = systems;
  int deepest = 0;
  for (const int I : segments) deepest = std::max(deepest, bottom(I));

  for (const int K : Range{KT + 1, deepest}) {
    for (const int I : segments) {
      if (K > bottom(I)) continue;
      const double factor = lower(K, I) / diagonal(K - 1, I);
      diagonal(K, I) -= upper(K - 1, I) * factor;
      rhs(K, I) -= factor * rhs(K - 1, I);
    }
  }
  for (const int K : Range{KT, deepest}.reversed()) {
    for (const int I : segments) {
      if (K > bottom(I)) continue;
      const double known = K < bottom(I) ? upper(K, I) * x(K + 1, I) : 0.0;
      x(K, I) = (rhs(K, I) - known) / diagonal(K, I);
    }
  }
}

}  // namespace pelmaridon
