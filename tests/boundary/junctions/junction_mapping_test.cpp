/*
 * Checks what happens to water, heat, constituents and momentum where the end of one branch meets
 * a segment of another whose layers may differ in height, elevation and number. Network builds
 * three small branches, join() records what crossed an end in the last step, and the tests then
 * run a JunctionMapping and read the source terms or boundary cells. Geometry and temperatures are
 * round numbers, so that the expected values can be worked out by hand from overlapping layer
 * heights.
 */
#include "boundary/junctions/junction_mapping.hpp"

#include <array>
#include <cmath>
#include <numeric>

#include <gmock/gmock.h>

namespace pelmaridon {
namespace {

using testing::DoubleNear;
using testing::Pointwise;
using Values = std::vector<double>;

constexpr int KT = 2;
constexpr double step = 50.0;     // [s]
constexpr double length = 100.0;  // of every segment [m]
constexpr double width = 10.0;    // of every cell [m]
// Far outside the real temperatures, so that even a small share of such a cell in a mean breaks
// the tolerance.
constexpr double dry = -1000.0;   // in cells whose values must not be used

// Pointwise also compares the lengths, so a column with a wrong number of wet layers fails too.
testing::Matcher<Values> near(Values values, double factor = 1.0) {
  for (double& value : values) value *= factor;
  return Pointwise(DoubleNear(1e-11), values);
}

/// Level layers of one height from `top` down, under a surface at 100 m.
struct Stack {
  double top;
  double height;
  int layers;
};

/// Three branches of three segments: 2-4 and 7-9 in waterbody 1, and 12-14 in waterbody 2.
struct Network {
  Network(Stack first, Stack second) {
    activate_constituents(model, {1, 3});
    model.time.DLT = step;
    model.waterbodies(1).waterbody_first_branch = 1;
    model.waterbodies(1).waterbody_last_branch = 2;
    model.waterbodies(2).waterbody_first_branch = model.waterbodies(2).waterbody_last_branch = 3;
    for (const int JB : one_to(3)) {
      Branch& branch = model.branches(JB);
      branch.waterbody = JB < 3 ? 1 : 2;
      branch.branch_upstream_segment = branch.CUS = 5 * JB - 3;
      branch.branch_downstream_segment = 5 * JB - 1;
      for (const int I : branch.all_segments_and_boundaries()) lay(I, JB < 3 ? first : second);
    }
  }

  // The surface layer alone is stretched or cut to meet the surface at 100 m: with its top at 99
  // and a height of 1 it is 2 m thick, with its top at 100.5 only 0.5 m. The bottom layer has to
  // be set before the loop, where layers(I) decides which cells are marked dry.
  void lay(int I, Stack stack) {
    model.grid.segment_length(I) = length;
    model.grid.segment_bottom_layer(I) = model.grid.right_face_bottom_layer(I) = 1 + stack.layers;
    model.surface.ELWS(I) = 100.0;
    for (const int K : one_to(model.dimensions.layer_count)) {
      const double thickness = stack.height + (K == KT ? 100.0 - stack.top : 0.0);
      model.grid.layer_top_elevation(K, I) = stack.top - (K - KT) * stack.height;
      model.geometry.geometry_width(K, I) = width;
      model.geometry.right_face_layer_area(K, I) = width * stack.height;
      model.surface.H2(K, I) = thickness;
      model.geometry.cell_area_2(K, I) = model.surface.BHR1(K, I) = model.surface.BHR2(K, I) =
          width * thickness;
      set_water(K, I, layers(I).contains(K) ? 20.0 : dry);
    }
  }

  /// Constituent 3 mirrors the temperature, doubled.
  void set_water(int K, int I, double temperature) {
    model.heat.T1(K, I) = model.heat.T2(K, I) = temperature;
    model.constituents.start_concentration(K, I, 3) =
        model.constituents.constituent_concentration(K, I, 3) = 2 * temperature;
  }
  void set_water(int I, const Values& temperatures) {
    for (int K = KT; const double temperature : temperatures) set_water(K++, I, temperature);
  }

