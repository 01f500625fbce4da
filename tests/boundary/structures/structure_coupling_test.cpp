/*
 * Checks how gates, pumps and pipes move water between branches in one computation of the boundary
 * flows. Helpers place a structure in a small two-branch model, FlowStep runs the computation, and
 * the tests read the results back from the model as joined inflow, outflow, tributaries,
 * withdrawals and cell sources; one test asks end_levels for water levels directly. Structures are
 * reached by reference inside the model, so a test can change one and compute again. They must be
 * placed before FlowStep is built, because its constructor already computes.
 */
#include <limits>

#include <gmock/gmock.h>

#include "boundary/boundary_flows.hpp"
#include "boundary/structures/end_levels.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/two_pools.hpp"
#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum Position : bool { in_line = false, lateral = true };

/// Each end draws from layer 7 alone, at elevation 4.5 m.
void connect(const Model& model, HydraulicStructure& structure, int from, int to,
             Position position) {
  const auto end = [&](int segment) {
    const int JB = branch_of_segment(model.branches, segment);
    return StructureEnd{segment, JB, JB, {}, 7, 7};
  };
  structure.upstream = end(from);
  structure.downstream = end(to);
  structure.lateral = position;
  structure.place = {"hm_con.npt", 77};
}

// Under flow control the opening is the flow itself, so a negative value turns the water back. The
// result refers to the model's own gate, which lets a caller add gas transfer or a separate intake
// afterwards.
Gate& set_gate(Model& model, int number, int from, int to, Position position, double flow) {
  Gate& gate = model.structures.gates(number);
  connect(model, gate, from, to, position);
  gate.gate_control = GateControl::flow;
  gate.gate_opening = flow;
  gate.gate_sill_elevation = 4.5;
  return gate;
}

Pump& set_pump(Model& model, int from, int to, Position position, double flow) {
  Pump& pump = model.structures.pumps(1);
  connect(model, pump, from, to, position);
  pump.pump_centreline_elevation = 4.5;
  pump.pump_end_day = 100;
  pump.pump_flow = flow;
  return pump;
}

// Computes once on construction; compute() repeats it with the same flows and junctions, after a
// change to the model. The model is held by reference and must outlive this object.
struct FlowStep {
  explicit FlowStep(Model& subject) : model(subject) { compute(); }
  void compute() { compute_boundary_flows(model, flows, junctions); }

  // Stays first: members are initialised in the order of declaration, and the two below are built
  // from it.
  Model& model;
  BoundaryFlows flows{model};
  JunctionMapping junctions{model};
};

double source_of_segment(const Model& model, int I) {
  double sum = 0;
  for (const double flow : model.hydro.cell_flow_source_sink.slice(I)) sum += flow;
  return sum;
}

