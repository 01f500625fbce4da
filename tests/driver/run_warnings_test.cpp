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
  // An inflow that turns into a withdrawal drains the head of the river until it runs dry; the
  // segment is low in 260 steps before the surface fails, the last of them shortened by the
  // friction of the thinning surface cell.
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

// A salt lake of 150 kg/m3 is more than the fields of some outputs hold in g/m3.
TEST(RunWarnings, AValueTooWideForItsFieldIsToldWithItsFileColumnsAndDayAndCounted) {
  const EditedCase files(test_data_path("everything"));
  files.set({.field = "initial_constituent_concentration", .text = "150000.0"});
  files.set({"end_day", "183.0"});
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);

  const std::vector<std::string> weights = files.files().read_lines("weight_1.opt");
  const auto row = std::ranges::find_if(
      weights, [](const std::string& line) { return line.find("*********") != std::string::npos; });
  ASSERT_NE(row, weights.end());

  const std::vector<std::string> lines = files.files().read_lines("hm.wrn");
  EXPECT_THAT(lines, testing::Contains("weight_1.opt, columns 12-20: 150000.000 (F9.3) is too wide "
                                       "for its field, which reads as asterisks, first on day "
                                       "180.001"));
  EXPECT_EQ(lines_beginning(lines, "weight_1.opt, columns 12-20"), 1);
  EXPECT_THAT(lines,
              testing::Contains(testing::MatchesRegex(
                  R"(Values too wide for their field in weight_1\.opt, columns 12-20: [0-9]+ )"
                  R"(times from day 180\.001 to day 18[0-3]\.[0-9]{3})")));
  EXPECT_THAT(
      errors.str(),
      HasSubstr(" values too wide for their fields in all, each with its place, in hm.wrn"));
  EXPECT_THAT(out.str(), HasSubstr("Normal termination"));
}

}  // namespace
}  // namespace pelmaridon