  /// Lets water of 20 C pass an end downstream in the last step [m3/s].
  BranchEnd& join(int JB, Side side, int far_segment, const Values& flows = {}) {
    Branch& branch = model.branches(JB);
    BranchEnd& end = side == Side::upstream ? branch.upstream : branch.downstream;
    end.head_boundary = end.internal_head = true;
    end.head_segment = end.current_head_segment = far_segment;
    end.head_branch = branch_of_segment(model.branches, far_segment);
    for (int K = KT; const double flow : flows) {
      end.layer_volume(K) = flow * step;
      end.layer_energy(K) = 20 * flow * step;
      end.layer_mass(K++, 3) = 40 * flow * step;
    }
    return end;
  }

  // The volumes of all branches are exchanged before the heat and constituents of any. Joins and
  // water have to be in place before the call, because the mapping is constructed here from the
  // model.
  void exchange() {
    JunctionMapping mapping(model);
    for (const LoopCursors at : each_branch(model)) mapping.exchange_head_volumes(model, at);
    for (const LoopCursors at : each_branch(model)) {
      mapping.exchange_head_heat(model, at);
      mapping.exchange_head_constituents(model, at);
    }
  }

  Range layers(int I) const { return model.grid.wet_layers(KT, I); }
  LoopCursors at(int JB) const { return cursors_of_branch(model, JB); }

  Values column(const PerCell& field, int I) const {
    Values values;
    for (const int K : layers(I)) values.push_back(field(K, I));
    return values;
  }
  Values column(const ConstituentField& field, int I) const {
    Values values;
    for (const int K : layers(I)) values.push_back(field(K, I, 3));
    return values;
  }

  /// Segment I, and no other, has received `factor` times these flows, of water at 20 C.
  void expect_received(int I, const Values& flows, double factor = 1.0) const {
    const PerCell& sources = model.hydro.cell_flow_source_sink;
    EXPECT_THAT(column(sources, I), near(flows, factor));
    EXPECT_THAT(column(model.heat.cell_heat_source_sink, I), near(flows, 20 * factor));
    EXPECT_THAT(column(model.constituents.external_source_sink, I), near(flows, 40 * factor));
    // The sum runs over the whole field, including other segments and the cells below the bed of
    // segment I, which column() leaves out.
    EXPECT_NEAR(std::reduce(sources.begin(), sources.end()),
                factor * std::reduce(flows.begin(), flows.end()), 1e-12);
  }

