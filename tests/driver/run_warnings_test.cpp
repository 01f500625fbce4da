// Warnings of the computation and of the outputs: each is told once, with its place and its days,
// and counted at the end of the run.

#include <algorithm>
#include <array>
#include <cstdio>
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

/// The flows of a series file in m3 a day, as though taken for m3/s.
void flows_in_cubic_metres_a_day(const EditedCase& files, std::string_view file) {
  std::vector<std::string> lines = files.files().read_lines(file);
  std::string contents;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n >= 3) {
      std::array<char, 17> flow;
      std::snprintf(flow.data(), flow.size(), "%8.0f", std::stod(lines[n].substr(8, 8)) * 86400);
      lines[n] = lines[n].substr(0, 8) + flow.data();
    }
    contents += lines[n] + '\n';
  }
  files.files().write(file, contents);
}

TEST(RunWarnings, AValueTooWideForItsFieldIsToldWithItsFileColumnsAndDayAndCounted) {
  const EditedCase files(test_data_path("everything"));
  flows_in_cubic_metres_a_day(files, "branch_inflow_1.npt");
  files.set({"end_day", "181.0"});
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);

  // The first row of asterisks in the levels, and where they begin.
  const std::vector<std::string> levels = files.files().read_lines("wl.opt");
  const auto row = std::ranges::find_if(
      levels, [](const std::string& line) { return line.find("********") != std::string::npos; });
  ASSERT_NE(row, levels.end());
  EXPECT_TRUE(row->starts_with("   180.500,********,"));

  const std::vector<std::string> lines = files.files().read_lines("hm.wrn");
  EXPECT_THAT(lines, testing::Contains(testing::MatchesRegex(
                         R"(wl\.opt, columns 12-19: [0-9]{5,}\.[0-9]{3} \(F8\.3\) is too wide for )"
                         R"(its field, which reads as asterisks, first on day 180\.500)")));
  EXPECT_EQ(lines_beginning(lines, "wl.opt, columns 12-19"), 1);
  EXPECT_THAT(lines, testing::Contains(testing::MatchesRegex(
                         R"(Values too wide for their field in wl\.opt, columns 12-19: [0-9]+ )"
                         R"(times from day 180\.500 to day 181\.000)")));
  EXPECT_THAT(
      errors.str(),
      HasSubstr(" values too wide for their fields in all, each with its place, in hm.wrn"));
  EXPECT_THAT(out.str(), HasSubstr("Normal termination"));
}

}  // namespace
}  // namespace pelmaridon
