// The run directories of tests/data, read from their files, against theory.

#include <gmock/gmock.h>

#include "driver/run_model.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/whole_run.hpp"
#include "model/constants.hpp"
#include "setup/read_model_setup.hpp"
#include "support/powers.hpp"

namespace pelmaridon {
namespace {

struct CaseRun {
  explicit CaseRun(const std::string& name)
      : files(test_data_path(name)), run(read_model_setup(files.directory()), files.directory()) {}

  void finish() {
    while (!model.time.end_of_run) run.step();
  }

  const EditedCase files;
  Simulation run;
  const Model& model = run.model();
};

TEST(PreparedCases, EndNormallyAndWithoutAWarning) {
  const std::pair<const char*, const char*> end_days[] = {
      {"still", "1.5"},     {"seiche", "1.01"},      {"channel", "1.1"},          {"tracer", "1.5"},
      {"cascade", "150.2"}, {"everything", "180.2"}, {"reservoir-quality", "1.5"}};
  for (const auto& [name, end_day] : end_days) {
    SCOPED_TRACE(name);
    const EditedCase copy(test_data_path(name), {{"end_day", end_day}});
    RunObserver nobody;
    EXPECT_THAT(run_model(copy.directory(), nobody).stop_message,
                testing::StartsWith("Normal termination"));
    EXPECT_FALSE(copy.files().contains("hm.wrn"));
  }
}

// The lowest cell of the lake is 0.1 m wide and 1 m high, and the daily gales drive a return flow
// along it. Its explicit friction, at f P |U| / A of some 0.5 /s for each m/s, turned that flow and
// made it grow from step to step within two days at steps of 300 s, until the step's check took
// it into account.
TEST(PreparedCases, TheLakeWithANarrowBedRunsItsYearAtStepsOfUpTo300s) {
  const EditedCase copy(test_data_path("narrow-bed"));
  Simulation run(read_model_setup(copy.directory()), copy.directory());
  const Model& model = run.model();
  ASSERT_EQ(model.step_schedule.periods(1).max_time_step, 300);
  double fastest_on_bed = 0;  // [m/s]
  while (!model.time.end_of_run) {
    run.step();
    for (const int I : model.branches(1).active_segments()) {
      const int K = model.grid.right_face_bottom_layer(I);
      fastest_on_bed = std::max(fastest_on_bed, std::abs(model.hydro.U(K, I)));
    }
  }
  EXPECT_NEAR(model.time.JDAY, 366, 0.01);
  EXPECT_LT(fastest_on_bed, 0.5);
  EXPECT_LT(model.time.DLTAV, 300) << "the friction shortens some steps";
  EXPECT_TRUE(model.warnings.pending().empty());
}

TEST(PreparedCases, TheStratifiedBasinStaysStill) {
  CaseRun still("still");
  still.finish();
  EXPECT_LT(largest_departure(still.model, still.model.hydro.U, 0), 1e-10);
}

// 40 km by 10 m: Merian's period is 8077 s, and its 2000 implicit steps leave exp(-pi^2 / 1000) of
// the height. A wave of 0.1 m also feeds its overtones, so the height is that of all modes
// together.
TEST(PreparedCases, TheSeicheKeepsItsPeriodAndLosesAHundredthInEach) {
  CaseRun seiche("seiche");
  const Model& model = seiche.model;
  const auto tilt = [&] { return model.surface.ELWS(2) - model.surface.ELWS(41); };
  const auto energy = [&] {
    double sum = volume_integral(model, [&](int K, int I) { return square(model.hydro.U(K, I)); });
    for (const int I : model.branches(1).all_segments()) {
      const double area = model.geometry.surface_layer_width(I) * model.grid.segment_length(I);
      sum += 9.81 * square(model.surface.ELWS(I) - 10) * area;
    }
    return sum;
  };

  std::vector<double> times;  // at which the tilt rises through 0 [s]
  std::vector<double> energies;
  while (times.size() < 3) {
    const double before = tilt();
    seiche.run.step();
    if (before >= 0 || tilt() < 0) continue;
    times.push_back(model.time.elapsed_seconds - model.time.DLT * tilt() / (tilt() - before));
    energies.push_back(energy());
  }
  EXPECT_NEAR((times[2] - times[0]) / 2, 8077, 0.001 * 8077);
  EXPECT_NEAR(std::pow(energies[2] / energies[0], 0.25), std::exp(-pi * pi / 1000), 0.002);
}

// Manning's law gives 2.256 m for the whole section. Friction that is resolved by layers is less.
TEST(PreparedCases, TheChannelSettlesALittleUnderManningsDepth) {
  CaseRun channel("channel");
  channel.finish();
  const Model& model = channel.model;
  const int I = 8;  // beyond the reach of the backwater
  const double bed = model.grid.layer_top_elevation(model.grid.segment_bottom_layer(I) + 1, I);
  EXPECT_NEAR(model.surface.ELWS(I) - bed, 2.19, 0.01);
}

TEST(PreparedCases, TheTracersTravelSpreadDecayAndAge) {
  constexpr double u = 0.1;  // [m/s]
  constexpr double D = 1;    // [m2/s]
  CaseRun channel("tracer");
  const Model& model = channel.model;
  const auto x = [](int I) { return 200 * (I - 1.5); };
  const auto section_mean = [&](int group, int I) {
    const int tracer = model.layout.generic_index(group);
    const auto in_section = [&](int, int segment) { return segment == I ? 1.0 : 0.0; };
    const auto held = [&](int K, int segment) {
      return in_section(K, segment) * model.constituents.constituent_concentration(K, I, tracer);
    };
    return volume_integral(model, held) / volume_integral(model, in_section);
  };

  // The pulse begins at 4 km with a standard deviation of 600 m. That is only three segments, so
  // the scheme wears down its peak, which spreads it a little further.
  run_until(channel.run, 2);
  const auto moment = [&](int order) {
    double sum = 0;
    for (const int I : model.branches(1).all_segments()) {
      sum += section_mean(1, I) * std::pow(x(I), order);
    }
    return sum;
  };
  const double centre = moment(1) / moment(0);
  const double deviation = std::sqrt(600 * 600 + 2 * D * seconds_per_day);
  EXPECT_NEAR(centre, 4000 + u * seconds_per_day, u * 300);
  EXPECT_NEAR(std::sqrt(moment(2) / moment(0) - centre * centre), deviation, 0.03 * deviation);

  // In the steady state, 100 g/m3 that enter fall off as exp(-m x).
  channel.finish();
  const double m = (std::sqrt(u * u + 4 * D * 0.5 / seconds_per_day) - u) / (2 * D);
  for (const int I : {26, 51, 76}) {
    EXPECT_NEAR(section_mean(2, I), 100 * u / (u + D * m) * std::exp(-m * x(I)), 0.2) << I;
    EXPECT_NEAR(section_mean(3, I), (x(I) + D / u) / u / seconds_per_day, 0.005) << I;
  }
}

}  // namespace
}  // namespace pelmaridon
