// A basin that is filled and drained across many layers keeps account of its water and its heat.

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "output/balances.hpp"

namespace pelmaridon {
namespace {

// Until this day inflow exceeds outflow and the basin fills; from then on it drains.
constexpr double turning_day = 1.5;
constexpr double last_day = 2;

/// The largest errors of a run, and the layers that its surface has passed.
struct Outcome {
  double volume_error = 0;       ///< against flow times time [-]
  double heat_error = 0;         ///< against the terms of the budget [-]
  double temperature_drift = 0;  ///< from 4 deg C
  int layers_added = 0;
  int layers_removed = 0;
};

// The constructor prepares what both tests share. Each test then adds its inflow and anything else
// to the scenario before it calls fill_and_drain, which builds the run from it.
class FillingAndDraining : public testing::TestWithParam<std::tuple<int, TransportScheme>> {
 protected:
  FillingAndDraining() {
    // Each layer has vertical sides, and a width of its own.
    s.widths([](int K, int I) { return 130.0 - 6.0 * K + 3.0 * (I % 3); });
    s.manning_friction(0.03);
    s.time_step(120);
    s.outflow(1, outflow, 2.5);
    Waterbody& waterbody = s.model.waterbodies(1);
    // The tuple's two types differ, so each parameter can be fetched by its type.
    waterbody.transport_scheme = std::get<TransportScheme>(GetParam());
    waterbody.horizontal_eddy_viscosity = waterbody.horizontal_eddy_diffusivity = 1;
    waterbody.timestep_internal_wave_limit_on = true;
    waterbody.balance.energy_balance_on = true;
  }

  Outcome fill_and_drain() const {
    Simulation run(s.finish(), s.directory());
    Model& model = run.model();
    const Waterbody& waterbody = model.waterbodies(1);
    // Read from the model once, then carried forward from the flows alone, so that it stays
    // independent of the volumes the model computes.
    double volume = stored_volume(model);
    Outcome outcome;
    while (model.time.JDAY < last_day) {
      // Copies, because step() moves the time and may move the surface layer that the reference to
      // the waterbody shows.
      const TimeControl before = model.time;
      const int KT = waterbody.waterbody_surface_layer;
      run.step();
      // The totals have to include this step before the stored heat is compared with ETR.
      update_balance_totals(model);

      // The flows at the start of a step hold for all of it, even across the turning day. A full
      // step of 120 s while filling adds (50 - 3) * 120 = 5640 m3.
      volume += (inflow.value_on(before.JDAY) - outflow.value_on(before.JDAY)) *
                (model.time.elapsed_seconds - before.elapsed_seconds);
      const auto keep_largest = [](double& largest, double error) {
        largest = std::max(largest, std::abs(error));
      };
      keep_largest(outcome.volume_error, stored_volume(model) / volume - 1);
      keep_largest(outcome.heat_error, stored_heat(model) / waterbody.balance.ETR - 1);
      keep_largest(outcome.temperature_drift, largest_departure(model, model.heat.T2, 4));
      // Layer numbers grow downwards: a surface that goes from layer 9 to 7 has added two. The max
      // with 0 keeps rise and fall apart, which would otherwise cancel.
      outcome.layers_added += std::max(KT - waterbody.waterbody_surface_layer, 0);
      outcome.layers_removed += std::max(waterbody.waterbody_surface_layer - KT, 0);
    }
    return outcome;
  }

  // Declared before the scenario, whose initializer reads it.
  int segments = std::get<int>(GetParam());
  // The basin is 4000 m long either way, as 20 segments of 200 m or one of 4000 m.
  Scenario s{Basin{.segments = segments, .length = 4000.0 / segments, .layers = 12, .level = 5.3}};
  // Half a day at 50 - 3 m3/s brings some 2.03 million m3, and half a day at 4 - 55 takes 2.20
  // million, so the surface passes its layers both ways. A test must give the scenario this same
  // series, or the expected volume is wrong.
  Series inflow{{1, 50}, {turning_day, 4}};
  Series outflow{{1, 3}, {turning_day, 55}};
};

TEST_P(FillingAndDraining, TheVolumeIsFlowTimesTimeAndUniformWaterStaysUniform) {
  // The inflow has the 4 deg C from which the drift is measured, so any departure comes from the
  // computation.
  s.inflow(1, inflow, 4);
  const Outcome outcome = fill_and_drain();
  EXPECT_GE(outcome.layers_added, 4);
  EXPECT_GE(outcome.layers_removed, 4);
  EXPECT_LT(outcome.volume_error, 1e-9);
  EXPECT_LT(outcome.temperature_drift, 1e-8);
  EXPECT_LT(outcome.heat_error, 1e-9);
}

TEST_P(FillingAndDraining, HeatClosesAgainstItsBudgetInStratifiedWaterUnderTheSun) {
  s.stratify(1, {18, 16, 12, 9, 8});
  // At 14 deg C the inflow lies between the warm top and the cold bottom. The water is not
  // uniform, so the temperature drift goes unchecked here.
  s.inflow(1, inflow, 14);
  s.weather({.air_temperature = 22, .dew_point = 12, .wind_speed = 3, .heat_exchange = true});
  s.model.waterbodies(1).inflow_density_placement_on = true;
  s.model.waterbodies(1).heat.bottom_heat_exchange_coefficient = 0.3;
  const Outcome outcome = fill_and_drain();
  EXPECT_GE(outcome.layers_added, 4);
  EXPECT_GE(outcome.layers_removed, 4);
  EXPECT_LT(outcome.volume_error, 1e-9);
  EXPECT_LT(outcome.heat_error, 1e-9);
}

// Two segment counts and three schemes run each test six times; a single segment has no neighbour
// to exchange water with.
INSTANTIATE_TEST_SUITE_P(SegmentsAndSchemes, FillingAndDraining,
                         testing::Combine(testing::Values(20, 1),
                                          testing::Values(TransportScheme::upwind,
                                                          TransportScheme::third_order,
                                                          TransportScheme::ultimate)));

}  // namespace
}  // namespace pelmaridon
