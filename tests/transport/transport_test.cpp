/*
 * Tests the transport of heat and constituents against exact solutions, balances and symmetries. A
 * test sets scheme, flow and mixing on a flume, fills it and calls step(); fill() gives
 * temperature and tracer the same start, so that the two can be compared afterwards. Line reduces
 * a flume to one row or column for profiles with a known answer, and rugged_basin supplies an
 * uneven closed basin for the balances. The default step is 100 s, which many expected numbers
 * build in.
 */
#include "transport/transport.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <gtest/gtest.h>

#include "fixtures/error_message.hpp"
#include "support/powers.hpp"
#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

using enum TransportScheme;
constexpr int KT = Flume::KT;

double gaussian(double distance, double deviation) {
  return std::exp(-0.5 * square(distance / deviation));
}

/// Heat and constituents go through loops of their own, which must agree.
void expect_tracer_like_heat(const Flume& flume) {
  flume.each_cell([&](int K, int I) {
    // A failed ASSERT leaves just the lambda, so the remaining cells are still checked.
    ASSERT_NEAR(flume.concentration(K, I), flume.temperature(K, I), 1e-11) << K << ' ' << I;
  });
}

struct Moments {
  double mean = 0;
  double variance = 0;
};

/// Of a `position`, weighted by the heat in the cells.
Moments moments(const Flume& flume, const Flume::Field& position) {
  // An average over the heat, so the heat content must not be zero.
  const auto average = [&](const Flume::Field& value) {
    return flume.content([&](int K, int I) { return value(K, I) * flume.temperature(K, I); }) /
           flume.heat_content();
  };
  const double mean = average(position);
  return {mean, average([&](int K, int I) { return square(position(K, I) - mean); })};
}

/// A row or a column of equal cells, numbered from 2, through which the water moves evenly.
struct Line {
  Line(bool upright, int cells, TransportScheme scheme, double courant)
      : vertical(upright), flume(upright ? 1 : cells, upright ? cells : 1) {
    flume.waterbody().transport_scheme = scheme;
    PerCell& velocity = vertical ? flume.model.hydro.W : flume.model.hydro.U;
    // The water moves `courant` cells in a step; a cell is 1 m high or 100 m long.
    velocity.fill(courant * (vertical ? 1 : 100) / flume.model.time.DLT);
  }

  void fill(const std::function<double(int)>& value) {
    flume.fill([&](int K, int I) { return value(vertical ? K : I); });
  }
  double operator()(int n) const {
    return vertical ? flume.temperature(n, 2) : flume.temperature(KT, n);
  }
  Moments spread() const {
    return moments(flume, [&](int K, int I) { return vertical ? K : I; });
  }

  bool vertical;
  Flume flume;
};

TEST(Transport, AGaussianMovesWithTheFlowAndKeepsThePeakOfItsScheme) {
  // Upwind adds c (1 - c) = 0.25 cells^2 of variance in a step. After 100 steps the variance has
  // grown from 25 to 50, and the peak is near sqrt(25 / 50) = 0.707.
  const std::pair<TransportScheme, double> peaks[] = {
      {upwind, 0.7067}, {third_order, 0.9896}, {ultimate, 0.9747}};
  for (const auto& [scheme, peak] : peaks) {
    for (const bool vertical : {false, true}) {
      for (const int direction : {1, -1}) {
        SCOPED_TRACE(testing::Message() << peak << ' ' << vertical << ' ' << direction);
        // 100 steps at a Courant number of 0.5 carry the peak 50 cells, from 55 to 105 or back,
        // and it stays more than 50 cells from either end.
        const int start = 80 - 25 * direction;
        const int end = start + 50 * direction;
        Line line(vertical, 157, scheme, 0.5 * direction);
        line.fill([&](int n) { return gaussian(n - start, 5); });
        const double heat = line.flume.heat_content();
        line.flume.step(100);

        EXPECT_NEAR(line(end), peak, 0.5e-4);
        EXPECT_NEAR(line.spread().mean, end, 0.01);
        EXPECT_NEAR(line.flume.heat_content() / heat, 1, 1e-13);
        expect_tracer_like_heat(line.flume);
      }
    }
  }
}

