// The numeric fields of the input files beside the control file are held to ranges from tables
// beside the code that reads them, and their documents give the same ranges.

#include <array>

#include <gtest/gtest.h>

#include "endrun/habitat/habitat_settings.hpp"
#include "endrun/performance/performance_settings.hpp"
#include "fixtures/documented_ranges.hpp"
#include "kinetics/aeration.hpp"
#include "withdrawal/selective/selective_file.hpp"

namespace pelmaridon {
namespace {

TEST(InputFileRanges, TheDocumentsOfEachFileGiveTheRangeOfEveryField) {
  expect_ranges_documented("selective-withdrawal", std::array{selective_file_ranges()});
  expect_ranges_documented("analyses",
                           std::array{performance_file_ranges(), habitat_file_ranges()});
  expect_ranges_documented("aeration", std::array{aeration_file_ranges()});
}

}  // namespace
}  // namespace pelmaridon
