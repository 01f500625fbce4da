// The two k-epsilon closures under a prescribed flow.

#include <cmath>

#include <gmock/gmock.h>

#include "support/powers.hpp"
#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

using enum EddyViscosityFormula;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int KT = Flume::KT;

/// A flume with the same turbulence everywhere, and steps of 1 s.
struct Turbulent : Flume {
  // first_epsilon must not be zero, since the starting viscosity 0.09 k^2 / epsilon divides by it;
  // 1e-4 and 1e-7 give 9e-3 m2/s. A test that wants zero fills the state afterwards.
  Turbulent(EddyViscosityFormula formula, int segments, int layers, double height, double first_k,
            double first_epsilon)
      : Flume(segments, layers, 100, height) {
    model.time.DLT = 1;
    settings().eddy_viscosity_formula = formula;
    settings().TKEBC = 3;
    settings().tke1_mixing_length_factor = 0.4;
    state().segment_wall_roughness_parameter.fill(9.535);
    state().turbulence_state.slice(TurbulenceState::kinetic_energy).fill(first_k);
    state().turbulence_state.slice(TurbulenceState::dissipation_rate).fill(first_epsilon);
    state().vertical_eddy_viscosity.fill(0.09 * square(first_k) / first_epsilon);
  }

  TurbulenceSettings& settings() { return waterbody().turbulence; }
  TurbulenceState& state() { return model.turbulence; }
  double& k(int K, int I = 2) {
    return state().turbulence_state(K, I, TurbulenceState::kinetic_energy);
  }
  double& epsilon(int K, int I = 2) {
    return state().turbulence_state(K, I, TurbulenceState::dissipation_rate);
  }

  /// A wind that gives the water this shear velocity.
  void blow(double shear_velocity) {
    model.wind.wind_speed_10m.fill(10);
    // Solves rho_air C W^2 = rho_water u*^2 for the drag coefficient C at a wind W of 10 m/s.
    model.wind.wind_drag_coefficient.fill(square(shear_velocity / 10) * 1000 / air_density);
  }
};

/// Its cells are so large that those around `core` feel neither the ends nor the flow past them.
constexpr int core = 10;
Turbulent homogeneous(EddyViscosityFormula formula) {
  // Over 2000 s a viscosity of 9e-3 m2/s spreads things by about sqrt(2 * 9e-3 * 2000) = 6 m,
  // little against layers of 100 m, and core lies eight layers below the top one.
  Turbulent flume(formula, 2, 24, 100, 1e-4, 1e-7);
  flume.model.grid.segment_length.fill(1e12);
  return flume;
}

TEST(Closures, UnfedTurbulenceDecaysByThePowerLawOfGridExperiments) {
  for (const EddyViscosityFormula formula : {tke, tke1}) {
    Turbulent flume = homogeneous(formula);
    flume.mix(2000);
    // With dk/dt = -epsilon and d(epsilon)/dt = -1.92 epsilon^2 / k, k falls as age^(-1 / 0.92).
    // Here age is 2.84, which leaves 0.32 of k and 0.11 of epsilon.
    const double age = 1 + 0.92 * 2000 * 1e-7 / 1e-4;
    EXPECT_NEAR(flume.k(core) / 1e-4, std::pow(age, -1 / 0.92), 3e-4);
    EXPECT_NEAR(flume.epsilon(core) / 1e-7, std::pow(age, -1.92 / 0.92), 3e-4);

    // The viscosity must belong to the final k and epsilon: one that is a step old would differ by
    // about 3e-5 and miss the tolerance of 1e-6.
    const double viscosity = 0.09 * square(flume.k(core)) / flume.epsilon(core);
    EXPECT_NEAR(flume.state().vertical_eddy_viscosity(core, 2) / viscosity, 1, 1e-6);
    EXPECT_NEAR(flume.state().transport_vertical_diffusivity(core, 3) / viscosity, 0.14, 1e-6);
  }
}

/// The time scale k / epsilon settles where production is (1.92 - 1) / (1.44 - 1 + Ri) times the
/// dissipation; buoyancy drains k alone, and an inversion feeds nothing.
TEST(Closures, InEvenShearProductionOutrunsDissipationByTheRatioOfTheConstants) {
  constexpr double shear = 0.005;
  for (const EddyViscosityFormula formula : {tke, tke1}) {
    for (const double richardson : {0.0, 0.2, -0.2}) {
      Turbulent flume = homogeneous(formula);
      for (const int I : flume.at().segments_and_boundaries()) {
        // Layers 1 and 26 lie outside the water and get the same gradients, as do the boundary
        // segments, so the edges add no shear or buoyancy of their own.
        for (const int K : one_to(26)) {
          flume.model.hydro.U(K, I) = shear * 100 * (25 - K);
          flume.model.hydro.RHO(K, I) += richardson * square(shear) * 1000 / 9.81 * 100 * K;
        }
      }
      flume.mix(3000);
      // Production over dissipation. Equal growth rates of k and epsilon demand 0.92 / 0.44 = 2.09
      // in neutral water and in the inversion, and 0.92 / 0.64 = 1.44 at Ri = 0.2.
      const double ratio = 0.09 * square(shear * flume.k(core) / flume.epsilon(core));
      EXPECT_NEAR(ratio, 0.92 / (0.44 + std::max(richardson, 0.0)), 0.01) << richardson;
    }
  }
}

