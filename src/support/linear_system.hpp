/*
 * Solves the equations in place: each column gets its pivot row and is eliminated below it, then
 * the unknowns follow from the last row upwards. Matrix and right side are overwritten, so both
 * have to be filled again before another solve.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pelmaridon {

/// A small dense system of N equations, counted from 0.
template <int N>
struct LinearSystem {
  using Vector = std::array<double, N>;

  std::array<Vector, N> matrix{};  ///< by rows
  Vector right_side{};

  /// By elimination with scaled partial pivoting, which uses the system up. A singular one gives
  /// huge values, not a failure.
  Vector solve() {
    Vector scale{};
    for (int row = 0; row < N; ++row) {
      for (const double element : matrix[row]) scale[row] = std::max(scale[row], std::abs(element));
      // Holds the reciprocal of the row's largest magnitude, so that pivots are compared relative
      // to their own rows: in a row 2, -8 the 2 has merit 0.25.
      scale[row] = 1.0 / scale[row];
    }
    for (int column = 0; column < N; ++column) {
      bring_up_pivot(column, scale);
      eliminate_below(column);
    }
    Vector x{};
    for (int row = N - 1; row >= 0; --row) {
      double rest = right_side[row];
      for (int column = row + 1; column < N; ++column) rest -= matrix[row][column] * x[column];
      x[row] = rest / matrix[row][row];
    }
    return x;
  }

 private:
  void bring_up_pivot(int column, Vector& scale) {
    const auto merit = [&](int row) { return scale[row] * std::abs(matrix[row][column]); };
    int pivot = column;
    for (int row = column + 1; row < N; ++row) {
      if (merit(row) >= merit(pivot)) pivot = row;
    }
    std::swap(matrix[column], matrix[pivot]);
    std::swap(right_side[column], right_side[pivot]);
    // The scale has to follow its row, or later columns would weigh it wrongly.
    std::swap(scale[column], scale[pivot]);
    // The pivot is a divisor both in the elimination and in solve.
    if (matrix[column][column] == 0) matrix[column][column] = 1.0e-20;
  }

  void eliminate_below(int pivot) {
    for (int row = pivot + 1; row < N; ++row) {
      if (matrix[row][pivot] == 0) continue;
      const double factor = matrix[row][pivot] / matrix[pivot][pivot];
      // The column of the pivot itself is left uncleared, as nothing reads it below the diagonal
      // again.
      for (int column = pivot + 1; column < N; ++column) {
        matrix[row][column] -= factor * matrix[pivot][column];
      }
      right_side[row] -= factor * right_side[pivot];
    }
  }
};

}  // namespace pelmaridon
