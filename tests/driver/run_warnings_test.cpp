// Warnings of the computation and of the outputs: each is told once, with its place and its days,
// and counted at the end of the run.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "driver/console.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;

long lines_beginning(const std::vector<std::string>& lines, std::string_view start) {
  return std::ranges::count_if(lines,
                               [&](const std::string& line) { return line.starts_with(start); });
}

TEST(RunWarnings, AWarningThatComesAgainIsWrittenOnceWithItsCountAndFirstAndLastDay) {
  // An inflow that falls below 0 brings no water, and the river drains from its head until that
  // runs dry; the segment is low in 260 steps before the surface fails, the last of them shortened
  // by the friction of the thinning surface cell.
  const EditedCase files(test_data_path("channel"));
  files.overwrite("branch_inflow_1.npt", 5, 9, "   -50.0");
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);

  const std::vector<std::string> lines = files.files().read_lines("hm.wrn");
  EXPECT_EQ(lines_beginning(lines, "Low water in segment 2"), 2);
  EXPECT_THAT(lines, testing::Contains("Low water in segment 2 water surface deviation = 0.495 at "
                                       "day 2.574"));
  EXPECT_THAT(lines, testing::Contains("Low water in segment 2: 260 times from day 2.574 to day "
                                       "2.632"));
  EXPECT_THAT(errors.str(), HasSubstr("3 warnings of the computation in all, each with its place, "
                                      "in hm.wrn"));
}

// A water age of a billion days is more than the fields of some outputs hold, even without
// decimals.
TEST(RunWarnings, AValueTooWideForItsFieldIsToldWithItsFileColumnsAndDayAndCounted) {
  const EditedCase files(test_data_path("everything"));
  files.set({.field = "initial_constituent_concentration", .text = "1.0E9", .row = 2});
  files.set({"end_day", "183.0"});
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);

  const std::vector<std::string> weights = files.files().read_lines("weight_1.opt");
  const auto row = std::ranges::find_if(
      weights, [](const std::string& line) { return line.find("*********") != std::string::npos; });
  ASSERT_NE(row, weights.end());

  const std::vector<std::string> lines = files.files().read_lines("hm.wrn");
  EXPECT_THAT(lines,
              testing::Contains(testing::MatchesRegex(
                  R"(weight_1\.opt, columns 22-30: [0-9]{10}\.[0-9]{3} \(F9\.3\) is too )"
                  R"(wide for its field, which reads as asterisks, first on day 180\.001)")));
  EXPECT_EQ(lines_beginning(lines, "weight_1.opt, columns 22-30"), 1);
  // Where the value was printed apart from its line, the quantity is named in its place.
  for (const char* field : {"snapshot_1.opt, columns 14-23, AGE, days",
                            "time_series_1_seg3.opt, columns 121-130, AGE"}) {
    EXPECT_THAT(lines, testing::Contains(std::string(field) +
                                         ": a value is too wide for its field, which reads as "
                                         "asterisks, first on day 180.001"));
  }
  EXPECT_THAT(lines,
              testing::Contains(testing::MatchesRegex(
                  R"(Values too wide for their field in weight_1\.opt, columns 22-30: [0-9]+ )"
                  R"(times from day 180\.001 to day 18[0-3]\.[0-9]{3})")));
  EXPECT_THAT(
      errors.str(),
      HasSubstr(" values too wide for their fields in all, each with its place, in hm.wrn"));
  EXPECT_THAT(out.str(), HasSubstr("Normal termination"));
}

// A salt lake of 250 kg/m3, which the bounds of dissolved solids admit, prints in every output: a
// value too wide for its field with all its decimals gives up as many as it must.
TEST(RunWarnings, AHypersalineLakeIsPrintedWithoutAsterisksOrWarnings) {
  const EditedCase files(test_data_path("everything"));
  files.set({.field = "initial_constituent_concentration", .text = "250000.0"});
  files.set({"end_day", "183.0"});
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);
  EXPECT_THAT(out.str(), HasSubstr("Normal termination"));
  EXPECT_FALSE(files.files().contains("hm.wrn"));

  for (const char* name : {"time_series_1_seg3.opt", "snapshot_1.opt", "cwo_11.opt",
                           "cwo_str1_seg11.opt", "weight_1.opt"}) {
    SCOPED_TRACE(name);
    bool hypersaline = false;
    for (const std::string& line : files.files().read_lines(name)) {
      // The snapshot marks a layer added or taken away between asterisks.
      if (line.find(" layer ") == std::string::npos) {
        EXPECT_EQ(line.find("**"), std::string::npos) << line;
      }
      hypersaline =
          hypersaline ||
          testing::Matches(testing::ContainsRegex(R"(2[45][0-9]{4}\.|\.2[45][0-9]E\+06)"))(line);
    }
    EXPECT_TRUE(hypersaline);
  }
}

}  // namespace
}  // namespace pelmaridon
