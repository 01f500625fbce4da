// What a structure takes from one basin arrives in the other.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

// A failed trace prints these as numbers, from 0 for the spillway to 3 for the pump.
enum class Kind { spillway, gate, pipe, pump };

// Returns the base type so that the caller can set lateral for any kind. The crest and the sill
// lie below both starting levels, 9.6 and 8.6.
HydraulicStructure& add_structure(Scenario& s, Kind kind, int from, int to) {
  switch (kind) {
    case Kind::spillway: {
      Spillway& spillway = s.spillway(from, to);
      spillway.spillway_crest_elevation = 8;
      spillway.free = {10, 1.5};
      spillway.submerged = {10, 1.5};
      return spillway;
    }
    case Kind::gate: {
      Gate& gate = s.gate(from, to, 0.5);
      gate.gate_sill_elevation = 4;
      gate.free_orifice = {10, 0.5, 1};
      gate.submerged_orifice = {10, 0.5, 1};
      gate.free_weir = {10, 1.5};
      gate.submerged_weir = {10, 1.5};
      return gate;
    }
    case Kind::pipe: {
      Pipe& pipe = s.pipe(from, to);
      pipe.pipe_upstream_invert = pipe.pipe_downstream_invert = 4;
      pipe.pipe_diameter = 1.5;
      pipe.pipe_length = 100;
      pipe.pipe_manning_n = 0.013;
      return pipe;
    }
    case Kind::pump:
      break;
  }
  Pump& pump = s.pump(from, to);
  pump.pump_centreline_elevation = 4;
  // Both levels lie far below the starting 9.6, so the pump runs from the start.
  pump.pump_on_elevation = 2;
  pump.pump_off_elevation = 1;
  pump.pump_flow = 5;
  return pump;
}

// Reversing swaps the starting levels but not the ends of the structure, so water has to run from
// its downstream end to its upstream one.
void expect_conservation(Kind kind, bool lateral, bool reversed) {
  SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind)
                                  << (lateral ? ", lateral" : ", in line")
                                  << (reversed ? ", reversed" : ", forward"));
  const double first_level = reversed ? 8.6 : 9.6;
  Scenario s({Basin{.segments = 4, .layers = 11, .level = first_level},
              Basin{.segments = 4, .layers = 11, .level = reversed ? 9.6 : 8.6}});
  s.stratify(1, {22, 21, 19, 16, 12, 10, 9, 8});
  s.stratify(2, {17, 16, 15, 13, 11, 7, 6, 5});
  s.chezy_friction(60);
  const int from = s.last_segment(1) - (lateral ? 1 : 0);
  const int to = s.first_segment(2) + (lateral ? 1 : 0);
  add_structure(s, kind, from, to).lateral = lateral;

  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  const double volume = stored_volume(model);
  const double heat = stored_heat(model);
  run_steps(run, 120);

  // Conservation would hold trivially if nothing flowed. Branch 1 therefore has to move the right
  // way: a fall from 9.6 to 9.5 gives a rise of -0.1, and 0.1 passes.
  const double rise = model.surface.ELWS(3) - first_level;
  EXPECT_GT(reversed ? rise : -rise, 0.05);
  EXPECT_NEAR(stored_volume(model) / volume, 1, 1e-9);
  EXPECT_NEAR(stored_heat(model) / heat, 1, 1e-7);
}

TEST(StructureConservation, VolumeAndHeatPassBetweenTwoStratifiedBasins) {
  for (const Kind kind : {Kind::spillway, Kind::gate, Kind::pipe, Kind::pump}) {
    for (const bool lateral : {true, false}) {
      expect_conservation(kind, lateral, false);
      // A pump moves water from its upstream end whatever the levels, so branch 1 would fall where
      // the reversed case expects a rise.
      if (kind != Kind::pump) expect_conservation(kind, lateral, true);
    }
  }
}

// A dh/dt = -20 h^1.5 gives h = (1 + 10 t / A)^-2.
TEST(StructureConservation, APoolDrainsOverItsSpillwayAsTheClosedFormSays) {
  // Four segments of 500 m by 500 m make A = 1e6 m2, and the head starts at 9 - 8 = 1 m. After one
  // day it is 1.864^-2 = 0.288 m.
  Scenario s(Basin{.segments = 4, .length = 500, .width = 500, .layers = 11, .level = 9});
  s.chezy_friction(60);
  Spillway& spillway = s.spillway(s.last_segment(), 0);
  spillway.lateral = false;
  spillway.spillway_crest_elevation = 8;
  spillway.free = {20, 1.5};
  Simulation run(s.finish(), s.directory());
  run_until(run, 2);

  const double head = std::pow(1 + 10 * seconds_per_day / 1e6, -2);
  EXPECT_NEAR(run.model().surface.ELWS(3) - 8, head, 0.01 * head);
}

}  // namespace
}  // namespace pelmaridon
