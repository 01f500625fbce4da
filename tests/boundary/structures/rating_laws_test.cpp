/*
 * Compares the flow laws of spillways and gates, the switching of a pump and the oxygen gained in
 * a fall with values worked out by hand. Cases give the upstream and the downstream level, and a
 * negative flow runs from downstream to upstream.
 */
#include "boundary/structures/rating_laws.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "boundary/structures/gas_transfer.hpp"

namespace pelmaridon {
namespace {

// Every law has its own coefficient, so the flow tells which one was used. Crests lie at 10 m.

struct Case {
  const char* name;
  WeirConditions water;
  double flow;
};

TEST(RatingLaws, Spillway) {
  Spillway spillway;
  spillway.downstream.segment = 7;
  spillway.spillway_crest_elevation = 10;
  spillway.free = {2, 1.5};
  spillway.submerged = {3, 0.5};
  // The limit lies near two thirds of the upstream head: 2.67 / 4 is still free and 2.69 / 4 is
  // not. An approach velocity of 1 m/s adds 0.05 m to the head in this comparison, 2.69 / 4.05,
  // but not to the flow, which stays 16.
  const Case cases[] = {
      {"dry", {{9.9, 9.9}}, 0},
      {"free", {{14, 5}}, 16},
      {"just under the modular limit", {{14, 12.67}}, 16},
      {"just over it", {{14, 12.69}}, 3 * std::sqrt(1.31)},
      {"freed by the approach velocity", {{14, 12.69}, 1.0}, 16},
      {"submerged and backward", {{11, 15}}, -6},
      {"spilling backward", {{1, 14}}, -16},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(spillway_flow(spillway, c.water), c.flow, 1e-12) << c.name;

  // Without a submerged coefficient the free law holds up to any tailwater.
  spillway.submerged.coefficient = 0;
  EXPECT_EQ(spillway_flow(spillway, {{14, 13.9}}), 16);
}

Gate gate_with_all_laws() {
  Gate gate;
  gate.downstream.segment = 7;
  gate.gate_sill_elevation = 10;
  gate.gate_opening = 4;
  gate.free_weir = {2, 1.5};
  gate.submerged_weir = {3, 0.5};
  gate.free_orifice = {5, 0.5, 1};
  gate.submerged_orifice = {7, 0.5, 0.5};
  return gate;
}

TEST(RatingLaws, Gate) {
  // The gate acts as a weir while its opening of 4 is large against the head, as at 4 / 5, and as
  // an orifice at 4 / 9. With the tailwater at 11, above the sill, the free weir's head is 15 - 11
  // = 4, not 5.
  const Case cases[] = {
      {"dry", {{10, 10}}, 0},
      {"free weir", {{14, 5}}, 16},
      {"free weir over a raised tailwater", {{15, 11}}, 16},
      {"submerged weir", {{14, 13}}, 3},
      {"free orifice", {{19, 5}}, 5 * 3 * 4},
      {"submerged orifice", {{30, 26}}, 7 * 2 * 2},
      {"submerged orifice, backward", {{26, 30}}, -7 * 2 * 2},
      {"spilling backward", {{1, 14}}, -16},
  };
  const Gate gate = gate_with_all_laws();
  for (const Case& c : cases) EXPECT_NEAR(gate_flow(gate, c.water), c.flow, 1e-12) << c.name;
}

TEST(RatingLaws, TheHeadOfAFreeOrifice) {
  Gate gate = gate_with_all_laws();
  gate.free_weir.coefficient = 0;
  gate.submerged_orifice = {};
  EXPECT_EQ(gate_flow(gate, {{14, 5}}), 40);
  EXPECT_EQ(gate_flow(gate, {{1, 14}}), -40);

  // This field doubles as the level from which the head is measured: 14 - 13 = 1 gives 5 * 4 * 1 =
  // 20. Under sill_elevation control the head counts from the sill again.
  gate.submerged_orifice.opening_exponent = 13;  // an elevation
  EXPECT_EQ(gate_flow(gate, {{14, 5}}), 20);
  EXPECT_EQ(gate_flow(gate, {{4, 14}}), -60);

  gate.gate_control = GateControl::sill_elevation;
  EXPECT_EQ(gate_flow(gate, {{14, 5}}), 40);
}

TEST(RatingLaws, ANegativeOpeningClosesAGateUnlessItIsAFlow) {
  Gate gate = gate_with_all_laws();
  gate.gate_opening = -2;
  EXPECT_EQ(gate_flow(gate, {{19, 5}}), 0);
  // Under this control the opening itself is the flow, sign included.
  gate.gate_control = GateControl::flow;
  EXPECT_EQ(gate_flow(gate, {{19, 5}}), -2);
}

TEST(RatingLaws, APumpSwitchesWithHysteresisWithinItsPeriod) {
  Pump pump{.pump_start_day = 10,
            .pump_end_day = 20,
            .pump_on_elevation = 5,
            .pump_off_elevation = 3,
            .pump_flow = 1};
  // The rows must run in order, since pump_on carries over. At level 4, between the two limits,
  // the pump keeps its state: off on day 10, on on day 12. Both limits and the start day are
  // inclusive, the end day is not.
  const struct {
    double day, level;
    bool runs;
  } history[] = {{9, 6, false},  {10, 4, false}, {10, 5, true}, {12, 4, true},
                 {13, 3, false}, {14, 4, false}, {15, 6, true}, {20, 6, false}};
  for (const auto& [day, level, runs] : history) {
    EXPECT_EQ(switch_pump(pump, level, day), runs) << day;
    EXPECT_EQ(pump.pump_on, runs) << day;
  }
}

TEST(GasTransfer, ThreeEquations) {
  const double saturation = 9.095 * 0.9;  // at 20 C
  // The fall is 2 m at 20 C, so 0.78 is 1 - 0.11 * 2 and 1.92 is 1 + 0.046 * 20.
  const double ratio = 1 + 0.38 * 1.6 * 0.6 * 2 * 0.78 * 1.92;
  const struct {
    GasTransferCoefficients gas;
    double oxygen;
  } cases[] = {
      {{true, 1, 0.5, 110}, 1.15 * saturation},
      {{true, 1, 0.5, 50}, saturation},
      {{true, 1, 5, 110}, 1.45 * saturation},
      {{true, 2, 135, -35, -0.1}, (1.35 - 0.35 / std::exp(1.0)) * saturation},
      {{true, 3, 1.6, 0.6, 2}, saturation - (saturation - 2) / ratio},
      {{true, 3, 1.6, 0.6, 10.3}, 2},  // where the ratio would pass through 0
  };
  const double flow = 283.18;  // 10 000 cubic feet a second
  for (const auto& [gas, oxygen] : cases) {
    EXPECT_NEAR(gas_transfer(gas, flow, 0.9, 20, 2), oxygen, 2e-3);
  }
}

}  // namespace
}  // namespace pelmaridon