TEST(StructureCoupling, TheWaterThatLeavesArrivesOnce) {
  enum Inlet { open, head, continued };
  const struct {
    const char* name;
    bool pump;
    int from, to;
    Position position;
    Inlet inlet;
    double flow;
    int drawn_from;
    int tributary_segment;  ///< 0 for a joined inflow
  } cases[] = {
      {"side to side", false, 3, 8, lateral, open, 2, 3, 8},
      {"a lateral gate never joins", false, 3, 7, lateral, open, 2, 3, 7},
      {"a lateral pump does", true, 3, 7, lateral, open, 2, 3, 0},
      {"but not at a head", true, 3, 7, lateral, head, 2, 3, 7},
      {"from a dry segment", false, 2, 8, lateral, open, 2, 3, 8},
      {"end to end", false, 4, 7, in_line, open, 2, 4, 0},
      {"end to side", false, 4, 8, in_line, open, 2, 4, 8},
      {"into a head", false, 4, 7, in_line, head, 2, 4, 7},
      {"into a continued branch", true, 4, 7, in_line, continued, 2, 4, 7},
      {"off the last segment", false, 3, 7, in_line, open, 2, 4, 0},
      {"backward", false, 4, 7, in_line, open, -2, 7, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = two_pools::make({.gate_count = !c.pump, .pump_count = c.pump});
    // Leaves segment 2 dry, so that a gate placed there has to draw from segment 3.
    model.branches(1).CUS = 3;
    two_pools::add_outlet(model, 1, 9.5, 30);  // warm water that leaves the model
    model.branches(2).upstream.head_boundary = c.inlet == head;
    model.branches(2).branch_upstream_joined_in_line = c.inlet == continued;
    if (c.pump) set_pump(model, c.from, c.to, c.position, c.flow);
    if (!c.pump) set_gate(model, 1, c.from, c.to, c.position, c.flow);
    // The constructor has already computed, so this is the second time on one model. Sources added
    // on top of the old ones would show: end to side, the net flow would be -28 instead of -30.
    FlowStep(model).compute();

    const Stream& joined = model.branches(2).flows.joined_inflow;
    // Water that only changes branch cancels out, and the outlet's 30 remains. End to side, the
    // sum is 0 - 32 + 2; side to side, it is 0 - 30 - 2 + 2.
    double net = joined.flow - model.branches(1).flows.outflow.flow;
    for (const int I : one_to(10)) net += source_of_segment(model, I);
    EXPECT_NEAR(net, -30, 1e-12);

    const Tributary& tributary = model.tributaries(1);
    const bool joins = c.tributary_segment == 0;
    const Stream arrived = joins ? joined : Stream{tributary.QTR, tributary.TTR, tributary.CTR};
    EXPECT_EQ(arrived.flow, 2);
    EXPECT_DOUBLE_EQ(arrived.temperature, two_pools::temperature(7, c.drawn_from));
    EXPECT_DOUBLE_EQ(arrived.concentration(model.layout.dissolved_oxygen_index),
                     two_pools::oxygen(7, c.drawn_from));
    EXPECT_EQ(tributary.ITR, c.tributary_segment);
    EXPECT_EQ(model.withdrawals(1).withdrawal_structure_mark, joins && c.position == lateral);
  }
}

TEST(StructureCoupling, GasTransferActsOnceAndOnlyOnTheStructuresOwnWater) {
  const double T = two_pools::temperature(7, 4);
  const double above = two_pools::oxygen(7, 4);
  const double saturation = oxygen_saturation(T, 1);
  const double below = saturation - (saturation - above) / (1 + 0.38 * 0.89 * (1 + 0.046 * T));
  for (const auto& [to, position] : {std::pair{7, in_line}, {8, in_line}, {8, lateral}}) {
    Model model = two_pools::make({.gate_count = 2});
    OutletStructure& turbine = two_pools::add_outlet(model, 1, 4.5, 3);
    turbine.structure_top_layer = turbine.structure_bottom_layer = 7;
    set_gate(model, 1, 4, to, position, 1).gas = {true, 3, 1, 1, 1};
    set_gate(model, 2, 4, 0, in_line, 0);
    const FlowStep step(model);

    const int DO = model.layout.dissolved_oxygen_index;
    EXPECT_NEAR(to == 7 ? model.branches(2).flows.joined_inflow.concentration(DO)
                        : model.tributaries(1).CTR(DO),
                below, 1e-12);
    // In line, the outflow mixes 3 parts of untreated turbine water with 1 part from the gate. A
    // lateral gate takes its water from the side, so the outflow is the turbine's alone.
    EXPECT_NEAR(model.branches(1).flows.outflow.concentration(DO),
                position == in_line ? (3 * above + below) / 4 : above, 1e-12);
  }
}

TEST(StructureCoupling, IntakesAndMarksFollowTheEntriesWhenAFlowTurns) {
  Model model = two_pools::make({.gate_count = 3, .pump_count = 1});
  const Pump& idle = set_pump(model, 4, 8, in_line, 0);
  Gate& turning = set_gate(model, 1, 4, 8, in_line, 1);
  const Gate& aerating = set_gate(model, 2, 3, 0, lateral, 1);
  const Gate& last = set_gate(model, 3, 4, 0, in_line, -1);  // nothing comes in from outside
  model.structures.gates(1).gas = model.structures.gates(2).gas = {true, 1, 0, 120};

  FlowStep step(model);
  EXPECT_EQ(model.branches(1).outlets(idle.intake.number).release.temperature, missing_value);
  EXPECT_EQ(model.dimensions.step_tributary_count, 1);
  EXPECT_EQ(aerating.intake.number, 1);
  EXPECT_TRUE(model.withdrawals(1).gas.gas_on);
  EXPECT_EQ(last.flow, 0);
  EXPECT_EQ(last.intake.number, 3);

  // Turning the gate frees its outlet in branch 1 and makes it a withdrawal from segment 8. The
  // last gate therefore moves from outlet 3 to 2, and the aerating gate from withdrawal 1 to 2.
  turning.gate_opening = -1;
  step.compute();
  EXPECT_EQ(turning.intake.kind, Intake::Kind::reversed);
  // Entry 1 now belongs to the turned gate. The mark that the aerating gate left there has to go,
  // although the turned gate has gas transfer set too.
  EXPECT_FALSE(model.withdrawals(1).gas.gas_on);
  EXPECT_EQ(model.tributaries(1).CTR(model.layout.dissolved_oxygen_index), two_pools::oxygen(7, 8));
  EXPECT_EQ(aerating.intake.number, 2);
  EXPECT_TRUE(model.withdrawals(2).gas.gas_on);
  EXPECT_EQ(last.intake.number, 2);
}

TEST(StructureCoupling, AGateWithAnIntakeOfItsOwnDrawsThereAndNotAtItsSill) {
  Model model = two_pools::make({.gate_count = 1});
  set_gate(model, 1, 3, 0, lateral, 1).gate_egt2_elevation = 2.5;
  const FlowStep step(model);
  EXPECT_EQ(model.withdrawals(1).withdrawal_elevation, 2.5);
}

TEST(StructureCoupling, MisplacedInLineStructuresAreWarnedOf) {
  Model model = two_pools::make({.gate_count = 2});
  model.branches(2).downstream.head_boundary = true;
  set_gate(model, 1, 3, 0, in_line, 1);
  set_gate(model, 2, 9, 0, in_line, 1);
  const FlowStep step(model);
  EXPECT_THAT(model.warnings.pending(),
              ElementsAre(HasSubstr("line 77: gate 1 is placed DOWN, but not in the last segment"),
                          HasSubstr("gate 2 is placed DOWN, but its branch ends in a head")));
  // Gate 2 still takes its water, but as a sink in segment 9 and not through the outflow of a
  // branch that ends in a head.
  EXPECT_EQ(source_of_segment(model, 9), -1);
  EXPECT_EQ(model.branches(2).flows.outflow.flow, 0);
}

TEST(StructureCoupling, LevelsAreCarriedToTheFacesAlongTheLivingSurface) {
  Model model = two_pools::make({.gate_count = 1});
  for (const int I : one_to(10)) model.surface.ELWS(I) = 10 - 0.2 * I;
  const auto levels = [&](int from, int to, Position position) {
    // The -1 is the level reported for an end without a segment, as when the gate leads to segment
    // 0.
    const EndLevels ends = end_levels(model, set_gate(model, 1, from, to, position, 0), -1);
    return std::vector{ends.upstream, ends.downstream};
  };
  const auto are = [](double upstream, double downstream) {
    return ElementsAre(testing::DoubleEq(upstream), testing::DoubleEq(downstream));
  };
  // In line, the slope is carried half a segment on to the face: levels of 9.4 and 9.2 in segments
  // 3 and 4 give 9.1, and 8.4 and 8.6 in segments 8 and 7 give 8.7.
  EXPECT_THAT(levels(4, 7, in_line), are(9.1, 8.7));
  EXPECT_THAT(levels(4, 8, lateral), are(9.2, 8.4));

  model.branches(1).CUS = 4;  // the levels above it stay where the water left them
  EXPECT_THAT(levels(2, 0, lateral), are(9.2, -1));
  // Segment 4 is now the only living one of its branch, so there is no slope to carry on and the
  // face takes its level.
  EXPECT_THAT(levels(4, 0, in_line), are(9.2, -1));
}

TEST(StructureCoupling, AFlowThatCannotBeFoundEndsTheRun) {
  Model model = two_pools::make({.gate_count = 1, .pipe_count = 1});
  model.time.JDAY = 12.5;
  set_gate(model, 1, 4, 7, lateral, std::numeric_limits<double>::infinity());
  Pipe& pipe = model.structures.pipes(1);
  connect(model, pipe, 4, 7, lateral);
  const auto message = [&] { return error_message([&] { const FlowStep step(model); }); };
  EXPECT_EQ(message(), "hm_con.npt, line 77: gate 1 has a flow that is not finite on day 12.500");

  pipe.pipe_diameter = 1;  // and no length
  // The gate's flow is still infinite, so this message also shows that pipes are computed before
  // gates.
  EXPECT_THAT(message(), HasSubstr("pipe 1 needs more than ten million sub-steps"));
}

}  // namespace
}  // namespace pelmaridon
