// The table of natural ranges is the one that the checks and the documents both follow.

#include "model/natural_ranges.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/paths.hpp"

namespace pelmaridon {
namespace {

std::string document(std::string_view path) {
  std::ifstream file(example_path(path));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The columns of a row of the document's table that the code gives: when a value is warned of,
/// and why, with the source.
std::string row_of(const natural::Bound& bound) {
  std::string bounds = natural::bounds_text(bound);
  for (std::size_t at = bounds.find("deg C"); at != std::string::npos; at = bounds.find("deg C")) {
    bounds.replace(at, 5, "°C");
  }
  return "| " + bounds + " | " + std::string(bound.source) + " |";
}

/// The rows of the tables of the document's section of natural ranges, headers left out.
std::vector<std::string> table_rows(const std::string& text) {
  const std::size_t begin = text.find("\n## Natural ranges\n");
  const std::size_t end = text.find("\n## ", begin + 1);
  std::istringstream section(text.substr(begin, end - begin));
  std::vector<std::string> rows;
  std::string line;
  bool header = true;
  while (std::getline(section, line)) {
    if (!line.starts_with('|')) {
      header = true;
      continue;
    }
    if (!header && !line.starts_with("|---")) rows.push_back(line);
    if (line.starts_with("|---")) header = false;
  }
  return rows;
}

TEST(NaturalRanges, TheDocumentOfTheInputsGivesEveryBoundAndItsSourceAndNoOther) {
  const std::string text = document("../docs/input/time-series.md");
  ASSERT_FALSE(text.empty());
  std::vector<const natural::Bound*> bounds(natural::all_bounds().begin(),
                                            natural::all_bounds().end());
  for (const natural::Bound& bound : natural::constituent_bounds()) bounds.push_back(&bound);
  // One row for each bound, so that a row left from an older bound cannot stand beside the new.
  const std::vector<std::string> rows = table_rows(text);
  EXPECT_EQ(rows.size(), bounds.size());
  std::vector<bool> matched(rows.size(), false);
  for (const natural::Bound* bound : bounds) {
    SCOPED_TRACE(bound->quantity);
    const std::string row = row_of(*bound);
    const auto holds = [&](const std::string& line) { return line.ends_with(row); };
    EXPECT_TRUE(std::ranges::any_of(rows, holds));
    for (std::size_t n = 0; n < rows.size(); ++n) {
      if (holds(rows[n])) matched[n] = true;
    }
  }
  for (std::size_t n = 0; n < rows.size(); ++n) {
    EXPECT_TRUE(matched[n]) << "a row of no bound: " << rows[n];
  }
}

TEST(NaturalRanges, TheDocumentNamesTheColumnOfEachWeatherBound) {
  const std::string text = document("../docs/input/time-series.md");
  for (const auto [value, bound] : natural::weather_columns(/*radiation_read=*/true)) {
    SCOPED_TRACE(bound->quantity);
    const int first = 1 + 8 * value;
    const std::string where =
        "meteorology, columns " + std::to_string(first) + '-' + std::to_string(first + 7);
    const std::size_t at = text.find(where);
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_THAT(line, testing::HasSubstr(row_of(*bound)));
  }
}

TEST(NaturalRanges, EachConstituentIsHeldToTheBoundOfItsFamily) {
  GridDimensions dimensions;
  dimensions.generic_constituent_count = 2;
  dimensions.algal_group_count = 1;
  dimensions.cbod_group_count = 1;
  const ConstituentLayout layout = lay_out_constituents(dimensions);
  struct Case {
    int constituent;
    double high;
  };
  const std::vector<Case> cases{
      {ConstituentLayout::dissolved_solids_index, 1000000},
      {layout.generic_index(2), natural::none},
      {layout.phosphate_index, 5000},
      {layout.ldom_p_index, 5000},
      {layout.cbod_phosphorus_index(1), 5000},
      {layout.ammonium_index, 20000},
      {layout.nitrate_index, 20000},
      {layout.rpom_n_index, 20000},
      {layout.dissolved_silica_index, 5000},
      {layout.cbod_index(1), 300000},
      {layout.algal_index(1), 5000},
      {layout.dissolved_oxygen_index, 29.25},
      {layout.alkalinity_index, 500000},
  };
  for (const Case& c : cases) {
    const ValueRange range = natural::concentration_range(layout, c.constituent, "X", 3, 5);
    EXPECT_EQ(range.high, c.high) << c.constituent;
    EXPECT_EQ(range.low, 0.0);
    EXPECT_EQ(range.first, 3);
    EXPECT_EQ(range.last, 5);
    EXPECT_EQ(range.quantity, "the concentration of X");
  }
  // Twice the saturation of water at 0 deg C, to the figures that the warning prints.
  EXPECT_NEAR(natural::most_oxygen(), 2 * 14.6259, 0.005);
}

// The freezing point of sea water is -1.9 deg C (UNESCO 1983 gives -1.922 at 35 g/kg); the two
// formulas meet at 35 g/kg with a jump of 0.07 deg C.
TEST(NaturalRanges, WaterFreezesLowerTheSalterItIs) {
  EXPECT_EQ(natural::freezing_point(0), 0.0);
  EXPECT_NEAR(natural::freezing_point(34.999), -1.907, 0.001);
  EXPECT_NEAR(natural::freezing_point(35), -1.97992, 1e-12);
  EXPECT_LT(natural::freezing_point(250), natural::freezing_point(100));
  EXPECT_EQ(natural::coldest_liquid_water(0), -natural::supercooling_margin);
}

}  // namespace
}  // namespace pelmaridon