TEST(Transport, TheErrorFallsWithTheOrderOfTheScheme) {
  const auto error = [](TransportScheme scheme, int fineness) {
    // The deviation, the path and the length of the grid scale with `fineness`: 4 * fineness steps
    // of a quarter cell move the peak by one deviation. As the Courant number is fixed, the time
    // step is refined together with the cells.
    Line line(false, 18 * fineness, scheme, 0.25);
    line.fill([&](int n) { return gaussian(n - 8 * fineness, fineness); });
    line.flume.step(4 * fineness);
    double largest = 0;
    for (const int n : line.flume.at().segments()) {
      largest = std::max(largest, std::abs(line(n) - gaussian(n - 9 * fineness, fineness)));
    }
    return largest;
  };
  // Doubling the fineness divides an error of order p by 2^p, so the logarithm of the ratio is p.
  EXPECT_NEAR(std::log2(error(upwind, 16) / error(upwind, 32)), 1, 0.05);
  EXPECT_NEAR(std::log2(error(third_order, 16) / error(third_order, 32)), 3, 0.05);
}

TEST(Transport, DispersionAddsTwiceItsCoefficientToTheVarianceEachSecond) {
  struct Case {
    TransportScheme scheme;
    double courant;
    double numerical_spread;  // the variance that the scheme itself adds in a step [cells^2]
  };
  const Case cases[] = {{upwind, 0, 0},
                        {upwind, 0.2, 0.2 * 0.8},
                        {ultimate, 0, 0},
                        {third_order, 0.2, 0},
                        {third_order, -0.2, 0}};
  for (const auto& [scheme, courant, numerical_spread] : cases) {
    Line line(false, 157, scheme, courant);
    line.flume.model.turbulence.horizontal_dispersion.fill(10);  // 0.1 cells^2 in a step
    line.fill([](int n) { return gaussian(n - 80, 4); });
    line.flume.step(50);
    // Dispersion adds 2 * 0.1 cells^2 in a step, which makes 16 + 50 * 0.2 = 26; with upwind's own
    // 0.16 it is 34.
    EXPECT_NEAR(line.spread().variance, 16 + 50 * (0.2 + numerical_spread), 1e-4) << courant;
    expect_tracer_like_heat(line.flume);
  }
}

TEST(Transport, TheLimiterMakesNoNewExtremesAtAFrontAboveOrBelowZero) {
  const auto extremes = [](TransportScheme scheme, bool vertical, double courant, double base) {
    Line line(vertical, 157, scheme, courant);
    line.fill([&](int n) { return base + (Range{70, 90}.contains(n) ? 1 : 0); });
    line.flume.step(25);
    expect_tracer_like_heat(line.flume);
    std::vector<double> values;
    // The front travels at most 25 * 0.7 = 17.5 cells, so it stays inside this range.
    for (const int n : Range{40, 120}) values.push_back(line(n) - base);  // clear of the ends
    return std::ranges::minmax(values);
  };
  for (const bool vertical : {false, true}) {
    for (const double courant : {0.3, -0.7}) {
      // The unlimited scheme must overshoot here, or the bounds below would prove nothing about
      // the limiter.
      EXPECT_GT(extremes(third_order, vertical, courant, 0).max, 1.03);
      // -0.5 puts the front across zero and -2 wholly below it, so the limiter must not depend on
      // the sign of the values.
      for (const double base : {10.0, 0.0, -0.5, -2.0}) {
        const auto [lowest, highest] = extremes(ultimate, vertical, courant, base);
        EXPECT_NEAR(lowest, 0, 1e-12) << base << ' ' << courant;
        EXPECT_NEAR(highest, 1, 1e-4) << base << ' ' << courant;
        EXPECT_LE(highest, 1 + 1e-12) << base << ' ' << courant;
      }
    }
  }
}

