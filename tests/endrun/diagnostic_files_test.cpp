#include "endrun/diagnostic_files.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;

/// Warns once, as a run that goes on from rso.opt on `day` would.
void warn_going_on(const ScratchDirectory& files, double day, const std::string& warning) {
  DiagnosticFiles diagnostics(files.directory());
  diagnostics.go_on_from("rso.opt");
  diagnostics.go_on_at(day);
  InputWarnings warnings;
  warnings.add({}, warning);
  diagnostics.write_warnings(warnings);
  diagnostics.close_warnings();
}

/// A run that goes on from a day that is no whole thousandth, as that of a stop by a signal, and
/// then again from the same file, leaves one heading of that day: the second takes the place of
/// the first. Going on from an earlier day takes the place of both; from a later one keeps them.
TEST(DiagnosticFiles, GoingOnAgainFromTheSameDayTakesThePlaceOfTheRunBefore) {
  const ScratchDirectory files;
  files.write("hm.wrn", "the first run's\n");
  const std::string first =
      "The run goes on from rso.opt, day 209.719; the lines above are "
      "those of the runs before it\n";
  for (const double day : {209.7186, 209.7194}) {
    SCOPED_TRACE(day);
    warn_going_on(files, day, "again");
    EXPECT_EQ(files.read("hm.wrn"), "the first run's\n" + first + "again\n");
  }

  warn_going_on(files, 250.25, "later");
  EXPECT_THAT(files.read("hm.wrn"),
              HasSubstr(first + "again\nThe run goes on from rso.opt, day "
                                "250.250; the lines above are those of the runs "
                                "before it\nlater\n"));
  warn_going_on(files, 183.0, "earlier");
  EXPECT_EQ(files.read("hm.wrn"),
            "the first run's\nThe run goes on from rso.opt, day 183.000; the "
            "lines above are those of the runs before it\nearlier\n");
}

}  // namespace
}  // namespace pelmaridon
