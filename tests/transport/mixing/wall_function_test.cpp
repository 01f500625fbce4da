/*
 * Tests the logarithmic wall law on two levels. solve_log_law finds the shear velocity that
 * belongs to a speed, height, viscosity and roughness parameter E; apply_wall_function works on a
 * flume, and on failure leaves two warnings and switches the waterbody from tke1 to tke. The
 * round-trip tests run the law forwards, from a chosen shear velocity to its speed, and expect the
 * same shear velocity back.
 */
#include "transport/mixing/wall_function.hpp"

#include <cmath>

#include <gmock/gmock.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

constexpr double smooth = 9.535;

/// The law of the smooth wall in its usual form.
double speed_over_smooth_bed(double shear_velocity, double height, double viscosity) {
  return shear_velocity * (std::log(height * shear_velocity / viscosity) / 0.41 + 5.5);
}

TEST(WallFunction, FindsTheShearVelocityOfTheLogarithmicLaw) {
  // At the least of these the speed is below the shear velocity, and the bracket has to widen.
  for (const double shear_velocity : {0.2, 0.01, 1e-4, 3e-7}) {
    const double speed = speed_over_smooth_bed(shear_velocity, 0.5, 1e-6);
    // E is exp(0.41 * 5.5) in full rather than the rounded 9.535, since the tolerance of 1e-14
    // would show the rounding.
    const LogLawRoot root = solve_log_law({speed, 0.5, 1e-6, std::exp(0.41 * 5.5)});
    EXPECT_EQ(root.failure, LogLawRoot::Failure::none);
    EXPECT_NEAR(root.shear_velocity, shear_velocity, 1e-14);
  }
}

TEST(WallFunction, WaterThatHardlyMovesIsNoFailure) {
  for (const double speed : {1e-19, 1e-12, 1e-8}) {
    const LogLawRoot root = solve_log_law({speed, 0.5, 1e-6, smooth});
    EXPECT_EQ(root.failure, LogLawRoot::Failure::none) << speed;
    // As the speed goes to zero the law is met where E y u* / nu = 1, at u* = 1e-6 / (9.535 * 0.5)
    // = 2.1e-7.
    EXPECT_LT(root.shear_velocity, 3e-7);
  }
}

TEST(WallFunction, EachFailureIsNamedAndHandsOverToThePlainClosure) {
  struct Case {
    double speed;
    double E;
    std::string message;
    bool has_estimate;
  };
  // With E = 1e-13 the logarithm turns positive only above u* of about 1e-6 / (0.5 * 1e-13) = 2e7
  // m/s. That case runs out of bisections but still has an estimate to return; the two without a
  // bracket return 0.
  for (const auto& [speed, E, message, has_estimate] : {
           Case{-1, -smooth, " WALLFUNCTION: UPPER BOUND NOT FOUND", false},
           Case{1.5e-20, smooth, " WALLFUNCTION: LOWER BOUND NOT FOUND", false},
           Case{0.5, 1e-13, " RTBIS: TOO MANY BISECTIONS", true},
       }) {
    Flume flume(1, 2);
    TurbulenceSettings& settings = flume.waterbody().turbulence;
    settings.eddy_viscosity_formula = EddyViscosityFormula::tke1;
    flume.model.time.JDAY = 7.5;
    flume.model.turbulence.segment_wall_roughness_parameter(2) = E;

    EXPECT_EQ(apply_wall_function(flume.model, flume.at(), 2, speed) != 0, has_estimate) << message;
    EXPECT_EQ(settings.eddy_viscosity_formula, EddyViscosityFormula::tke);
    EXPECT_THAT(flume.model.warnings.pending(),
                testing::ElementsAre(
                    testing::MatchesRegex(message + " IN TKE1 ROUTINE ON JDAY: +7\\.50* *"),
                    " Setting TKE calculation to TKE from TKE1"));
  }
}

TEST(WallFunction, FeelsTheViscosityOfTheWaterAtTheBed) {
  for (const auto& [T, viscosity] : {std::pair(5.0, 1.52e-6), {20.0, 1.00e-6}, {40.0, 0.658e-6}}) {
    Flume flume(1, 2);
    // Layer 3 is the one at the bed, and 0.5 m is half its height. Using 1.00e-6 for water at 5 C
    // would shift the result by some 3 percent, against a tolerance of 0.25 percent.
    flume.model.heat.T2(3, 2) = T;
    flume.model.turbulence.segment_wall_roughness_parameter(2) = smooth;
    const double speed = speed_over_smooth_bed(0.02, 0.5, viscosity);
    EXPECT_NEAR(apply_wall_function(flume.model, flume.at(), 2, speed), 0.02, 5e-5) << T;
  }
}

TEST(WallFunction, AVariableRoughnessGivesTheMeanFlowTheStressOfTheWall) {
  struct Case {
    bool manning;
    double coefficient;
    double E;  // smooth, or at a roughness Reynolds number so high that it tends to 1
  };
  for (const auto& [manning, coefficient, E] :
       {Case{true, 0.005, smooth}, {true, 0.04, 1}, {false, 200, smooth}, {false, 25, 1}}) {
    Flume flume(1, 2);
    Model& model = flume.model;
    flume.waterbody().manning_friction = manning;
    flume.waterbody().turbulence.roughness_height_factor = 24;
    model.grid.friction_coefficient(2) = coefficient;
    model.turbulence.segment_wall_roughness_parameter(2) = 5;
    // Over a section of 20 m2 this is a mean speed of 0.6 m/s, while the wall law gets 0.5 m/s.
    // The new coefficient has to turn the 0.6 into the same shear velocity.
    model.flow_check.QC.fill(0.6 * 20);
    const double shear_velocity = apply_wall_function(model, flume.at(), 2, 0.5);

    const double found = model.grid.friction_coefficient(2);
    // Manning's n becomes a Chezy coefficient as R^(1/6) / n, with R = 20 m2 over 14 m of wetted
    // perimeter.
    const double chezy = manning ? std::pow(20.0 / 14, 1.0 / 6) / found : found;
    EXPECT_NEAR(std::sqrt(9.81) * 0.6 / chezy, shear_velocity, 1e-10);
    EXPECT_NEAR(model.turbulence.segment_wall_roughness_parameter(2), E, 1e-3) << coefficient;
  }
}

}  // namespace
}  // namespace pelmaridon
