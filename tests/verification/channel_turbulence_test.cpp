// Steady flow down a wide channel. Whatever the mixing, the stress falls along a straight line from
// the bed to the surface; the measured eddy viscosity is close to a parabola, and the velocity to a
// logarithm.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

using enum EddyViscosityFormula;

constexpr double depth = 4;
constexpr double height = 0.2;  // of a layer
constexpr double slope = 1e-4;
constexpr double chezy = 30;
constexpr double kappa = 0.41;

/// Between two heads, two hours after it started from rest. Interface n lies n layers over the bed.
class Channel {
 public:
  Channel(EddyViscosityFormula formula, int surface_treatment) {
    scenario_.chezy_friction(chezy);
    scenario_.time_step(0.5);  // the closures need steps shorter than k / epsilon
    scenario_.upstream_head(1, depth + 5500 * slope);
    scenario_.downstream_head(1, depth - 500 * slope);

    TurbulenceSettings& settings = scenario_.model.waterbodies(1).turbulence;
    settings.eddy_viscosity_formula = formula;
    settings.TKEBC = surface_treatment;
    settings.tke1_mixing_length_factor = 0.07;
    // The wall as rough as Chezy's C, in water of 4 C.
    settings.wall_roughness_parameter = std::exp(kappa * chezy / std::sqrt(9.81)) * 1.57e-6 /
                                        (0.5 * height * std::sqrt(9.81 * depth * slope));

    run_ = std::make_unique<Simulation>(scenario_.finish(), scenario_.directory());
    run_until(*run_, 1 + 2.0 / 24);
  }

  const Model& model() const { return run_->model(); }
  double viscosity(int n) const { return model().turbulence.vertical_eddy_viscosity(KB - n, I); }
  /// Of the layer above the interface.
  double velocity(int n) const { return model().hydro.U(KB - n, I); }
  double energy(int n) const {
    return model().turbulence.turbulence_state(KB - n, I, TurbulenceState::kinetic_energy);
  }
  /// By the slope of the surface, which the ends of the channel bend a little.
  double shear_velocity() const {
    const PerSegment& ELWS = model().surface.ELWS;
    return std::sqrt(9.81 * depth * (ELWS(I) - ELWS(I + 1)) / 1000);
  }
  double wall_shear_velocity() const { return model().turbulence.shear_velocity(I); }

 private:
  static constexpr int I = 5;
  static constexpr int KB = 22;

  Scenario scenario_{Basin{.segments = 6,
                           .length = 1000,
                           .width = 50000,
                           .layers = 21,
                           .layer_height = height,
                           .level = depth,
                           .slope = slope}};
  std::unique_ptr<Simulation> run_;
};

/// Under the upper third of the depth, which the surface treatments do not reach.
constexpr Range interfaces{1, 13};

void expect_wall_flow(const Channel& channel, double viscosity_tolerance,
                      double velocity_tolerance) {
  const double shear_velocity = channel.shear_velocity();
  for (const int n : interfaces) {
    const double z = n * height;
    const double stress = shear_velocity * shear_velocity * (1 - z / depth);
    const double shear = (channel.velocity(n) - channel.velocity(n - 1)) / height;
    const double parabola = kappa * shear_velocity * z * (1 - z / depth);
    const double logarithm =
        shear_velocity * (chezy / std::sqrt(9.81) + std::log(2 * n + 1) / kappa);
    EXPECT_NEAR(channel.viscosity(n) * shear / stress, 1, 0.01) << n;
    EXPECT_NEAR(channel.viscosity(n) / parabola, 1, viscosity_tolerance) << n;
    EXPECT_NEAR(channel.velocity(n) / logarithm, 1, velocity_tolerance) << n;
  }
}

/// Where production and dissipation balance, k is the local stress over 0.3.
void expect_local_balance(const Channel& channel) {
  const double shear_velocity = channel.shear_velocity();
  for (const int n : Range{4, 10}) {
    const double stress = shear_velocity * shear_velocity * (1 - (n + 0.5) * height / depth);
    EXPECT_NEAR(0.3 * channel.energy(n) / stress, 1, 0.15) << n;
  }
}

// The differences over the first interface fall 0.27 u* short of the logarithm: 2.2 % there.
TEST(ChannelTurbulence, TheParabolicFormulaGivesTheLogarithmicProfile) {
  expect_wall_flow(Channel(parab, 3), 0.002, 0.025);
}

// In flumes the viscosity at mid-depth is about a quarter below the parabola, and the wake that
// goes with this adds up to 1 u*, or 6 %, to the velocity. The other formulas may differ as much.
constexpr double measured_viscosity_deficit = 0.25;
constexpr double measured_wake = 0.06;

TEST(ChannelTurbulence, NikuradsesMixingLengthComesClose) {
  expect_wall_flow(Channel(nick, 3), measured_viscosity_deficit, measured_wake);
}

TEST(ChannelTurbulence, TheKEpsilonClosureFindsItsOwnWayThere) {
  const Channel channel(tke, 3);
  expect_wall_flow(channel, measured_viscosity_deficit, measured_wake);
  expect_local_balance(channel);
}

TEST(ChannelTurbulence, TheWallFunctionFindsTheStressOfTheSlopeUnderEverySurfaceTreatment) {
  for (const int treatment : {1, 2, 3}) {
    SCOPED_TRACE(treatment);
    const Channel channel(tke1, treatment);
    ASSERT_EQ(channel.model().waterbodies(1).turbulence.eddy_viscosity_formula, tke1);
    EXPECT_NEAR(channel.wall_shear_velocity() / channel.shear_velocity(), 1, 0.01);
    expect_wall_flow(channel, measured_viscosity_deficit, measured_wake);
    expect_local_balance(channel);
  }
}

}  // namespace
}  // namespace pelmaridon
