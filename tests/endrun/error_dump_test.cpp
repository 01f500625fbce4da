/*
 * Writes the error dump of a small model with two pools, reads it back as named lists of numbers,
 * and checks that each segment's value comes from the surface layer of its own waterbody. It also
 * checks that a surface layer far outside the grid still leaves a complete dump.
 */
#include "endrun/error_dump.hpp"

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/scratch_directory.hpp"
#include "fixtures/two_pools.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;

// The names are kept in file order beside the map, since the map sorts its keys and could not show
// the sequence.
struct Dump {
  std::vector<std::string> names;
  std::map<std::string, std::vector<double>> values;
};

// Splits the file at white space. An item that begins with a letter opens a new list and the
// numbers after it go there, so the dump has to begin with a name.
Dump dump_of(const Model& model) {
  const ScratchDirectory files;
  write_error_dump(model, {}, files.directory());
  std::istringstream items(files.read("HMErrordump.opt"));
  Dump dump;
  for (std::string item; items >> item;) {
    if (std::isalpha(item.front()) != 0) {
      dump.names.push_back(item);
    } else {
      dump.values[dump.names.back()].push_back(std::stod(item));
    }
  }
  return dump;
}

TEST(ErrorDump, TakesEverySegmentAtItsOwnSurfaceLayer) {
  Model model = two_pools::make();
  // Gives the second pool another surface layer than the first, so that a dump using one layer
  // throughout would read segment 8 wrongly.
  model.waterbodies(2).waterbody_surface_layer = 5;
  Dump dump = dump_of(model);

  EXPECT_THAT(dump.names,
              ElementsAre("JDAY", "SZ", "Z", "H2KT", "H1KT", "BHR1", "BHR2", "WSE", "Q", "QC",
                          "QERR", "T1", "T2", "SUKT", "UKT", "QIN", "QTR", "QWD"));
  ASSERT_EQ(dump.values["T2"].size(), 10U);
  EXPECT_EQ(dump.values["T2"][3 - 1], two_pools::temperature(2, 3));
  EXPECT_EQ(dump.values["T2"][8 - 1], two_pools::temperature(5, 8));
}

TEST(ErrorDump, SurvivesTheSurfaceLayerOfADamagedRestartFile) {
  Model model = two_pools::make();
  model.waterbodies(1).waterbody_surface_layer = 1'000'000'000;
  EXPECT_EQ(dump_of(model).values["T2"].size(), 10U);
}

}  // namespace
}  // namespace pelmaridon