TEST(Closures, SideWallsFeedTurbulenceInProportionToTheirFriction) {
  // Without shear the walls' k = f U^3 / b and epsilon = 10 f^1.25 U^4 / b^2 meet the decay.
  constexpr double friction = 0.0016;
  // A steady k needs epsilon = f U^3 / b = 0.0016 / 5 = 3.2e-4. A steady epsilon needs its source
  // to equal 1.92 epsilon^2 / k, which gives k = 1.54e-3.
  const double epsilon = friction / 5;
  const double k = 1.92 * square(epsilon) / (10 * std::pow(friction, 1.25) / 25);
  for (const EddyViscosityFormula formula : {tke, tke1}) {
    for (const bool manning : {false, true}) {
      Turbulent flume = homogeneous(formula);
      // k / epsilon is just 4.8 s here, so the step is cut to 0.1 s; 2000 steps still cover some
      // 40 of these times.
      flume.model.time.DLT = 0.1;
      flume.settings().tke_extra_source_coefficient = 10;
      flume.waterbody().manning_friction = manning;
      // Both forms give the same f: g n^2 / R^(1/3) for Manning and g / C^2 for Chezy.
      flume.model.grid.friction_coefficient.fill(  // the hydraulic radius of a layer is 5 m
          manning ? std::sqrt(friction * std::cbrt(5) / 9.81) : std::sqrt(9.81 / friction));
      flume.model.hydro.U.fill(1);
      flume.mix(2000);
      EXPECT_NEAR(flume.k(core) / k, 1, 2e-3) << manning;
      EXPECT_NEAR(flume.epsilon(core) / epsilon, 1, 2e-3) << manning;
    }
  }
}

TEST(Closures, WindAndBedSetTheEndsOfTheColumnAtTheirWallValues) {
  Turbulent flume(tke, 2, 5, 0.5, 1e-4, 1e-7);
  flume.blow(0.04);
  flume.model.hydro.U.fill(0.6);
  flume.model.grid.friction_coefficient.fill(20 * std::sqrt(9.81));  // u* is U / 20
  flume.mix(60);
  // The stresses of wind and bed add at the surface: 0.04^2 + 0.03^2 = 0.05^2. Epsilon adds the
  // cubes, (6.4e-5 + 2.7e-5) / (0.4 * 0.25) = 9.1e-4, where 0.25 m is half a layer. Layer 6, at
  // the bed, gets the bed's share alone.
  EXPECT_NEAR(flume.k(KT), 3.33 * square(0.05), 1e-12);
  EXPECT_NEAR(flume.epsilon(KT), (cube(0.04) + cube(0.03)) / (0.4 * 0.25), 1e-12);
  EXPECT_NEAR(flume.k(6), 3.33 * square(0.03), 1e-12);
  EXPECT_NEAR(flume.epsilon(6), cube(0.03) / (0.4 * 0.25), 1e-12);
}

TEST(Closures, ColumnsOfAnyDepthRestOnTheFloorsEvenFromZeroAndAtHeads) {
  for (const int treatment : {0, 1, 2, 3}) {
    // Epsilon starts at 1 so that the constructor does not divide zero by zero; the fill below
    // then sets both quantities to zero.
    Turbulent flume(treatment == 0 ? tke : tke1, 4, 5, 1, 0, 1);
    flume.settings().TKEBC = treatment;
    flume.state().turbulence_state.fill(0);
    flume.branch().upstream.head_boundary = flume.branch().downstream.head_boundary = true;
    // Segment 3 is left with one layer, surface and bed at once, and segment 4 with two, so that
    // no layer lies between its ends.
    flume.set_bottom(3, 2);
    flume.set_bottom(4, 3);
    flume.mix(3);
    flume.each_cell([&](int K, int I) {
      EXPECT_NEAR(flume.k(K, I), minimum_turbulent_energy, 1e-9) << treatment;
      EXPECT_NEAR(flume.epsilon(K, I), minimum_dissipation_rate, 1e-12) << treatment;
      EXPECT_NEAR(flume.state().vertical_eddy_viscosity(K, I), molecular_viscosity, 2e-8);
    });
  }
}

