#include "model/quality_state.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

constexpr GridShape shape{.layers = 14, .segments = 3};
constexpr int constituent_count = 54;
constexpr double untouched = 7.25;

/// The plane of every active constituent is the field floored at 0 in the layers of the column,
/// bit for bit: -0 and NaN stay as they are, as `std::max(x, 0.0)` leaves them. The layers
/// outside, the other columns and the other constituents keep what they held. The cases take
/// every way a column can fall apart into the blocks that are turned together: shorter than a
/// block, whole blocks, a last block that overlaps the one before it, and groups of lanes that
/// fill their last vector or not.
TEST(ConstituentState, FlooringIntoPlanesGivesEachLaneFlooredInItsOwnPlane) {
  for (const int active : {1, 2, 3, 4, 5, 7, 8, 26}) {
    for (const Range layers : {Range{1, 1}, Range{2, 3}, Range{4, 6}, Range{1, 4}, Range{3, 8},
                               Range{2, 14}, Range{1, 13}}) {
      ConstituentState state;
      // Every other constituent from 2 on, so that lanes and constituents differ.
      for (int lane = 0; lane < active; ++lane)
        state.active_constituent_list.push_back(2 + 2 * lane);
      ConstituentField field(shape, constituent_count, state.active_constituent_list);
      state.constituent_concentration =
          PerCellAndGroup(shape.layers, shape.segments, constituent_count);
      state.constituent_concentration.fill(untouched);

      const auto value = [](int K, int I, int lane) {
        const double size = 10.0 * K + I + 0.01 * lane;
        switch ((K + lane) % 5) {
          case 0:
            return -size;
          case 1:
            return -0.0;
          case 2:
            return std::numeric_limits<double>::quiet_NaN();
          default:
            return size;
        }
      };
      for (const int I : one_to(shape.segments)) {
        for (const int K : one_to(shape.layers)) {
          const std::span<double> cell = field.cell(K, I);
          for (int lane = 0; lane < active; ++lane) cell[lane] = value(K, I, lane);
        }
      }

      state.floor_into_planes(field, layers, 2);

      for (int c = 1; c <= constituent_count; ++c) {
        const auto at = std::ranges::find(state.active_constituent_list, c);
        const int lane = static_cast<int>(at - state.active_constituent_list.begin());
        for (const int I : one_to(shape.segments)) {
          for (const int K : one_to(shape.layers)) {
            const bool written =
                I == 2 && layers.contains(K) && at != state.active_constituent_list.end();
            const double expected = written ? std::max(value(K, I, lane), 0.0) : untouched;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(state.constituent_concentration(K, I, c)),
                      std::bit_cast<std::uint64_t>(expected))
                << active << " active, layers " << layers.first << "-" << layers.last << ": K " << K
                << ", I " << I << ", constituent " << c;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelmaridon
