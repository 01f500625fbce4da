#include "model/quality_state.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace pelmaridon {
namespace {

/// Four reals in one vector register.
using Four = double __attribute__((vector_size(4 * sizeof(double))));

// The vectors go by reference: by value they would be passed in memory where the processor has no
// 256-bit registers, which a portable build warns of.

/// Four cells, one row each, floored at 0 as `std::max(x, 0.0)` floors: -0 and NaN stay as they
/// are.
void load_floored(const double* cells, std::size_t lanes, std::array<Four, 4>& rows) {
  for (std::size_t n = 0; n < rows.size(); ++n) {
    Four values;
    std::memcpy(&values, cells + n * lanes, sizeof values);
    rows[n] = values < 0 ? Four{} : values;
  }
}

void store(double* to, const Four& values) { std::memcpy(to, &values, sizeof values); }

/// Four rows of four become four columns: row n holds the lanes of cell n, column n lane n of the
/// four cells.
void transpose(std::array<Four, 4>& rows) {
  const Four even_01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
  const Four odd_01 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
  const Four even_23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
  const Four odd_23 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
  rows[0] = __builtin_shufflevector(even_01, even_23, 0, 1, 4, 5);
  rows[1] = __builtin_shufflevector(odd_01, odd_23, 0, 1, 4, 5);
  rows[2] = __builtin_shufflevector(even_01, even_23, 2, 3, 6, 7);
  rows[3] = __builtin_shufflevector(odd_01, odd_23, 2, 3, 6, 7);
}

}  // namespace

/// A plane holds one lane of the cells down a column, so the lanes are turned into planes four
/// cells by four lanes at a time: four vectors read, four written. A column that is not a whole
/// number of fours takes its last four cells again, which writes the same values twice. The lanes
/// are padded to whole vectors, so a last group of fewer than four constituents reads its padding,
/// and writes only its own planes.
void ConstituentState::floor_into_planes(const ConstituentField& field, Range layers, int I) {
  const std::size_t lanes = field.lanes();
  const int count = static_cast<int>(active_constituent_list.size());
  const double* const column = field.cell(layers.first, I).data();
  if (layers.size() < 4) {
    for (int lane = 0; lane < count; ++lane) {
      const int c = active_constituent_list[static_cast<std::size_t>(lane)];
      double* const plane = &constituent_concentration(layers.first, I, c);
      for (int n = 0; n < layers.size(); ++n) {
        plane[n] = std::max(column[n * lanes + static_cast<std::size_t>(lane)], 0.0);
      }
    }
    return;
  }

  // `stored` planes of the group of four lanes that starts with `first_lane`, which a whole group
  // takes as a constant. The rows are stored one by one: in a loop over them the compiler puts the
  // rows in memory first and copies them out half a vector at a time.
  const int last_start = layers.size() - 4;
  const auto floor_group = [&](int first_lane, auto stored) {
    std::array<double*, 4> planes{};
    for (int n = 0; n < stored; ++n) {
      const int c = active_constituent_list[static_cast<std::size_t>(first_lane + n)];
      planes[static_cast<std::size_t>(n)] = &constituent_concentration(layers.first, I, c);
    }
    const double* const group = column + first_lane;
    for (int first = 0; first < layers.size(); first += 4) {
      const int top = std::min(first, last_start);
      const double* const cells = group + static_cast<std::size_t>(top) * lanes;
      std::array<Four, 4> rows;
      load_floored(cells, lanes, rows);
      transpose(rows);
      store(planes[0] + top, rows[0]);
      if (stored > 1) store(planes[1] + top, rows[1]);
      if (stored > 2) store(planes[2] + top, rows[2]);
      if (stored > 3) store(planes[3] + top, rows[3]);
    }
  };
  const int whole_groups = count / 4 * 4;
  for (int first_lane = 0; first_lane < whole_groups; first_lane += 4) {
    floor_group(first_lane, std::integral_constant<int, 4>{});
  }
  if (whole_groups < count) floor_group(whole_groups, count - whole_groups);
}

}  // namespace pelmaridon
