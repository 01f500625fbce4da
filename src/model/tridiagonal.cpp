#include "model/tridiagonal.hpp"

#include "model/column_set.hpp"

namespace pelmaridon {
namespace {

/// A row once the unknown before it is eliminated: x(n) + upper x(n+1) = rhs.
struct ReducedRow {
  double upper;
  double rhs;
};

/// The steps of the elimination, which leave the reduced rows in `upper` and `x`. Their indices are
/// a row, or a layer and a segment.
template <class System, class Solution>
struct Elimination {
  System& system;
  Solution x;

  ReducedRow first_row(auto... n) const {
    return reduce(system.diagonal(n...), system.rhs(n...), n...);
  }
  ReducedRow next_row(const ReducedRow& before, auto... n) const {
    const double lower = system.lower(n...);
    return reduce(system.diagonal(n...) - lower * before.upper,
                  system.rhs(n...) - lower * before.rhs, n...);
  }
  double substitute(double next, auto... n) const { return x(n...) -= system.upper(n...) * next; }

  ReducedRow reduce(double pivot, double rhs, auto... n) const {
    const double inverse = 1 / pivot;
    const ReducedRow row{system.upper(n...) * inverse, rhs * inverse};
    system.upper(n...) = row.upper;
    x(n...) = row.rhs;
    return row;
  }
};

}  // namespace

void solve_tridiagonal(TridiagonalSystem& system, Range rows, View<double, 1> x) {
  if (rows.empty()) return;
  const Elimination<TridiagonalSystem, View<double, 1>> elimination{system, x};
  ReducedRow row = elimination.first_row(rows.first);
  for (const int n : Range{rows.first + 1, rows.last}) row = elimination.next_row(row, n);
  double next = row.rhs;
  for (const int n : Range{rows.first, rows.last - 1}.reversed()) {
    next = elimination.substitute(next, n);
  }
}

void solve_tridiagonal(ColumnSystems& systems, Range segments, int KT, View<const int, 1> bottom,
                       Plane x) {
  const Elimination<ColumnSystems, Plane> elimination{systems, x};
  const ColumnSet columns{segments, KT, bottom};
  columns.downward(
      [&](int K, int I) { return elimination.first_row(K, I); },
      [&](int K, int I, const ReducedRow& above) { return elimination.next_row(above, K, I); });
  columns.upward([&](int K, int I) { return x(K, I); },
                 [&](int K, int I, double below) { return elimination.substitute(below, K, I); });
}

}  // namespace pelmaridon
