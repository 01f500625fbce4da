/*
 * Checks what finish() derives from the raw input of a scenario: the kinds of branch ends, branch
 * and waterbody numbers, blocked cells, values spread over segments, and switches. A test builds a
 * Scenario, changes its model in place and then calls finish(). The changes have to come first,
 * since the expectations read the Model that finish() returns. Two groups of flags are turned into
 * words, so that one string in a table fixes the flags that are off as well as those that are on.
 */
#include "setup/derived_settings.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "model/kinetic_flux_names.hpp"

namespace pelmaridon {
namespace {

using Source = InitialValue::Source;
using testing::ElementsAre;
using testing::IsEmpty;

// Flow and head have no blank between them, so an end with both flags set gives "flowhead", which
// matches no row of the table.
std::string kind_of(const BranchEnd& end) {
  std::string kind;
  if (end.flow_boundary) kind += "flow";
  if (end.head_boundary) kind += "head";
  if (end.internal_head) kind += " internal";
  if (end.external_head) kind += " external";
  return kind;
}

// The words come in the fixed order joined, in line, fed, and the strings in the table have to
// keep it.
std::string upstream_kind_of(const Branch& branch) {
  std::string kind = kind_of(branch.upstream);
  if (branch.branch_upstream_joined) kind += " joined";
  if (branch.branch_upstream_joined_in_line) kind += " in line";
  if (branch.branch_fed_by_branch_outflow) kind += " fed";
  return kind;
}

TEST(BranchEnds, FollowFromTheCodesOfBothBranches) {
  // An upstream code of 4 names the last segment of the upper branch, but it joins the two in line
  // only when the upper end names segment 7, the first of the lower: {7, 4} is joined, while {0,
  // 4} and {8, 4} stay internal heads. The code -4 joins them as a flow whatever the upper end
  // says, and it is in line again only with 7.
  struct Case {
    int upper_downstream_code;
    int lower_upstream_code;
    std::string upper_end;
    std::string lower_end;
    // 0 stands for no receiving branch. It is 2 just in the rows with -4, where the outflow of the
    // upper branch feeds the lower one.
    int receiving_branch;
  };
  // The upper branch has the segments 2 to 4, and the lower one 7 to 9.
  const std::vector<Case> cases{
      {0, 0, "flow", "flow", 0},
      {-1, -1, "head external", "head external", 0},
      {0, 3, "flow", "head internal", 0},
      {0, 4, "flow", "head internal", 0},
      {8, 4, "head internal", "head internal", 0},
      {7, 3, "head internal", "head internal", 0},
      {7, 4, "head internal", "flow joined in line", 0},
      {0, -4, "flow", "flow joined fed", 2},
      {7, -4, "head internal", "flow joined in line fed", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.upper_downstream_code << ", " << c.lower_upstream_code);
    Scenario s({Basin{.segments = 3}, Basin{.segments = 3}});
    s.model.branches(1).downstream.head_segment = c.upper_downstream_code;
    s.model.branches(2).upstream.head_segment = c.lower_upstream_code;

    const Model model = s.finish();
    const Branch& upper = model.branches(1);
    const Branch& lower = model.branches(2);
    EXPECT_EQ(kind_of(upper.downstream), c.upper_end);
    EXPECT_EQ(upstream_kind_of(lower), c.lower_end);
    EXPECT_EQ(upper.outflow_receiving_branch, c.receiving_branch);
    // Codes 7 and 8 lie in the second basin, which has a waterbody of its own; 0 and -1 name no
    // segment.
    EXPECT_EQ(upper.downstream.head_waterbody, c.upper_downstream_code > 0 ? 2 : 0);
    // Codes 0 and -1 name no segment to look up. The sign of -4 only chooses the kind of joint, so
    // the segment is 4, in branch 1.
    if (std::abs(c.lower_upstream_code) > 1) {
      EXPECT_EQ(lower.upstream.current_head_segment, std::abs(c.lower_upstream_code));
      EXPECT_EQ(lower.upstream.head_branch, 1);
    }
  }
}

TEST(Topology, EverythingInASegmentFindsItsBranchAndWaterbody) {
  // The second basin shares the waterbody of the first, so branch 3 lies in waterbody 2. The two
  // numberings differ, and a mix-up of them would show.
  Scenario s({Basin{}, Basin{.same_waterbody = true}, Basin{}});
  s.pump(s.last_segment(2), s.first_segment(3));
  // The gate gets 0 where the pump has its second segment, and its downstream branch is still
  // expected to be 1, not 0.
  s.gate(s.first_segment(3), 0, 1.0);
  s.tributary(s.first_segment(2), 1.0);
  s.withdrawal(s.last_segment(3), 1.0, 5.0);

  const Model model = s.finish();
  const Pump& pump = model.structures.pumps(1);
  EXPECT_EQ(pump.upstream.branch, 2);
  EXPECT_EQ(pump.upstream.waterbody, 1);
  EXPECT_EQ(pump.downstream.branch, 3);
  EXPECT_EQ(pump.downstream.waterbody, 2);
  EXPECT_EQ(model.structures.gates(1).downstream.branch, 1);
  EXPECT_EQ(model.tributaries(1).tributary_branch, 2);
  EXPECT_EQ(model.withdrawals(1).withdrawal_branch, 3);
}

TEST(Grid, BlockedLayersAreClampedAndAddUp) {
  // Four layers, numbered 2 to 5, have a boundary layer above and one below, so a column prints
  // six marks.
  Scenario s(Basin{.layers = 4});
  // An entry gives a segment, then its first and last blocked layer. The range -5 to 99 is cut to
  // 2 to 5 and leaves the boundary layers open, 5 to 3 runs backwards and blocks nothing, and the
  // two entries of segment 5 add up to layers 2 and 4.
  for (const BlockedCells cells : {BlockedCells{3, -5, 99}, {4, 5, 3}, {5, 2, 2}, {5, 4, 4}}) {
    s.model.grid.blocked_cells.push_back(cells);
  }
  const Model model = s.finish();
  const auto column = [&model](int I) {
    std::string marks;
    for (const bool blocked : model.grid.blocked_cell.slice(I)) marks += blocked ? '#' : '.';
    return marks;
  };
  EXPECT_EQ(column(3), ".####.");
  EXPECT_EQ(column(4), "......");
  EXPECT_EQ(column(5), ".#.#..");
}

TEST(Grid, EachWaterbodySpreadsItsValuesOverItsOwnSegments) {
  // With its two boundary segments each basin takes four, so the first waterbody has segments 1 to
  // 4 and the second 5 to 8.
  Scenario s({Basin{.segments = 2, .slope = 0.75}, Basin{.segments = 2, .layer_height = 3}});
  // The slopes are tangents from right triangles with whole sides: 0.75 gives the sine 3/5 and the
  // cosine 4/5, and 5/12 gives the sine 5/13.
  s.model.branches(1).branch_channel_slope = 5.0 / 12.0;
  s.model.sediment.SOD.fill(1);
  // The input is 1 everywhere, so the 2 found in segments 5 to 8 can come only from this
  // multiplier.
  s.model.waterbodies(2).sediment.segment_rate_multiplier = 2;
  s.model.waterbodies(2).turbulence.wall_roughness_parameter = 7;

  const Model model = s.finish();
  EXPECT_THAT(std::vector(model.sediment.SOD.begin(), model.sediment.SOD.end()),
              ElementsAre(1, 1, 1, 1, 2, 2, 2, 2));
  // Segments 4 and 5 are boundary segments on either side of the border between the waterbodies,
  // so these two lines also show that boundary segments are filled.
  EXPECT_EQ(model.surface.H1(1, 4), 1);
  EXPECT_EQ(model.surface.H1(12, 5), 3);
  EXPECT_EQ(model.turbulence.segment_wall_roughness_parameter(6), 7);
  EXPECT_DOUBLE_EQ(model.branches(1).branch_slope_sine, 0.6);
  EXPECT_DOUBLE_EQ(model.branches(1).branch_slope_cosine, 0.8);
  EXPECT_DOUBLE_EQ(model.branches(1).branch_channel_slope_sine, 5.0 / 13.0);
}

// Every word but the first begins with a blank, so a family switched on without the kinetics gives
// a string that no row expects.
std::string switches_of(const Options& options) {
  std::string on;
  if (options.kinetics_active) on += "kinetics";
  if (options.suspended_solids_active) on += " solids";
  if (options.oxygen_active) on += " oxygen";
  if (options.aeration_on) on += " aeration";
  if (options.phosphorus_active) on += " phosphorus";
  if (options.nitrogen_active) on += " nitrogen";
  if (options.silica_active) on += " silica";
  if (options.zooplankton_active) on += " zooplankton";
  return on;
}

TEST(Switches, FollowTheSimulatedConstituents) {
  const GroupCounts groups{.generic = 1, .solids = 2, .zooplankton = 2};
  // Indices depend on the group counts, so this layout holds for the scenarios of the loop only
  // because they are built with the same counts.
  const ConstituentLayout layout = Scenario(Basin{}, groups).model.layout;
  // Dissolved solids and the generic group leave the kinetics off. Suspended solids are tested
  // with their second group, so looking at the first alone would not pass, and the last row has
  // kinetics without any family.
  const std::vector<std::pair<int, std::string>> cases{
      {layout.dissolved_solids_index, ""},
      {layout.generic_index(1), ""},
      {layout.suspended_solids_index(2), "kinetics solids"},
      {layout.phosphate_index, "kinetics phosphorus"},
      {layout.ammonium_index, "kinetics nitrogen"},
      {layout.nitrate_index, "kinetics nitrogen"},
      {layout.dissolved_silica_index, "kinetics silica"},
      {layout.dissolved_oxygen_index, "kinetics oxygen aeration"},
      {layout.zooplankton_index(1), "kinetics zooplankton"},
      {layout.rpom_n_index, "kinetics"},
  };
  for (const auto& [constituent, expected] : cases) {
    Scenario s(Basin{}, groups);
    // Aeration is asked for in every case but stays on only in the row that simulates oxygen.
    s.model.options.aeration_on = true;
    s.model.waterbodies(1).equation_of_state.dissolved = DissolvedMatter::salinity;
    s.simulate(constituent);
    const Model model = s.finish();
    EXPECT_EQ(switches_of(model.options), expected) << constituent;
    // Salinity is set for the equation of state in every case, and it counts only where
    // constituent 1 is simulated.
    EXPECT_EQ(model.waterbodies(1).equation_of_state.salinity_density(), constituent == 1);
  }
}

TEST(Switches, AnEmptyFamilyIsNotSwitchedOnByTheConstituentAfterIt) {
  Scenario s;
  // A family without groups takes up no indices, so the index where it would start belongs to the
  // next constituent. A check of that index alone would add a further word to the string.
  s.simulate({{s.model.layout.phosphate_index, 0}, {s.model.layout.ldom_p_index, 0}});
  EXPECT_EQ(switches_of(s.finish().options), "kinetics phosphorus");
}

TEST(Switches, OnlyPrintedPhBringsInTheExchangeOfCarbonDioxide) {
  Scenario s({Basin{}, Basin{}});
  s.simulate(s.model.layout.tic_index);
  // Both waterbodies have the same constituent simulated. Printing the derived CO2 does not make
  // the first one compute it, while printing pH does so for the second.
  s.model.waterbodies(1).outputs.derived_output_switch(derived::CO2) = true;
  s.model.waterbodies(2).outputs.derived_output_switch(derived::pH) = true;
  s.model.waterbodies(2).outputs.kinetic_flux_output_list = {flux::sod_decay};

  const Model model = s.finish();
  EXPECT_FALSE(model.waterbodies(1).kinetics.co2_computed);
  EXPECT_THAT(model.waterbodies(1).outputs.kinetic_flux_output_list, IsEmpty());
  EXPECT_TRUE(model.waterbodies(2).kinetics.co2_computed);
  // The added flux goes behind the one that was asked for, which is kept.
  EXPECT_THAT(model.waterbodies(2).outputs.kinetic_flux_output_list,
              ElementsAre(flux::sod_decay, flux::co2_gas_exchange));
}

TEST(InitialValues, WhatIsNotSimulatedAsksForNoProfile) {
  Scenario s(Basin{}, {.generic = 2, .epiphyton = 2});
  // Constituent 1 is the only one simulated, so the profile given for constituent 2 has to be
  // dropped.
  s.simulate(1);
  const InitialValue profile{Source::vertical_profile, -1};
  Waterbody& given = s.model.waterbodies(1);
  given.initial.initial_constituent_concentration(1) = profile;
  given.initial.initial_constituent_concentration(2) = profile;
  given.initial.initial_sediment = profile;
  // The first flag decides: group 1 has it off and loses both its output switch and its profile,
  // while group 2 has it on and keeps its profile.
  given.epiphyton(1) = {false, true, profile};
  given.epiphyton(2) = {true, true, profile};

  const Waterbody waterbody = s.finish().waterbodies(1);
  const List<InitialValue>& concentrations = waterbody.initial.initial_constituent_concentration;
  EXPECT_EQ(concentrations(1).source, Source::vertical_profile);
  EXPECT_EQ(concentrations(2).source, Source::none);
  // Constituent 3 is not simulated either, but it asked for no profile, so its source stays
  // uniform instead of becoming none.
  EXPECT_EQ(concentrations(3).source, Source::uniform);
  EXPECT_EQ(waterbody.initial.initial_sediment.source, Source::none);
  EXPECT_EQ(waterbody.epiphyton(1).initial_epiphyton.source, Source::none);
  EXPECT_FALSE(waterbody.epiphyton(1).epiphyton_output_switch);
  EXPECT_EQ(waterbody.epiphyton(2).initial_epiphyton.source, Source::vertical_profile);
}

}  // namespace
}  // namespace pelmaridon
