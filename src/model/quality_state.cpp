#include "model/quality_state.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace pelmaridon {
namespace {

/// The reals that one vector register holds: four with AVX, two in the portable build. Vectors
/// wider than the register would be split into halves that the processor shuffles through memory.
#ifdef __AVX__
constexpr int block = 4;
#else
constexpr int block = 2;
#endif

/// `block` reals in one vector register.
using Reals = double __attribute__((vector_size(block * sizeof(double))));
using Rows = std::array<Reals, block>;

// The vectors go by reference: by value they would be passed in memory where the processor has no
// register of their width, which a portable build warns of.

/// `block` cells, one row each, floored at 0 as `std::max(x, 0.0)` floors: -0 and NaN stay as
/// they are.
void load_floored(const double* cells, std::size_t lanes, Rows& rows) {
  for (std::size_t n = 0; n < rows.size(); ++n) {
    Reals values;
    std::memcpy(&values, cells + n * lanes, sizeof values);
    rows[n] = values < 0 ? Reals{} : values;
  }
}

void store(double* to, const Reals& values) { std::memcpy(to, &values, sizeof values); }

/// Rows become columns: row n holds the lanes of cell n, column n lane n of the cells.
template <class Vector, std::size_t width>
void transpose(std::array<Vector, width>& rows) {
  if constexpr (width == 4) {
    const Vector even_01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
    const Vector odd_01 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
    const Vector even_23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
    const Vector odd_23 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
    rows[0] = __builtin_shufflevector(even_01, even_23, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(odd_01, odd_23, 0, 1, 4, 5);
    rows[2] = __builtin_shufflevector(even_01, even_23, 2, 3, 6, 7);
    rows[3] = __builtin_shufflevector(odd_01, odd_23, 2, 3, 6, 7);
  } else {
    const Vector first = __builtin_shufflevector(rows[0], rows[1], 0, 2);
    rows[1] = __builtin_shufflevector(rows[0], rows[1], 1, 3);
    rows[0] = first;
  }
}

/// Stores rows 0 to `stored` - 1, one by one: in a loop over them the compiler puts the rows in
/// memory first and copies them out half a vector at a time.
template <std::size_t row = 0>
void store_rows(const std::array<double*, block>& planes, int top, const Rows& rows, int stored) {
  if constexpr (row < block) {
    if (static_cast<int>(row) >= stored) return;
    store(planes[row] + top, rows[row]);
    store_rows<row + 1>(planes, top, rows, stored);
  }
}

}  // namespace

/// A plane holds one lane of the cells down a column, so the lanes are turned into planes a block
/// of cells by as many lanes at a time, a register's width each: as many vectors read as written.
/// A column that is not a whole number of blocks takes its last block of cells again, which writes
/// the same values twice. The lanes are padded to whole vectors of four, so a last group of fewer
/// lanes than a block reads its padding, and writes only its own planes.
void ConstituentState::floor_into_planes(const ConstituentField& field, Range layers, int I) {
  const std::size_t lanes = field.lanes();
  const int count = static_cast<int>(active_constituent_list.size());
  const double* const column = field.cell(layers.first, I).data();
  if (layers.size() < block) {
    for (int lane = 0; lane < count; ++lane) {
      const int c = active_constituent_list[static_cast<std::size_t>(lane)];
      double* const plane = &constituent_concentration(layers.first, I, c);
      for (int n = 0; n < layers.size(); ++n) {
        plane[n] = std::max(column[n * lanes + static_cast<std::size_t>(lane)], 0.0);
      }
    }
    return;
  }

  // `stored` planes of the group of lanes that starts with `first_lane`, which a whole group takes
  // as a constant.
  const int last_start = layers.size() - block;
  const auto floor_group = [&](int first_lane, auto stored) {
    std::array<double*, block> planes{};
    for (int n = 0; n < stored; ++n) {
      const int c = active_constituent_list[static_cast<std::size_t>(first_lane + n)];
      planes[static_cast<std::size_t>(n)] = &constituent_concentration(layers.first, I, c);
    }
    const double* const group = column + first_lane;
    for (int first = 0; first < layers.size(); first += block) {
      const int top = std::min(first, last_start);
      Rows rows;
      load_floored(group + static_cast<std::size_t>(top) * lanes, lanes, rows);
      transpose(rows);
      store_rows(planes, top, rows, stored);
    }
  };
  const int whole_groups = count / block * block;
  for (int first_lane = 0; first_lane < whole_groups; first_lane += block) {
    floor_group(first_lane, std::integral_constant<int, block>{});
  }
  if (whole_groups < count) floor_group(whole_groups, count - whole_groups);
}

}  // namespace pelmaridon
