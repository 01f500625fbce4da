/*
 * Checks what the reader of the control file refuses, what it warns of and what it passes over.
 * Files are built from default values with a few fields changed, so that each case differs from a
 * good file in what it is about. Errors come back as text through error_of, with "no error" for a
 * file that is accepted; warnings are read from the model.
 */
#include "withdrawal/selective/selective_file.hpp"

#include <gmock/gmock.h>

#include "dam.hpp"
#include "fixtures/error_message.hpp"

namespace pelmaridon {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Of a model with two outlets in each branch, one withdrawal in a branch and one in none.
std::string error_of(const SelectiveFile& file) {
  // Of the two withdrawals only the first is placed, which leaves the second without a branch.
  Dam dam(2);
  dam.place_withdrawal(1, 3, 5, 1);
  for (const int JB : {1, 1, 2, 2}) two_pools::add_outlet(dam.model, JB, 5, 1);
  // The step is included, so "no error" means that the controls also ran and not just that the
  // file was read.
  return error_message([&] {
    dam.start(file);
    dam.step();
  });
}

// Each bad file is tried twice: as it stands, where it has to be refused, and with both controls
// switched off, where the same values must do no harm.
TEST(SelectiveFile, RefusesWhatAControlWouldUseAndReadsPastTheRest) {
  struct Case {
    SelectiveFile file;
    // Where the message points. Fields are eight columns wide, so columns 17-24 are the third
    // field of a line and 25-32 the fourth.
    const char* place;
    const char* reason;
  };
  // Two good outlets, so that a group with a wrong branch is not refused for its outlets instead.
  const std::vector<GroupLines::Outlet> both{{1}, {2}};
  // A monitor location above 0 is a segment and one below 0 a position in the list of withdrawal
  // outputs, which is why 5 and -1 fail for different reasons. A depth below 0 gives a layer by
  // its number, so -13 asks for layer 13.
  const Case cases[] = {
      {{.towers = {{.branch = 3, .ports = {5}}}}, "line 10, columns 17-24", "no such branch"},
      {{.towers = {{.outlet = 3, .ports = {5}}}}, "line 10, columns 25-32", "no such outlet"},
      {{.towers = {{.type = "WD", .outlet = 2, .ports = {5}}}},
       "tower_outlet",
       "such a withdrawal"},
      {{.towers = {{.ports = std::vector(11, 5.0)}}}, "columns 65-72", "at most 10 ports"},
      {{.towers = {{.ports = {5}, .monitor_location = 5}}}, "line 13", "lies in no branch"},
      {{.towers = {{.ports = {5}, .monitor_location = -1}}}, "line 13", "no such position"},
      {{.towers = {{.ports = {5}, .monitor_location = 2, .monitor_depth = -13}}},
       "tower_monitor_depth",
       "no such layer"},
      {{.towers = {{.ports = {5}, .dynamic = true}}}, "dynselective1.npt", "does not exist"},
      {{.groups = {{.branch = 0, .outlets = both}}}, "line 19, columns 17-24", "no such branch"},
      {{.groups = {{.outlets = {{1}, {0}}}}}, "line 22, columns 17-24", "no such outlet"},
      {{.groups = {{.outlets = {{1}}}}},
       "line 19",
       "ERROR-- Less than two outlets specified for blending group 1\n"},
      {{.groups = {{.outlets = both}, {.outlets = std::vector<GroupLines::Outlet>(11)}}},
       "line 20",
       "ERROR-- More than ten outlets specified for blending group 2\n"},
  };
  // A copy, since the switches are changed below.
  for (Case c : cases) {
    EXPECT_THAT(error_of(c.file), AllOf(HasSubstr(c.place), HasSubstr(c.reason)));
    c.file.towers_on = c.file.blending_on = false;
    EXPECT_EQ(error_of(c.file), "no error") << c.reason;
  }

  // Values that no control would use: the branch of a WD tower, a monitor depth without a
  // location, an outlet of an unknown type, a tower without ports, and a group of an unknown type.
  EXPECT_EQ(error_of({.towers = {{.type = "WD", .branch = -9, .ports = {5}, .monitor_depth = -99},
                                 {.type = "other", .outlet = 9, .ports = {5}},
                                 {.outlet = 9, .monitor_location = 99}},
                      .groups = {{.type = "other", .branch = 9, .outlets = {{8}, {9}}}}}),
            "no error");
}

// The reader gathers the conflicts and throws them as one message, so a user can mend the file in
// one go. A period ends just before its end day: further down, groups of days 100 to 200 and 200
// to 300 share their outlets without conflict.
TEST(SelectiveFile, ReportsEveryConflictAtOnce) {
  // From day 250 it overlaps the second group, which has outlet 2 until day 300.
  const TowerLines tower{.outlet = 2, .start = 250, .ports = {5}};
  // The whole text is compared, order included. Outlet 1 stands twice in the first group, and each
  // of the two clashes with the second group, hence two equal messages. The two towers likewise
  // each clash with the group, and then the second with the first.
  EXPECT_EQ(error_of({.towers = {tower, tower},
                      .groups = {{.start = 100, .end = 200, .outlets = {{1}, {1, -2}}},
                                 {.start = 150, .end = 300, .outlets = {{2}, {1}}}}}),
            R"(ERROR-- Duplicate split outlet numbers in group 1
  in hm_selective.npt, line 29, card "group outlets"
ERROR-- Split outlet number 1 used in more than one group at a time.
  in hm_selective.npt, line 30, card "group outlets"
ERROR-- Split outlet number 1 used in more than one group at a time.
  in hm_selective.npt, line 30, card "group outlets"
ERROR-- Priority input for outlet 1 in group 1 is less than -1.
  in hm_selective.npt, line 41, card "priorities"
ERROR-- Outlet number 2 used in tower and blending group at same time.
  in hm_selective.npt, line 10, card "towers"
ERROR-- Outlet number 2 used in tower and blending group at same time.
  in hm_selective.npt, line 11, card "towers"
ERROR-- Tower outlet number 2 used more than once for overlapping dates.
  in hm_selective.npt, line 11, card "towers")");

  // Other days, another branch or another kind of outlet are no conflict.
  EXPECT_EQ(error_of({.towers = {{.type = "WD", .ports = {5}}, {.start = 300, .ports = {5}}},
                      .groups = {{.start = 100, .end = 200, .outlets = {{1}, {2}}},
                                 {.start = 200, .end = 300, .outlets = {{1}, {2}}},
                                 {.branch = 2, .outlets = {{1}, {2}}}}}),
            "no error");
}

// These settings are odd but not refused: start goes through and leaves warnings.
TEST(SelectiveFile, WarnsOfOutletsThatCanNeverBeUsed) {
  Dam dam;
  for (int n = 0; n < 3; ++n) dam.add_outlet(1, 1);
  // Outlet 3 needs a head of at least 5 and at most 3. Outlet 2 floats 1 m deep, which gives a
  // head of 1 where 2 is needed. Outlet 1 has a minimum without a maximum and is not warned of,
  // since a missing maximum is no limit.
  dam.start({.groups = {{.outlets = {{.number = 3, .minimum_head = 5, .maximum_head = 3},
                                     {.number = 2, .float_depth = 1, .minimum_head = 2},
                                     {.number = 1, .minimum_head = 5}}}}});
  EXPECT_THAT(
      dam.model.warnings.pending(),
      ElementsAre("WARNING-- Minimum and maximum head constraints for outlet 3 in group 1 are such "
                  "that the outlet cannot ever be used.",
                  "WARNING-- Depth of floating outlet 2 in group 1 is shallower than the minimum "
                  "head constraint.  To honor the head constraint, no flow is possible for that "
                  "outlet."));
}

TEST(SelectiveFile, BoundsTheToleranceAndReadsCriteriaOverSeveralLines) {
  // Eleven waterbodies make a criterion too long for one line.
  Model model = make_model({.waterbody_count = 11});
  const ScratchDirectory files;
  std::vector<double> warm(11, 20.0);
  // The last value differs from the other ten, so it can only come from the right place on the
  // continuation line.
  warm.back() = 21;
  // Below 0.005 and above 0.1 the tolerance is moved to the bound; 0.02 is kept.
  for (const auto& [given, used] : {std::pair{0.0, 0.005}, {0.02, 0.02}, {0.5, 0.1}}) {
    const SelectiveFile file{.tolerance = given, .criteria = {warm, std::vector(11, 8.0)}};
    files.write("hm_selective.npt", file.text());
    const SelectiveControls read = read_selective_file(model, files.directory(), model.warnings);
    EXPECT_EQ(read.blending_tolerance, used);
    // The file has a row for each criterion, the result a list for each waterbody: waterbody 11
    // gets the last value of both rows, 21 and 8.
    const VolumeCriteria& last = read.volume_criterion_temperature(11);
    EXPECT_THAT(std::vector(last.begin(), last.end()), ElementsAre(21, 8));
  }
}

}  // namespace
}  // namespace pelmaridon