TEST(Transport, ACosineInAColumnDecaysAtTheRateOfTheHeatEquation) {
  constexpr int layers = 40;
  constexpr double depth = 10;
  constexpr double diffusivity = 1e-4;
  Flume flume(1, layers, 100, depth / layers);
  flume.model.turbulence.transport_vertical_diffusivity.fill(diffusivity);
  // The centre of layer K lies K - 1.5 layers below the surface. This cosine has no slope at
  // either end, so it fits closed boundaries and keeps its shape while it decays.
  const auto mode = [](int K, int /*I*/) { return std::cos(pi * (K - 1.5) / layers); };
  flume.fill(mode);
  flume.step(1000);

  // 100000 s at a rate of 9.87e-6 per second leave exp(-0.987) = 0.373 of the amplitude.
  const double left = std::exp(-diffusivity * square(pi / depth) * 1000 * flume.model.time.DLT);
  flume.each_cell(
      [&](int K, int I) { EXPECT_NEAR(flume.temperature(K, I), left * mode(K, I), 5e-4); });
  expect_tracer_like_heat(flume);
}

TEST(Transport, ConvectionMixesAColumnWithinOneStepAndLosesNothingToRounding) {
  Flume flume({100}, {0.13, 0.2, 0.31, 0.17, 0.23, 0.4});
  flume.model.time.DLT = 3600;
  flume.model.turbulence.transport_vertical_diffusivity.fill(1000);
  flume.fill([](int K, int) { return K; });
  const double heat = flume.heat_content();
  flume.step();
  // The heights add up to 1.44 m, which over 100 m by 10 m is 1440 m3; heat over volume is the
  // mixed temperature.
  flume.each_cell([&](int K, int I) { EXPECT_NEAR(flume.temperature(K, I), heat / 1440, 1e-6); });
  EXPECT_NEAR(flume.heat_content() / heat, 1, 1e-14);
  EXPECT_NEAR(flume.tracer_mass() / heat, 1, 1e-14);
}

TEST(Transport, VerticalFlowAgainstDiffusionSettlesToAnExponentialAtAnyTimeWeight) {
  constexpr double diffusivity = 1e-3;
  for (const double weight : {0.0, 0.55, 1.0}) {
    for (const double W : {1e-4, -1e-4}) {
      Flume flume(1, 12);
      flume.waterbody().transport_time_weight = weight;
      flume.model.hydro.W.fill(W);
      flume.model.turbulence.transport_vertical_diffusivity.fill(diffusivity);
      flume.fill([](int, int) { return 1; });
      flume.step(2000);

      // In the steady state W T = D dT/dz, so T changes by the factor exp(W / D) = exp(0.1) in a
      // metre, or its inverse when W is negative. Layers 4 and 11 are 7 m apart and clear of the
      // ends.
      const double growth = std::log(flume.temperature(11, 2) / flume.temperature(4, 2)) / 7;
      EXPECT_NEAR(growth * diffusivity / W, 1, 0.006) << weight;
      EXPECT_NEAR(flume.heat_content(), 12 * 1000, 1e-8);
      expect_tracer_like_heat(flume);
    }
  }
}

/// Uneven in every way, with two eddies that turn against each other.
Flume rugged_basin(TransportScheme scheme) {
  Flume flume({80, 120, 100, 60, 150, 90, 110, 70, 130},
              {0.6, 1, 1, 0.5, 0.8, 1.5, 2, 1, 1, 0.7, 1.2, 1});
  // The width shrinks from 20 at the top to 9 in layer 13. The bottoms range from a single layer
  // in segment 2 to nearly the full depth, so many faces are closed on one side.
  for (const int K : Range{2, 13}) flume.set_width(K, 22 - K);
  for (const auto& [I, bottom] : {std::pair(2, 2), {3, 7}, {6, 9}, {9, 12}, {10, 4}}) {
    flume.set_bottom(I, bottom);
  }
  flume.waterbody().transport_scheme = scheme;
  flume.waterbody().transport_time_weight = 0.55;
  // The sine along the basin changes sign between segments 5 and 6, where one eddy gives way to
  // the other.
  flume.circulate([](int K, int I) { return std::sin(0.3 * (K - 1)) * std::sin(0.8 * (I - 2)); });
  TurbulenceState& turbulence = flume.model.turbulence;
  turbulence.horizontal_dispersion.fill(1);
  turbulence.transport_vertical_diffusivity.fill(1e-4);
  turbulence.transport_vertical_diffusivity_limited.fill(1e-4);

  // Whatever reads a cell without water is spoiled.
  flume.model.heat.T2.fill(std::numeric_limits<double>::quiet_NaN());
  flume.model.constituents.start_concentration.fill(std::numeric_limits<double>::quiet_NaN());
  return flume;
}