TEST(WallLawClosure, TheSurfaceTakesItsTurbulenceFromBelowUnlessTheWindGivesMore) {
  struct Case {
    int treatment;
    double wind;  // its shear velocity
    bool from_below;
    double eddy_size;  // k^1.5 / epsilon at the surface [m]
  };
  // The eddy size is 0.41 / 0.3^1.5 = 2.5 times a distance: 1.25 m for half a layer, and 6.24 m
  // where 0.4 of the 5 m depth is added.
  const double wall_scale = 0.41 / std::pow(0.3, 1.5);
  const Case cases[] = {{1, 0.05, true, 0.4 * 5},
                        {2, 0, true, wall_scale * (0.5 + 0.4 * 5)},
                        {2, 0.05, false, wall_scale * 0.5},
                        {3, 0.05, false, std::pow(3.33, 1.5) / 5}};
  for (const auto& [treatment, wind, from_below, eddy_size] : cases) {
    Turbulent flume(tke1, 2, 5, 1, 1e-4, 1e-7);
    flume.settings().TKEBC = treatment;
    flume.blow(wind);
    flume.mix();
    // Taking 3.33 for 1 / 0.3 makes a difference of 1e-3, which the tolerance just admits.
    EXPECT_NEAR(flume.k(KT) / (from_below ? flume.k(KT + 1) : square(wind) / 0.3), 1, 1.1e-3);
    EXPECT_NEAR(std::pow(flume.k(KT), 1.5) / flume.epsilon(KT) / eddy_size, 1, 1e-4) << treatment;
  }
}

TEST(WallLawClosure, TheFlowCarriesAPatchOfTurbulenceAlongAndDown) {
  struct Case {
    double along;  // [cells in all]
    double down;
    bool implicit;
  };
  for (const auto& [along, down, implicit] :
       {Case{1, 0, false}, {-1, 0, false}, {0, 1, false}, {0, -1, false}, {0, 1, true}}) {
    // The patch is too slight to change its own rate of decay, and too coarse to diffuse.
    const auto run = [&, along = along, down = down, implicit = implicit](double patch) {
      // A speed of 1 m/s for 100 steps of 1 s crosses one cell of 100 m. Meanwhile k decays by 100
      // * 2e-9 / 1e-4 = 0.2 percent, and a viscosity of 0.45 m2/s spreads it by about 9 m.
      Turbulent flume(tke1, 21, 21, 100, 1e-4, 2e-9);
      flume.settings().implicit_tke_solution_on = implicit;
      flume.model.hydro.U.fill(along);
      flume.model.hydro.W.fill(down);
      flume.k(12, 12) += patch;
      flume.mix(100);
      return flume;
    };
    // Subtracting a run without the patch removes the background and what the ends do to it; the
    // centre of what is left must have moved by `along` and `down` cells.
    Turbulent plain = run(0);
    Turbulent marked = run(1e-7);
    const auto excess = [&](const Flume::Field& weight) {
      return marked.content(
          [&](int K, int I) { return weight(K, I) * (marked.k(K, I) - plain.k(K, I)); });
    };
    const double total = excess([](int, int) { return 1; });
    EXPECT_NEAR(excess([](int, int I) { return I - 12; }) / total, along, 0.02);
    EXPECT_NEAR(excess([](int K, int) { return K - 12; }) / total, down, 0.02);
  }
}

TEST(WallLawClosure, AnUnknownSurfaceTreatmentBecomesTheThirdWithOneWarning) {
  Turbulent flume(tke1, 2, 5, 1, 1e-4, 1e-7);
  flume.settings().TKEBC = 0;
  // The first step replaces the setting, so the second finds a valid one and has nothing more to
  // report.
  flume.mix(2);
  EXPECT_EQ(flume.settings().TKEBC, 3);
  // One mistake of the input, told with its place, and no warning of the computation.
  EXPECT_THAT(flume.model.warnings.pending(), testing::IsEmpty());
  EXPECT_EQ(flume.model.warnings.computation_count(), 0U);
  ASSERT_EQ(flume.model.warnings.input.count(), 1U);
  EXPECT_THAT(flume.model.warnings.input.all()[0].reason, testing::StartsWith("the treatment of"));
}

TEST(WallLawClosure, WhenTheWallFunctionFailsThePlainClosureTakesOverAndTheFrictionStays) {
  Turbulent flume(tke1, 4, 5, 1, 1e-4, 1e-7);
  flume.model.time.JDAY = 7.5;
  flume.model.hydro.U.fill(0.5);
  flume.model.flow_check.QC.fill(25);
  flume.model.grid.friction_coefficient.fill(40);
  flume.settings().roughness_height_factor = 24;
  // One bad segment is enough to change the closure of the whole waterbody. The roughness factor
  // of 24 lets the wall function rewrite friction coefficients, so finding 40 at the interior
  // faces shows that none was left altered.
  flume.state().segment_wall_roughness_parameter(2) = 0;
  flume.mix(2);

  EXPECT_EQ(flume.settings().eddy_viscosity_formula, tke);
  EXPECT_THAT(flume.model.warnings.pending(),
              ElementsAre(HasSubstr("ROOT MUST BE BRACKETED IN TKE1 ROUTINE ON JDAY:"),
                          " Setting TKE calculation to TKE from TKE1"));
  for (const int I : flume.at().interior_faces()) {
    EXPECT_EQ(flume.model.grid.friction_coefficient(I), 40);
    // The wall value of the plain closure, with u*^2 = g U^2 / C^2 = 9.81 * (0.5 / 40)^2 =
    // 1.53e-3.
    EXPECT_NEAR(flume.k(KT, I), 3.33 * 9.81 * square(0.5 / 40), 1e-12);
  }
}

}  // namespace
}  // namespace pelmaridon
