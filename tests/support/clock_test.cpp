/*
 * Checks that a time prints with leading zeros, month before day, and 2007 as 07.
 */
#include "support/clock.hpp"

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(WallTime, PrintsTwoDigitsForEachPart) {
  const WallTime time{.year = 2007, .month = 3, .day = 14, .hour = 9, .minute = 0, .second = 59};
  EXPECT_EQ(time.time_and_date_text(), "09:00:59 on 03/14/07");
}

}  // namespace
}  // namespace pelmaridon