double patchy(int K, int I) { return 10 + 5 * std::sin(1.3 * K + 0.2 * I * I); }

TEST(Transport, AClosedCirculationKeepsTheTotalAndLeavesUniformWaterUniform) {
  for (const TransportScheme scheme : all_transport_schemes) {
    Flume stirred = rugged_basin(scheme);
    stirred.fill(patchy);
    const double heat = stirred.heat_content();
    stirred.step(200);
    EXPECT_NEAR(stirred.heat_content() / heat, 1, 1e-13);
    // Water that never moved would keep its heat too, so the field must have changed visibly.
    EXPECT_GT(std::abs(stirred.temperature(5, 5) - patchy(5, 5)), 1);
    expect_tracer_like_heat(stirred);

    Flume uniform = rugged_basin(scheme);
    // Uniform water stays uniform only where the flows into and out of a cell balance, so this
    // checks the fluxes of volume as well as the scheme.
    uniform.fill([](int, int) { return 7; });
    uniform.step(200);
    uniform.each_cell([&](int K, int I) { EXPECT_NEAR(uniform.temperature(K, I), 7, 1e-12); });
  }
}

TEST(Transport, EveryConstituentMovesAloneAndTakesItsOwnKinetics) {
  Flume flume = rugged_basin(ultimate);
  flume.waterbody().transport_time_weight = 0;  // so that a uniform gain stays uniform
  ConstituentState& state = flume.model.constituents;
  std::vector<int> active(11);  // more than one vector holds
  std::iota(active.begin(), active.end(), 1);
  activate_constituents(flume.model, active);
  flume.fill(patchy);
  flume.each_cell([&](int K, int I) {
    for (const int c : active) {
      // Constituent 3 starts at three times the temperature and gains 2e-3 a second over 20 steps
      // of 100 s, so it must end at 3 T + 4. Constituent 1 has no source, and a mix-up between
      // constituents would show in the factor or in the gain.
      state.start_concentration(K, I, c) = c * patchy(K, I);
      state.kinetic_source_sink(K, I, c) = (c - 1) * 1e-3;
    }
  });
  flume.step(20);

  flume.each_cell([&](int K, int I) {
    for (const int c : active) {
      const double expected = c * flume.temperature(K, I) + (c - 1) * 1e-3 * 2000;
      ASSERT_NEAR(state.start_concentration(K, I, c), expected, 1e-9) << c;
    }
  });
}

TEST(Transport, LeavesTheKineticsTheSolutionFlooredAtZeroInTheCellsItSolved) {
  Flume flume = rugged_basin(ultimate);
  ConstituentState& state = flume.model.constituents;
  const std::vector<int> active{1, 2, 3, 4, 5};
  activate_constituents(flume.model, active);
  flume.fill(patchy);
  // Every other constituent below zero, which the kinetics must not see.
  flume.each_cell([&](int K, int I) {
    // Odd constituents start between 5 and 15, even ones between -15 and -5.
    for (const int c : active) state.start_concentration(K, I, c) = (c % 2 ? 1 : -1) * patchy(K, I);
  });
  // The floor at zero can never yield a negative number, so a cell that still holds this one was
  // not written.
  constexpr double untouched = -7;
  state.constituent_concentration.fill(untouched);
  flume.step(1);

  int floored = 0;
  flume.each_cell([&](int K, int I) {
    for (const int c : active) {
      const double solved = state.solved_concentration(K, I, c);
      ASSERT_EQ(state.constituent_concentration(K, I, c), std::max(solved, 0.0)) << K << ' ' << I;
      floored += solved < 0 ? 1 : 0;
    }
  });
  // Without a negative solution the comparison above would not have exercised the floor.
  EXPECT_GT(floored, 0);
  // The boundary segments are not solved.
  EXPECT_EQ(state.constituent_concentration(KT, 1, 1), untouched);
}

