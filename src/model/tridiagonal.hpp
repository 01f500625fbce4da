#pragma once

#include "model/fields.hpp"

namespace pelmaridon {

/// The equations lower(n) x(n-1) + diagonal(n) x(n) + upper(n) x(n+1) = rhs(n).
struct TridiagonalSystem {
  int extent = 0;

  Array<double, 1> lower{extent};
  Array<double, 1> diagonal{extent};
  Array<double, 1> upper{extent};
  Array<double, 1> rhs{extent};
};

/// Solves the given rows by elimination without pivoting, which uses up `upper`. The first row's
/// `lower` and the last row's `upper` do not count, and the other elements of `x` are not touched.
void solve_tridiagonal(TridiagonalSystem& system, Range rows, View<double, 1> x);

/// Many independent systems, one for each segment, with the layers as their rows.
struct ColumnSystems {
  GridShape shape;

  PerCell lower{shape};
  PerCell diagonal{shape};
  PerCell upper{shape};
  PerCell rhs{shape};
};

/// Solves rows KT..`bottom`(I) of every segment I as `solve_tridiagonal` does, bit for bit, but
/// in less than half the time.
void solve_tridiagonal(ColumnSystems& systems, Range segments, int KT, View<const int, 1> bottom,
                       Plane x);

}  // namespace pelmaridon
