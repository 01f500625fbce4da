#include "model/constituent_field.hpp"

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

/// A field of 5 constituents, padded to 8 lanes, over 4 layers and 3 segments.
ConstituentField small_field() { return ConstituentField({4, 3}, 5, {1, 2, 3, 4, 5}); }

/// A cell found by its distance from another is the one that its indices give, across the layers,
/// the segments and both at once.
TEST(ConstituentField, ACellBesideAnotherIsTheOneThatItsIndicesGive) {
  const ConstituentField field = small_field();
  struct Case {
    int K, I, down, right;
  };
  for (const auto [K, I, down, right] :
       {Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{4, 2, -3, 0}, Case{3, 1, 0, 2}, Case{2, 3, 0, -2},
        Case{1, 2, 3, 1}, Case{4, 3, -2, -1}}) {
    const std::span<const double> beside =
        field.cell_beside(field.cell(K, I).data(), K, I, down, right);
    EXPECT_EQ(beside.data(), field.cell(K + down, I + right).data()) << K << ", " << I;
    EXPECT_EQ(beside.size(), 8U);
  }
}

#ifdef PELMARIDON_CHECK_BOUNDS
/// The build that checks every index checks a cell found by its distance too: one beyond the
/// last segment or above the first layer stops the program.
TEST(ConstituentFieldDeathTest, ACellBesideBeyondTheGridIsCaughtWhereIndicesAreChecked) {
  const ConstituentField field = small_field();
  const double* here = field.cell(2, 3).data();
  EXPECT_DEATH(static_cast<void>(field.cell_beside(here, 2, 3, 0, 1)), "index 4 is outside 1..3");
  EXPECT_DEATH(static_cast<void>(field.cell_beside(here, 2, 3, -2, 0)), "index 0 is outside 1..4");
}
#endif

}  // namespace
}  // namespace pelmaridon
