/*
 * Runs a stratified still basin with the habitat and environmental-performance analyses on, and
 * checks when they report, what they give, and that a broken input costs no earlier results. The
 * fixture writes both input files on construction; run() then builds a simulation over the same
 * directory, steps it and closes its outputs, after which the tests read the files.
 */
#include <gmock/gmock.h>

#include "driver/simulation.hpp"
#include "fixtures/analysis_inputs.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"

namespace pelmaridon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A still basin in which one layer of 20 deg C lies on three of 10 deg C.
class StillBasinAnalyses : public ::testing::Test {
 protected:
  StillBasinAnalyses() {
    scenario.stratify(1, {20, 10});
    scenario.time_step(86.4);  // a thousandth of a day
    scenario.model.options.habitat_on = scenario.model.options.envrprf_on = true;
    files.write("hm_habitat.npt", HabitatInput{}.text());
    files.write("hm_envirprf.npt", performance.text(scenario.model));
  }

  void run(int steps) {
    Simulation simulation(scenario.finish(), scenario.directory());
    for (int step = 0; step < steps; ++step) simulation.step();
    simulation.write_final_reports();
    simulation.close_outputs();
  }

  std::vector<std::string> habitat_rows() const {
    const std::vector<std::string> lines = files.read_lines("habitat.opt");
    return {lines.begin() + 6, lines.end()};
  }

  // Stays ahead of the next member, which refers to this scenario's directory.
  Scenario scenario{Basin{.segments = 4, .layers = 4}};
  const ScratchDirectory& files = scenario.files();
  PerformanceInput performance{.window = "       2",
                               .physical = "     OFF                      ON    10.0    15.0"};
};

TEST_F(StillBasinAnalyses, ReportItsVolumesInTheFirstStepAndOnTheTimeSeriesDays) {
  OutputSchedule& time_series = scenario.model.outputs.time_series;
  time_series.on = true;
  time_series.dates.push_back(1.0095);
  time_series.frequencies.push_back(0.01);
  // The 25 steps end on day 1.025. Besides the first step, rows come from those that pass days
  // 1.0095 and 1.0195, at 1.010 and 1.020.
  run(25);

  EXPECT_THAT(habitat_rows(),
              ElementsAre("     1.001,   75.00,  0.6000E+06,", "     1.010,   75.00,  0.6000E+06,",
                          "     1.020,   75.00,  0.6000E+06,"));
  // The last value is the mean temperature, (20 + 3 * 10) / 4 = 12.5.
  EXPECT_THAT(files.read_lines("envrprf_t.dat"),
              ElementsAre(::testing::_, " 15.00     0.2500E+00", "  5.00     0.7500E+00", "",
                          " 0   0.1000E+01", "", " 0   0.1250E+02"));
}

TEST_F(StillBasinAnalyses, RunInEveryStepWithoutTimeSeries) {
  run(7);
  EXPECT_EQ(habitat_rows().size(), 7U);
}

TEST_F(StillBasinAnalyses, AFaultInEitherInputLeavesEarlierResults) {
  run(3);
  const std::string results = files.read("habitat.opt");
  for (const std::string name : {"hm_habitat.npt", "hm_envirprf.npt"}) {
    const std::string whole = files.read(name);
    // Cuts off the last line but keeps the line break before it; the search starts ahead of the
    // final one.
    files.write(name, whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1));
    EXPECT_THAT(error_message([&] { run(1); }), HasSubstr(name));
    EXPECT_EQ(files.read("habitat.opt"), results);
    files.write(name, whole);
  }
}

}  // namespace
}  // namespace pelmaridon
