/*
 * Runs the algebraic eddy-viscosity formulas on a small flume with a known shear and compares the
 * mixing at single interfaces with values worked out by hand. Each test takes sheared_flume,
 * changes the slope, temperature, density, wind or bed, calls mix() and reads the turbulence
 * state. That state carries over between calls: the viscosity left by one mix() enters the
 * stresses of the next, so the starting value of 1e-3 matters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

using enum EddyViscosityFormula;

constexpr double shear = 0.01;  // [1/s]
constexpr int middle = 5;       // the interface half-way down

/// 4 m of water at 20 C in layers of 0.5 m, evenly sheared.
Flume sheared_flume(EddyViscosityFormula formula) {
  Flume flume(4, 8, 100, 0.5);
  flume.waterbody().turbulence.eddy_viscosity_formula = formula;
  flume.model.turbulence.vertical_eddy_viscosity.fill(1e-3);
  flume.each_cell([&](int K, int I) {
    flume.model.heat.T2(K, I) = 20;
    // Neighbouring layers differ by 0.005 m/s over 0.5 m, hence 0.01 per second at the interfaces;
    // layer 9, the lowest, still moves at 0.005 m/s.
    flume.model.hydro.U(K, I) = shear * 0.5 * (10 - K);
  });
  return flume;
}

TEST(AlgebraicMixing, EachFormulaHasItsProfileInUnstratifiedWater) {
  constexpr double shear_velocity = 0.05;
  // Nikuradse's mixing lengths at 3/4, 1/2 and 1/4 of the depth over the bed [m].
  constexpr double lengths[] = {4 * 0.134766, 4 * 0.11625, 4 * 0.076016};
  for (const int n : {0, 1, 2}) {
    // Interfaces 3, 5 and 7 lie 1, 2 and 3 m deep, which is z = 3, 2 and 1 m over the bed.
    const int K = 3 + 2 * n;
    const double z = 3 - n;
    const double parabola = shear_velocity * z * (1 - z / 4);
    const std::pair<EddyViscosityFormula, double> profiles[] = {
        {parab, 0.41 * parabola},
        {rng, std::cbrt(0.08477) * parabola},  // far from the viscous sublayer
        {nick, lengths[n] * lengths[n] * shear},
        {hmn, 0.4 * lengths[n] * lengths[n] * shear + molecular_viscosity},
        {mixing_length, 0.4 * 0.25 * shear + molecular_viscosity},
    };
    for (const auto& [formula, viscosity] : profiles) {
      Flume flume = sheared_flume(formula);
      // In uniform flow u*^2 = g h S, solved here for the slope S with h = 4 m.
      flume.branch().branch_channel_slope = shear_velocity * shear_velocity / (9.81 * 4);
      flume.mix();
      const TurbulenceState& found = flume.model.turbulence;
      EXPECT_NEAR(found.vertical_eddy_viscosity(K, 3) / viscosity, 1, 2e-5) << viscosity;
      for (const int I : flume.at().segments()) {
        EXPECT_NEAR(found.transport_vertical_diffusivity(K, I) / viscosity, 0.14, 1e-5) << I;
      }
    }
  }
}

TEST(AlgebraicMixing, WithoutASlopeTheShearVelocityComesFromTheLastStresses) {
  Flume flume = sheared_flume(parab);
  // Each sheared interface gives sqrt(0.01 * 1e-3 / 1000) = 1e-4, and the mean over eight layers
  // is 8.75e-5. At mid-depth z (1 - z / 4) = 1, so the parabola leaves just 0.41 times that.
  flume.mix();
  // Seven of the eight layers have a sheared interface on top.
  const double shear_velocity = std::sqrt(shear * 1e-3 / 1000) * 7 / 8;
  EXPECT_NEAR(flume.model.turbulence.vertical_eddy_viscosity(middle, 3), 0.41 * shear_velocity,
              1e-12);
}

TEST(AlgebraicMixing, InTheViscousSublayerRngGivesTheViscosityOfTheWater) {
  Flume flume = sheared_flume(rng);
  // This slope gives u* = 6.3e-7 m/s, far too little to lift the formula above the viscosity of
  // water at 0 C.
  flume.branch().branch_channel_slope = 1e-14;
  flume.model.heat.T2.fill(0);
  flume.mix();
  EXPECT_NEAR(flume.model.turbulence.vertical_eddy_viscosity(middle, 3), 1.79e-6, 0.05e-6);

  // Warm water is thinner than the least eddy viscosity, and shows only at the sublayer's edge.
  constexpr double shear_velocity = 1e-5;
  flume.branch().branch_channel_slope = square(shear_velocity) / (9.81 * 4);
  flume.model.heat.T2.fill(40);
  flume.mix();
  EXPECT_NEAR(flume.model.turbulence.vertical_eddy_viscosity(middle, 3),
              std::cbrt(0.08477 * cube(shear_velocity) - 99 * cube(0.658e-6)), 0.01e-6);
}

TEST(AlgebraicMixing, StratificationDampsByTheRichardsonNumberAndAnInversionConvects) {
  constexpr double neutral = 0.4 * 0.25 * shear;
  struct Case {
    double richardson;
    double viscosity;
    double diffusivity;
    double explicit_diffusivity;
  };
  // The neutral viscosity is 1e-3 and the damping factor exp(-1.5 Ri). At Ri = 1000 molecular
  // mixing is what remains; at -1000 the exponential overflows a double and the caps of 1 and 0.01
  // must hold. Both inversions get a diffusivity of 1000, while the limited one follows the
  // formula up to its cap. The tolerance of 1 percent covers the added molecular viscosity.
  const Case cases[] = {
      {1, neutral * std::exp(-1.5), 0.14 * neutral * std::exp(-1.5),
       0.14 * neutral * std::exp(-1.5)},
      {1000, molecular_viscosity, molecular_diffusivity, molecular_diffusivity},
      {-1, neutral * std::exp(1.5), 1000, 0.14 * neutral * std::exp(1.5)},
      {-1000, 1, 1000, 0.01},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.richardson);
    Flume flume = sheared_flume(mixing_length);
    const double gradient = expected.richardson * shear * shear * 1000 / 9.81;
    flume.each_cell([&](int K, int I) { flume.model.hydro.RHO(K, I) += gradient * 0.5 * K; });
    flume.mix();
    const TurbulenceState& found = flume.model.turbulence;
    EXPECT_NEAR(found.vertical_eddy_viscosity(middle, 3) / expected.viscosity, 1, 0.01);
    EXPECT_NEAR(found.transport_vertical_diffusivity(middle, 3) / expected.diffusivity, 1, 0.01);
    EXPECT_NEAR(
        found.transport_vertical_diffusivity_limited(middle, 3) / expected.explicit_diffusivity, 1,
        0.01);
  }
}

TEST(AlgebraicMixing, TheWindAcrossTheFlowAddsShearThatStaysBoundedAtACurtain) {
  Flume flume = sheared_flume(mixing_length);
  Model& model = flume.model;
  model.grid.blocked_cells.push_back({4, 2, middle});
  model.wind.surface_wind_stress.fill(1e-5);
  model.wind.wind_stress_decay.fill(0.5);
  model.turbulence.additional_shear_term.fill(2.5e-6);
  flume.mix();
  // A stress of 7.5e-6 m2/s2 over 1e-3 m2/s is three quarters of the flow's own shear.
  EXPECT_NEAR(model.turbulence.vertical_eddy_viscosity(middle, 2),
              0.4 * 0.25 * 1.25 * shear + molecular_viscosity, 1e-12);

  // The second call works with the viscosities the first one left, also at the curtain. The bound
  // below is 0.14 times the viscosity cap of 1.
  flume.mix();
  EXPECT_EQ(model.turbulence.vertical_eddy_viscosity(middle, 4), 0);
  EXPECT_LE(model.turbulence.transport_vertical_diffusivity(middle, 5), 0.14);
}

TEST(AlgebraicMixing, WaterBehindASillMixesLikeThatUpstreamAndWaterInAHoleHardlyAtAll) {
  Flume flume = sheared_flume(mixing_length);
  // A reference, so the later checks see what each mix() writes.
  const PerCell& diffusivity = flume.model.turbulence.transport_vertical_diffusivity;
  flume.set_bottom(4, middle);
  flume.mix();
  EXPECT_GT(diffusivity(middle + 1, 2), 1e-4);
  EXPECT_EQ(diffusivity(middle + 1, 3), diffusivity(middle + 1, 2));
  EXPECT_EQ(diffusivity(middle, 4), 0);

  // Segment 3 now has shallower neighbours on both sides, so below layer 5 it has no open face
  // from which to take a shear.
  flume.set_bottom(2, middle);
  flume.mix();
  EXPECT_EQ(diffusivity(middle + 1, 3), molecular_diffusivity);
}

}  // namespace
}  // namespace pelmaridon
