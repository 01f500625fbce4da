#pragma once

#include <span>
#include <vector>

#include "model/fields.hpp"

namespace pelmaridon {

/// A value for every cell and active constituent, with the constituents of a cell side by side.
///
/// All quantities of a face share its direction, its weights and its vertical matrix, so this is
/// the layout in which transport runs across them in vector instructions. "Lane" n of a cell,
/// counted from 0, holds entry n of the list of active constituents.
class ConstituentField {
 public:
  /// The lanes of a cell are padded with zeros to a whole number of vectors of four reals, the
  /// width of a 256-bit register. Wider padding would only add lanes that carry nothing: padded to
  /// a multiple of 8, 26 constituents would take 32 lanes where 28 serve.
  static constexpr int vector_lanes = 4;

  ConstituentField() = default;
  ConstituentField(GridShape shape, int constituent_count, const std::vector<int>& active);

  bool holds(int constituent) const { return position_(constituent) != 0; }

  /// The value of an active constituent.
  double& operator()(int K, int I, int constituent) {
    return values_(position_(constituent), K, I);
  }
  double operator()(int K, int I, int constituent) const {
    return values_(position_(constituent), K, I);
  }

  /// The value of any constituent: 0 for one that is not simulated.
  double value_or_zero(int K, int I, int constituent) const {
    return holds(constituent) ? (*this)(K, I, constituent) : 0.0;
  }

  /// All lanes of a cell, padding included. The cells of a column follow each other in memory.
  std::span<double> cell(int K, int I) { return {&values_(1, K, I), lanes()}; }
  std::span<const double> cell(int K, int I) const { return {&values_(1, K, I), lanes()}; }

  /// The lanes of the cell `down` layers under and `right` segments to the right of cell (K, I),
  /// whose lanes start at `here`. It is found from its distance alone, where indexing would work
  /// out the whole offset anew for each neighbour; builds that check bounds test both indices.
  std::span<const double> cell_beside(const double* here, int K, int I, int down, int right) const {
    static_cast<void>(offset_of(K + down, values_.extent(2)));
    static_cast<void>(offset_of(I + right, values_.extent(3)));
    const std::ptrdiff_t layer = values_.extent(1);
    return {here + layer * (down + right * std::ptrdiff_t{values_.extent(2)}), lanes()};
  }

  std::size_t lanes() const { return static_cast<std::size_t>(values_.extent(1)); }
  void fill(double value) { values_.fill(value); }

  bool operator==(const ConstituentField&) const = default;

 private:
  Array<int, 1> position_;   ///< of each constituent within a cell, from 1; 0 when it is off
  Array<double, 3> values_;  ///< (position, K, I)
};

}  // namespace pelmaridon