  Model model =
      make_model({.waterbody_count = 2, .branch_count = 3, .segment_count = 15, .layer_count = 10});
};

/// Flows in the layers of one stack, and what the layers of another make of them.
struct StackPair {
  const char* name;
  Stack source;
  Values flows;
  Stack receiver;
  Values received;
};

// Flows are split by the height that the layers share. In HalfALayerOffset the second receiving
// layer spans 99.5 to 98.5 m and gets half of 4 and half of -2, which is 1. Water from below the
// receiving bed goes into the lowest layer: in ReceivingBedHigher that layer gets 1 + 1 from its
// own height and 8 + 16 from beneath, 26 in all. The totals of flows and received therefore agree
// in each row.
const std::array<StackPair, 8> stack_pairs{{
    {"Equal", {100, 1, 3}, {4, -2, 1}, {100, 1, 3}, {4, -2, 1}},
    {"TwiceAsFine", {100, 2, 2}, {4, -2}, {100, 1, 4}, {2, 2, -1, -1}},
    {"TwiceAsCoarse", {100, 1, 4}, {4, -2, 1, 8}, {100, 2, 2}, {2, 9}},
    {"HalfALayerOffset", {100, 1, 3}, {4, -2, 8}, {100.5, 1, 4}, {2, 1, 3, 4}},
    {"ReceivingBedHigher", {100, 1, 5}, {4, 2, 1, 8, 16}, {100, 1.5, 2}, {5, 26}},
    {"ReceivingBedLower", {100, 1, 3}, {4, 2, 1}, {100, 2, 4}, {6, 1, 0, 0}},
    {"SurfaceAboveItsLayer", {99, 1, 2}, {4, 1}, {100, 1, 3}, {2, 2, 1}},
    {"SingleLayers", {100, 3, 1}, {5}, {100, 1, 1}, {5}},
}};

class LayerStacks : public testing::TestWithParam<StackPair> {};
INSTANTIATE_TEST_SUITE_P(Junctions, LayerStacks, testing::ValuesIn(stack_pairs),
                         [](const auto& row) { return row.param.name; });

TEST_P(LayerStacks, AnInternalHeadPassesOnAllWaterHeatAndMass) {
  const StackPair& pair = GetParam();
  const double volume = step * std::reduce(pair.flows.begin(), pair.flows.end());
  for (const Side side : {Side::upstream, Side::downstream}) {
    Network network(pair.source, pair.receiver);
    network.join(1, side, 13, pair.flows);
    network.exchange();

    // Flow downstream leaves branch 1 at its downstream end and feeds segment 13, but at the
    // upstream end it is drawn out of segment 13.
    const double sign = side == Side::downstream ? 1.0 : -1.0;
    network.expect_received(13, pair.received, sign);
    const Branch& far = network.model.branches(3);
    EXPECT_EQ(sign > 0 ? far.volumes.branch_downstream_head_volume
                       : far.volumes.branch_upstream_head_volume,
              sign * volume);
    EXPECT_EQ(sign > 0 ? far.energies.branch_downstream_head_energy
                       : far.energies.branch_upstream_head_energy,
              sign * 20 * volume);
  }
}

TEST_P(LayerStacks, TwoBranchesIntoOneSegmentAddUp) {
  const StackPair& pair = GetParam();
  Network network(pair.source, pair.receiver);
  Values doubled = pair.flows;
  for (double& flow : doubled) flow *= 2;
  network.join(1, Side::downstream, 13, pair.flows);
  network.join(2, Side::downstream, 13, doubled);
  network.exchange();
  // The flows arrive once from branch 1 and twice from branch 2, so a mapping that overwrote
  // instead of adding would give 1 or 2 here.
  network.expect_received(13, pair.received, 3.0);
}

TEST_P(LayerStacks, ABranchInLineTakesOverAllTheFlowAtItsTemperature) {
  const StackPair& pair = GetParam();
  Network network(pair.source, pair.receiver);
  Model& model = network.model;
  // With internal_head cleared, branch 3 continues the channel of segment 4 and takes its flow
  // through boundary segment 11.
  network.join(3, Side::upstream, 4).internal_head = false;
  for (int K = KT; const double flow : pair.flows) {
    model.hydro.U(K, 4) = flow / model.surface.BHR1(K, 4);
    ++K;
  }
  // Stale values show which cells are written. The velocity of 9 must be replaced in all wet
  // layers, even by 0, while the temperature of 7 stays where no flow arrives, as in the two
  // lowest layers of ReceivingBedLower.
  model.hydro.U.slice(11).fill(9.0);
  network.set_water(11, Values(pair.received.size(), 7.0));

  JunctionMapping mapping(model);
  mapping.map_upstream_head_surface(model, network.at(3));
  mapping.map_upstream_head_constituents(model, network.at(3));

  for (int K = KT; const double flow : pair.received) {
    EXPECT_NEAR(model.hydro.U(K, 11) * model.surface.BHR1(K, 11), flow, 1e-12) << "layer " << K;
    EXPECT_NEAR(model.heat.T1(K, 11), flow == 0 ? 7.0 : 20.0, 1e-12) << "layer " << K;
    ++K;
  }
}

TEST(Junctions, CrossingWaterIsTheUpwindMeanByCrossSection) {
  for (const Side side : {Side::upstream, Side::downstream}) {
    Network network({100, 1, 4}, {100, 2, 2});
    const int E = side == Side::upstream ? 2 : 4;
    const int left = side == Side::upstream ? 1 : 4;
    network.join(1, side, 13, {1, 1, -1, -2});
    // The face lies between segments left and left + 1. Flow is downstream in the upper two layers
    // and upstream in the lower two, so the first pair takes its water from the left and the
    // second from the right. The cells on the other side are dry and would spoil the mean.
    network.set_water(left, {20, 12, dry, dry});
    network.set_water(left + 1, {dry, dry, 10, 5});
    network.model.geometry.cell_area_2(2, E) = 30;
    network.model.geometry.geometry_width(5, E) = 2.5;
    network.exchange();

    const double sign = side == Side::downstream ? 1.0 : -1.0;
    // The upper pair is weighted 30 : 10 by cell area and the lower pair 10 : 2.5 by width, giving
    // heats of 36 and -27. Weighting by flow would give 32 and -20 instead.
    const Values heat{2 * (0.75 * 20 + 0.25 * 12), -3 * (0.8 * 10 + 0.2 * 5)};
    EXPECT_THAT(network.column(network.model.heat.cell_heat_source_sink, 13), near(heat, sign));
    EXPECT_THAT(network.column(network.model.constituents.external_source_sink, 13),
                near(heat, 2 * sign));
  }
}

TEST(Junctions, WaterBehindAClosedFaceDoesNotCross) {
  Network network({100, 1, 4}, {100, 1, 2});
  // The bed of boundary segment 5 closes the face below layer 3. The lower receiving layer also
  // collects what lies deeper, so without this limit the 4 C water of layers 4 and 5 would pull
  // its mean down to (20 + 4 + 4) / 3 = 9.3 C.
  network.model.grid.segment_bottom_layer(5) = 3;
  network.set_water(4, {20, 20, 4, 4});
  network.join(1, Side::downstream, 13, {1, 2});
  network.exchange();
  network.expect_received(13, {1, 2});
}

TEST(Junctions, ASlopingBranchMeetsTheFarSegmentAtItsOuterFace) {
  for (const Side side : {Side::upstream, Side::downstream}) {
    Network network({100, 1, 2}, {100, 1, 3});
    network.model.branches(1).branch_slope_sine = 0.005;  // 0.25 m in half a segment
    network.join(1, side, 13, {4, 8});
    network.exchange();
    // The downstream face lies 0.25 m lower, so the receiving layers get 0.75 * 4 = 3, 0.25 * 4 +
    // 0.75 * 8 = 7 and 0.25 * 8 = 2. The upstream face lies 0.25 m higher, so the top layer gets
    // all of the 4 and a quarter of the 8, and the next layer the other 6, both drawn out.
    network.expect_received(13, side == Side::downstream ? Values{3, 7, 2} : Values{-6, -6, 0});
  }
}

TEST(Junctions, WithinAWaterbodyADrySegmentsSuccessorTakesAllDownToItsBed) {
  Network network({100, 1, 3}, {100, 1, 3});
  network.model.branches(2).CUS = 8;
  network.join(1, Side::downstream, 7, {4, -2, 1}).current_head_segment = 8;
  network.model.grid.segment_bottom_layer(8) = 3;
  network.join(1, Side::upstream, 8, {1, 1, 1});
  network.exchange();
  // Layer 3 is the bed of segment 8 and also takes the flow of layer 4. The downstream end brings
  // 4 and -2 + 1 = -1, and the upstream end draws 1 and 1 + 1 = 2.
  network.expect_received(8, {3, -3});
}

TEST(Junctions, BranchesJoinedEndToEndAreOneChannel) {
  Network network({100, 1, 2}, {100, 1, 2});
  network.join(1, Side::downstream, 12, {4, 2});
  // Branch 3 now takes the flow over through its own upstream end. A source in segment 12 on top
  // of that would count the same water twice.
  network.join(3, Side::upstream, 4).internal_head = false;
  network.exchange();
  network.expect_received(12, {0, 0});
  EXPECT_EQ(network.model.branches(3).volumes.branch_downstream_head_volume, 0.0);
}

TEST(Junctions, BoundaryCellsShowTheFarWaterAtTheirOwnElevations) {
  struct Case {
    const char* what;
    Stack own;
    double far_slope;
    Values expected;
    int closed_layers = 0;
  };
  // The far layers are 1 m thick, and as wide as 3 : 1 : 1 : 1.
  for (const Case& row : {
           Case{"coarser", {100, 2, 2}, 0.0, {19, 10}},
           Case{"shallower", {100, 1.5, 2}, 0.0, {136.0 / 7, 40.0 / 3}},
           Case{"deeper, and closed under the far bed", {100, 3, 3}, 0.0, {17.6, 8, 7}, 1},
           Case{"deeper, and open there", {100, 3, 3}, 0.0, {17.6, 8, 8}},
           Case{"above the far surface", {102, 1, 4}, 0.0, {20, 20, 20, 16}},
           Case{"far face 0.5 m higher", {100, 1, 2}, 0.01, {136.0 / 7, 14}},
       }) {
    SCOPED_TRACE(row.what);
    Network network(row.own, {100, 1, 4});
    Model& model = network.model;
    model.surface.ELWS(4) = row.own.top;
    model.grid.right_face_bottom_layer(4) -= row.closed_layers;
    model.branches(3).branch_slope_sine = row.far_slope;
    model.geometry.cell_area_2(KT, 13) = 3 * width;
    network.set_water(13, {20, 16, 12, 8});
    network.set_water(5, Values(row.expected.size(), 7.0));
    // Makes T1 differ from T2 in the far segment, so that a boundary value taken from the wrong
    // field shows. It has to follow set_water(), which writes both.
    for (const int K : network.layers(13)) model.heat.T1(K, 13) *= 3;
    network.join(1, Side::downstream, 13);
    JunctionMapping(model).map_downstream_head_constituents(model, network.at(1));

    const ConstituentState& state = model.constituents;
    EXPECT_THAT(network.column(model.heat.T2, 5), near(row.expected));
    EXPECT_THAT(network.column(state.start_concentration, 5), near(row.expected, 2));
    EXPECT_NEAR(model.heat.T1(KT, 5), 3 * row.expected[0], 1e-12);
    EXPECT_EQ(state.solved_concentration(KT, 5, 3), state.start_concentration(KT, 5, 3));
    EXPECT_EQ(state.constituent_concentration(KT, 5, 3), state.start_concentration(KT, 5, 3));
  }
}

TEST(JunctionMomentum, WithinAWaterbodyOnlyArrivingWaterPushesAndStirs) {
  for (const Side side : {Side::upstream, Side::downstream}) {
    Network network({100, 2, 2}, {100, 1, 2});
    Model& model = network.model;
    const int E = side == Side::upstream ? 2 : 4;
    // Turns the signs so that at either end the upper layer sends 10 m3/s into segment 8 and the
    // lower one draws 4 m3/s out of it.
    const double out = side == Side::upstream ? -1.0 : 1.0;
    network.join(1, side, 8, {10 * out, -4 * out});
    model.hydro.U(2, E) = 0.5 * out;
    model.hydro.U(3, E) = -0.2 * out;
    model.grid.segment_orientation(E) = std::atan2(0.8, -0.6);
    model.hydro.junction_momentum_lateral(3, 8) = 2.0;  // from a tributary
    model.hydro.RHO.fill(1000.0);
    model.waterbodies(1).interfacial_friction_factor = 0.08;
    JunctionMapping(model).add_junction_momentum(model, network.at(2));

    EXPECT_THAT(network.column(model.hydro.junction_momentum_longitudinal, 8),
                near({0.5 * -0.6 * 10 * out / length, 0}));
    EXPECT_THAT(network.column(model.hydro.junction_momentum_lateral, 8), near({8, 2}));
    // The lateral flows of 8 and 2 m3/s pass a side 100 m long and 2 m high, at 0.04 and 0.01 m/s.
    // The tributary's share thus stirs too. The factor is the density times an eighth of the
    // friction factor, 0.08 / 8 = 0.01.
    EXPECT_THAT(network.column(model.turbulence.additional_shear_term, 8),
                near({0.04 * 0.04, 0.01 * 0.01}, 1000 * 0.01));
  }
}

TEST(JunctionMomentum, BetweenWaterbodiesFlowInEitherDirectionCounts) {
  struct Case {
    Stack receiver;
    Values flows;   // into the receiving layers [m3/s]
    Values speeds;  // that they feel [m/s]
  };
  // The joining layers are 2 m thick and carry 8 and -4 m3/s.
  for (const Case& row : {
           Case{{100, 2, 3}, {8, 4, 0}, {0.4, 0.2, 0}},
           Case{{100, 1, 3}, {4, 4, 2}, {0.8, 0.8, 0.4}},
           Case{{100, 3, 2}, {6, 2}, {8.0 / 30, 2.0 / 30}},
       }) {
    Network network({100, 2, 2}, row.receiver);
    Model& model = network.model;
    network.join(1, Side::downstream, 13, {8, -4});
    model.hydro.U(2, 4) = 0.4;
    model.hydro.U(3, 4) = -0.2;
    model.grid.segment_orientation(13) = std::atan2(0.8, -0.6);
    JunctionMapping(model).add_junction_momentum(model, network.at(3));

    Values momentum = row.flows;
    for (std::size_t n = 0; n < momentum.size(); ++n) momentum[n] *= row.speeds[n];
    EXPECT_THAT(network.column(model.hydro.junction_momentum_longitudinal, 13),
                near(momentum, 0.6 / length));
    EXPECT_THAT(network.column(model.hydro.junction_momentum_lateral, 13), near(row.flows, 0.8));
  }
}

}  // namespace
}  // namespace pelmaridon
