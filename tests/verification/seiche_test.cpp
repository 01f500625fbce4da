// The first mode of a closed, frictionless basin: 10 km long and 10 m deep.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

struct Crest {
  double time;    ///< [s]
  double height;  ///< [m]
};

/// The crests at the upstream wall, each from a parabola through three steps.
std::vector<Crest> crests_of_seiche(double step, int count) {
  constexpr double depth = 10;
  Scenario s(Basin{.segments = 20, .length = 500, .layers = 11, .level = depth});
  s.levels([](int I) { return depth + 0.001 * std::cos(pi * (I - 1.5) / 20); });
  s.time_step(step);
  Simulation run(s.finish(), s.directory());

  std::vector<Crest> crests;
  double before = 0;
  double middle = 0;
  for (int n = 1; std::ssize(crests) < count; ++n) {
    run.step();
    const double after = run.model().surface.ELWS(2) - depth;
    if (n > 2 && middle > before && middle >= after) {
      const double shift = 0.5 * (before - after) / (before - 2 * middle + after);
      crests.push_back({(n - 1 + shift) * step, middle - 0.25 * (before - after) * shift});
    }
    before = middle;
    middle = after;
  }
  return crests;
}

// Merian's period is 2 L / sqrt(g h) = 2019 s; twenty segments make it 0.1 % longer.
TEST(Seiche, HasThePeriodOfTheBasin) {
  const std::vector<Crest> crests = crests_of_seiche(10, 5);
  EXPECT_NEAR((crests[4].time - crests[0].time) / 4, 2022, 0.002 * 2022);
}

// An implicit surface damps a wave by exp(-2 pi^2 step / period) in each period.
TEST(Seiche, IsDampedInProportionToTheStep) {
  for (const auto& [step, kept] : {std::pair{10.0, 0.907}, {5.0, 0.952}}) {
    const std::vector<Crest> crests = crests_of_seiche(step, 5);
    EXPECT_NEAR(std::pow(crests[4].height / crests[0].height, 0.25), kept, 0.001) << step << " s";
  }
}

}  // namespace
}  // namespace pelmaridon