TEST(Transport, AnUnevenGridGivesTheMirrorImageWhenItAndTheFlowAreMirrored) {
  std::vector<double> lengths;
  for (const int n : one_to(40)) lengths.push_back(100 + 40 * std::sin(n * n));
  const std::vector<double> reversed(lengths.rbegin(), lengths.rend());
  // Segments 2 to 41 change places end for end: 2 with 41, 10 with 33.
  const auto mirror = [](int I) { return 43 - I; };
  const auto block = [](int I) { return Range{10, 15}.contains(I) ? 1.0 : 0.0; };

  for (const TransportScheme scheme : all_transport_schemes) {
    const auto run = [&](const std::vector<double>& grid, double U, const Flume::Field& start) {
      Flume flume(grid, {1});
      flume.waterbody().transport_scheme = scheme;
      flume.model.hydro.U.fill(U);
      flume.model.turbulence.horizontal_dispersion.fill(2);
      flume.fill(start);
      flume.step(20);
      return flume;
    };
    const Flume forward = run(lengths, 0.3, [&](int, int I) { return block(I); });
    // Grid, flow and start are mirrored together, so a scheme that chose its upstream cells or
    // grid weights differently for the two directions would break the match.
    const Flume backward = run(reversed, -0.3, [&](int, int I) { return block(mirror(I)); });
    for (const int I : Range{8, 30}) {
      EXPECT_NEAR(forward.temperature(KT, I), backward.temperature(KT, mirror(I)), 1e-9) << I;
    }
  }
}

TEST(Transport, NothingPassesACurtainOrAFaceThatHasClosed) {
  for (const TransportScheme scheme : all_transport_schemes) {
    Flume flume({80, 120, 60, 100}, {1, 1});
    flume.waterbody().transport_scheme = scheme;
    flume.model.turbulence.horizontal_dispersion.fill(5);
    // Closes the face between segments 3 and 4 in layer 2 and leaves the one in layer 3 open, so
    // the heat enters segment 4 through the lower layer alone.
    flume.model.grid.blocked_cell(2, 3) = true;
    flume.fill([](int, int I) { return I <= 3 ? I : 0; });
    flume.step(10);
    EXPECT_EQ(flume.temperature(2, 4), 0);
    EXPECT_GT(flume.temperature(3, 4), 0.1);

    // Segment 3 loses its lower layer, which shuts the face that was still open.
    flume.set_bottom(3, 2);
    // Taken after the bottom has risen, because the water that was in layer 3 of segment 3 no
    // longer counts.
    const double heat = flume.heat_content();
    flume.step(10);
    EXPECT_NEAR(flume.heat_content() / heat, 1, 1e-14);
    expect_tracer_like_heat(flume);
  }
}

TEST(Transport, AResultThatIsNotFiniteEndsTheRunWithItsDayCellAndQuantity) {
  constexpr double infinite = std::numeric_limits<double>::infinity();
  Flume heated(3, 5);
  heated.model.time.JDAY = 12.5;
  heated.model.heat.cell_heat_source_sink(5, 3) = infinite;
  EXPECT_EQ(error_message([&] { heated.step(); }),
            "The temperature is no longer a finite number in layer 5 of segment 3 at day 12.500");

  Flume dosed(3, 5);
  dosed.model.time.JDAY = 12.5;
  // The blanks that pad the name must not reach the message.
  dosed.model.labels.constituents(Flume::tracer).short_name = "Salt  ";
  dosed.model.constituents.kinetic_source_sink(6, 4, Flume::tracer) = infinite;
  EXPECT_EQ(error_message([&] { dosed.step(); }),
            "The concentration of constituent 1 (Salt) is no longer a finite number in layer 6 of "
            "segment 4 at day 12.500");
}

}  // namespace
}  // namespace pelmaridon
