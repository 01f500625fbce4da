/*
 * Reads the cards that describe branches and waterbodies, and holds the plausible ranges of their
 * fields. read_waterbody_cards takes one table after another; for each row a small reader passes
 * the fields in column order through a chain of calls that stores a value and then tests it. Tests
 * that need cards still to come are handed over as lambdas with require_later. The branch table
 * comes before the waterbody table, since a waterbody claims branches by their segments, and the
 * latitude comes before the initial ice that is judged by it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"
#include "setup/topology.hpp"
#include "support/text.hpp"

namespace pelmaridon {

FieldTable waterbody_card_ranges() {
  using namespace bounds;
  // The names are the same strings that the readers below pass with each field, so a field renamed
  // in one place must be renamed in the other. Being static, the array is built on the first call
  // and lives on after the function returns.
  static const auto table = std::to_array<FieldRange>({
      {"branch_upstream_segment", segment_number},
      {"branch_downstream_segment", segment_number},
      {"branch_upstream_head_segment", head_segment},
      {"branch_downstream_head_segment", head_segment},
      {"branch_minimum_layers",
       {.reason = "less than 1 means 1",
        .source = "a number of layers",
        .words = "1 to layer_count; less than 1 means 1"}},
      {"waterbody_first_branch", branch_number},
      {"waterbody_last_branch", branch_number},
      {"waterbody_downstream_branch", branch_number},
      {"TKEBC", option_number},
      {"branch_slope", slope},
      {"branch_channel_slope", slope},
      {"latitude", natural::latitude},
      {"longitude", natural::longitude},
      {"bottom_elevation", elevation},
      {"initial_temperature", natural::water_temperature, /*checked_later=*/true},
      {"initial_ice_thickness", ice_thickness},
      {"wind_function_intercept",
       {.low = 0.0,
        .high = 50.0,
        .unit = " W/m2/mmHg",
        .reason = "no published wind function has so large a term; is it in another unit?",
        .source = "published wind functions of evaporation have terms of 0 to some 15 W/m2/mmHg "
                  "(Edinger and others, Heat Exchange and Transport in the Environment, 1974)"}},
      {"wind_function_slope",
       {.low = 0.0,
        .high = 10.0,
        .reason = "no published wind function has so large a term; is it in another unit?",
        .source = "published wind functions have slopes of 0 to some 2 (Edinger and others, "
                  "1974)"}},
      {"wind_function_exponent",
       {.low = 0.0,
        .high = 4.0,
        .reason = "no wind function grows so fast with the wind; is it in another column?",
        .source = "published wind functions have exponents of 1 to 2"}},
      {"wind_measurement_height", wind_height},
      {"ice_albedo", share},
      {"water_ice_heat_coefficient",
       {.low = 0.0,
        .high = 1000.0,
        .unit = " W/m2/K",
        .reason = "water passes less heat to ice; is it in another unit?",
        .source = "calibrated coefficients of heat exchange under ice are some 10 to 100 W/m2/K "
                  "(Ashton, River and Lake Ice Engineering, 1986)"}},
      {"ice_surface_absorption", share},
      {"ice_extinction", ice_extinction},
      {"ice_formation_temperature", freezing_temperature},
      {"transport_time_weight", share},
      {"horizontal_eddy_viscosity", eddy_coefficient},
      {"horizontal_eddy_diffusivity", eddy_coefficient},
      {"bottom_heat_exchange_coefficient", bed_heat_exchange},
      {"sediment_temperature", sediment_temperature},
      {"interfacial_friction_factor",
       {.low = 0.0,
        .high = 1.0,
        .reason = "no interface of two layers drags so hard; is it in percent?",
        .source = "interfacial friction factors are 0.0001 to 0.05 (Fischer and others, Mixing in "
                  "Inland and Coastal Waters, 1979)"}},
      {"sediment_solar_fraction", share},
      {"wind_roughness_height",
       {.low = -none,
        .high = 10.0,
        .unit = " m",
        .reason = "nothing that the wind blows over is so rough; is it in cm or mm?",
        .source = "open water has a roughness of some 0.0001 to 0.01 m, a forest some 1 to 2 m; "
                  "0 or less takes 0.001 m"}},
      {"maximum_vertical_viscosity", vertical_viscosity},
      {"wall_roughness_parameter",
       {.low = 0.0,
        .high = 1000.0,
        .reason = "the constant of the "
                  "law of the wall is some 9; is it in another column?",
        .source = "the constant E of the logarithmic law of the wall, "
                  "9.8 for a smooth wall (Rodi, Turbulence Models and "
                  "their Application in Hydraulics, 1993)"}},
      {"tke1_mixing_length_factor", factor},
      {"roughness_height_factor",
       {.low = 0.0,
        .high = 1000.0,
        .reason = "a roughness this many "
                  "times the grain has no meaning; is it in another column?",
        .source = "the roughness of a bed is some 1 to 30 times its "
                  "grain (van Rijn, Principles of Sediment Transport, "
                  "1993)"}},
      {"tke_extra_source_coefficient", factor},
  });
  return table;
}

namespace {

constexpr double default_wind_roughness_height = 0.001;  ///< [m]

// Both ranges include their ends, so sharing a single segment counts as overlap: 1..15 meets
// 15..20, but not 16..20.
bool overlap(Range a, Range b) { return a.first <= b.last && b.first <= a.last; }

// Relies on branch_of_segment giving 0 for a segment that no branch has. The extents of the
// branches must therefore be known, which is why read_branch puts this test off until later.
bool is_head_code(const List<Branch>& branches, int code) {
  return code == 0 || code == -1 || branch_of_segment(branches, code) != 0;
}

// Accepts only the exact negative of some branch's last segment: with a branch that ends at 14,
// the code -14 passes and -13 does not. Upstream ends may carry such a code; downstream ends are
// tested with is_head_code alone.
bool is_outflow_code(const List<Branch>& branches, int code) {
  return std::ranges::any_of(
      branches, [code](const Branch& branch) { return code == -branch.branch_downstream_segment; });
}

void read_branch_extent(Row row, Model& model, int JB) {
  Branch& branch = model.branches(JB);
  int& first = branch.branch_upstream_segment;
  int& last = branch.branch_downstream_segment;
  const int segment_count = model.dimensions.segment_count;

  // In such a chain each call finishes before the arguments of the next are evaluated, so a
  // condition sees the value just read. In a grid of 20 segments the first may be 2 to 19 and the
  // last may run from there to 19, which leaves segments 1 and 20 for boundaries. A branch of one
  // segment is allowed.
  row.integer("branch_upstream_segment", first)
      .require(first >= 2 && first < segment_count,
               "must lie in the grid, with a boundary segment on either side")
      .integer("branch_downstream_segment", last)
      .require(last >= first, "must not come before the branch's first segment")
      .require(last < segment_count, "must lie in the grid, with a boundary segment after it");
  // Only branches with lower numbers are compared, because the later ones have not been read yet;
  // each pair is still met once, at the higher number. A branch from 2 to 14 takes up 1 to 15 with
  // its boundary segments, so a branch after it can start at 17 at the earliest, with 16 as its
  // own boundary.
  for (const int other : one_to(JB - 1)) {
    row.require(
        !overlap(branch.all_segments_and_boundaries(),
                 model.branches(other).all_segments_and_boundaries()),
        "the branch, with its two boundary segments, overlaps branch " + std::to_string(other));
  }
}

void read_branch(Row row, Model& model, int JB) {
  const List<Branch>& all = model.branches;
  Branch& branch = model.branches(JB);
  read_branch_extent(row.keep_place(branch.place), model, JB);

  constexpr std::string_view too_steep = "is 45 degrees or steeper";
  constexpr std::string_view in_own_branch = "lies in the branch itself";
  // Taken after read_branch_extent has filled both numbers; built any earlier, it would hold the
  // values from before the card was read.
  const Range own{branch.branch_upstream_segment, branch.branch_downstream_segment};
  int& up = branch.upstream.head_segment;
  int& down = branch.downstream.head_segment;
  // A head code may name a branch whose row comes further down the table, so the tests that search
  // the branches wait until later, while the test against the branch's own segments can run at
  // once. The lambdas hold references into the model's list of branches, not into this call, so
  // that list must not be resized before they run. The two unused integers keep the later fields
  // in their columns.
  row.integer("branch_upstream_head_segment", up)
      .require_later([&all, &up] { return is_head_code(all, up) || is_outflow_code(all, up); },
                     "must be 0, -1, a segment of a branch, or minus the last segment of a branch")
      .expect(!own.contains(up), in_own_branch, SetupNotes::Bearing::flow)
      .integer("branch_downstream_head_segment", down)
      .expect(!own.contains(down), in_own_branch, SetupNotes::Bearing::flow)
      .require_later([&all, &down] { return is_head_code(all, down); },
                     "must be 0, -1 or a segment of a branch")
      .unused_integer()
      .unused_integer()
      .integer("branch_minimum_layers", branch.branch_minimum_layers)
      .real("branch_slope", branch.branch_slope)
      .expect(std::abs(branch.branch_slope) < 1, too_steep, SetupNotes::Bearing::flow)
      .real("branch_channel_slope", branch.branch_channel_slope)
      .expect(std::abs(branch.branch_channel_slope) < 1, too_steep, SetupNotes::Bearing::flow);
}

/// One bathymetry file covers a waterbody's segments in one run, so its branches lie in that run
/// and no others do.
void claim_branches(Row row, Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  // If the first branch lay behind the last, say at 17 to 29 and 2 to 14, this range would run
  // from 16 to 15 and contain nothing, so the branches would fail the test below. Branches between
  // the first and last number may lie in any order within the range.
  const Range segments = waterbody_segments(model, waterbody);
  for (const int JB : model.branches.numbers()) {
    Branch& branch = model.branches(JB);
    const std::string name = "branch " + std::to_string(JB);
    // Testing the first segment is enough to place the whole branch, since read_branch_extent has
    // already refused branches that overlap.
    const bool among_segments = segments.contains(branch.branch_upstream_segment);
    if (waterbody.branches().contains(JB)) {
      // A waterbody number of 0 means that the branch is still unclaimed. Setting it below makes a
      // second waterbody's claim fail here, and lets read_grid_cards find the branches that nobody
      // claimed.
      row.require(branch.waterbody == 0, name + " belongs to another waterbody already")
          .require(among_segments, name + " must lie between the first branch and the last");
      branch.waterbody = JW;
    } else {
      row.require(!among_segments, name + " lies between the first branch and the last, but is " +
                                       "not one of this waterbody's");
    }
  }
}

// Keeps the number on the card if it names one of the waterbody's own branches. Any other number,
// 0 included, is replaced by the first branch, but only where each branch has slope 0; on a
// sloping waterbody it is an error. Needs the slopes from the branch table and the waterbody's
// first and last branch.
void read_downstream_branch(Row row, const List<Branch>& branches, Waterbody& waterbody) {
  int& downstream = waterbody.waterbody_downstream_branch;
  row.integer("waterbody_downstream_branch", downstream);
  if (waterbody.branches().contains(downstream)) return;

  // Only sloping layers are laid out from that branch.
  for (const int JB : waterbody.branches()) {
    row.require(branches(JB).branch_slope == 0, "must be a branch of this sloping waterbody");
  }
  downstream = waterbody.waterbody_first_branch;
}

void read_location(Row row, Model& model, int JW) {
  Waterbody& waterbody = model.waterbodies(JW);
  int& first = waterbody.waterbody_first_branch;
  int& last = waterbody.waterbody_last_branch;
  // The two branch numbers are tested against the list, and against each other, before
  // claim_branches uses them as indices and as a range.
  row.keep_place(waterbody.place)
      .real("latitude", waterbody.heat.latitude)
      .real("longitude", waterbody.heat.longitude)
      .real("bottom_elevation", waterbody.bottom_elevation)
      .integer("waterbody_first_branch", first)
      .require(model.branches.numbers().contains(first), "there is no such branch")
      .integer("waterbody_last_branch", last)
      .require(model.branches.numbers().contains(last), "there is no such branch")
      .require(last >= first, "must not come before the waterbody's first branch");
  claim_branches(row, model, JW);
  read_downstream_branch(row, model.branches, waterbody);
}

void read_grid_cards(CardReader& cards, Model& model) {
  // This table must come first: the rows of the waterbodies look up the segments and slopes of
  // branches. Both tables are given numbers instead of items, because their readers also need to
  // reach other records of the model.
  cards.table("branches", model.branches.numbers(),
              [&](Row row, int JB) { read_branch(row, model, JB); });
  cards.table("waterbodies", model.waterbodies.numbers(),
              [&](Row row, int JW) { read_location(row, model, JW); });
  // Only after the last waterbody has made its claims is a 0 final. The error is reported at the
  // place that read_branch kept from the branch's own row, as the waterbody rows have nothing to
  // point at.
  for (const Branch& branch : model.branches) {
    branch.place.require(branch.waterbody != 0, "the branch belongs to no waterbody");
  }
}

void read_time_step_limits(Row row, Waterbody& w) {
  row.word("timestep_diffusion_limit_word", w.timestep_diffusion_limit_on)
      .word("timestep_internal_wave_limit_word", w.timestep_internal_wave_limit_on)
      .word("surface_thickness_check_word", w.surface_thickness_check_on);
}

/// Why ice as thick as this cannot lie at the latitude of the waterbody; empty if it can.
std::string ice_beyond_winters(double thickness, double latitude) {
  // The comparisons are negated so that a thickness or latitude that is not a number also ends
  // here, with no warning. The absolute value treats both hemispheres alike.
  if (!(thickness > bounds::thickest_seasonal_ice) ||
      !(std::abs(latitude) < bounds::perennial_ice_latitude)) {
    return "";
  }
  return "is above " + number_text(bounds::thickest_seasonal_ice) + " m where the latitude is " +
         number_text(latitude) +
         " degrees: a winter grows some 2.5 m of ice at most, even in the coldest climates, and "
         "thicker ice, which outlasts the summers, lies only on the lakes of Antarctica and the "
         "high Arctic, poleward of " +
         number_text(bounds::perennial_ice_latitude) +
         " degrees; is it in cm? The run takes it as it stands";
}

void read_initial_state(Row row, Waterbody& w) {
  row.initial_value("initial_temperature", w.initial.initial_temperature)
      .real("initial_ice_thickness", w.ice.initial_ice_thickness);
  // Needs the thickness read just above and the latitude from the waterbody table, hence the
  // separate statement and the order in read_waterbody_cards. An empty text means that nothing is
  // wrong, so it serves as the condition as well as the message.
  const std::string too_thick = ice_beyond_winters(w.ice.initial_ice_thickness, w.heat.latitude);
  row.warn_unless(too_thick.empty(), too_thick)
      .expect(too_thick.empty(), too_thick)
      .choice("water_type_word", w.equation_of_state.dissolved,
              {{"FRESH", DissolvedMatter::dissolved_solids}, {"SALT", DissolvedMatter::salinity}},
              {.otherwise = "so the density takes neither dissolved solids nor salinity"})
      .keep_field_place(w.water_type_place)
      .word("grid_type_word", w.trapezoidal_layers, "TRAP",
            {.otherwise = "so the layers are not trapezoidal", .any_word = true});
}

void read_calculations(Row row, Waterbody& w) {
  row.word("volume_balance_word", w.balance.volume_balance_on)
      .word("energy_balance_word", w.balance.energy_balance_on)
      .word("mass_balance_word", w.balance.mass_balance_on)
      .word("suspended_solids_density_word", w.inflow_density_placement_on)
      .word("evaporation_word", w.evaporation_on)
      .word("precipitation_word", w.precipitation_on);
}

// These flags are inverted: the word OFF sets them, so true means that the forcing is left out.
// The test of the wind height in read_heat_exchange makes use of wind_off.
void read_forcing_switches(Row row, Waterbody& w) {
  row.word("wind_off_word", w.wind_off, "OFF")
      .word("flows_off_word", w.flows_off, "OFF")
      .word("structure_outflows_off_word", w.structure_outflows_off, "OFF")
      .word("heat_exchange_off_word", w.heat.heat_exchange_off, "OFF");
}

// Unlike the switches around it, this table has a row for each branch, not for each waterbody.
void read_interpolation(Row row, Branch& branch) {
  BranchBoundaryInputs& inputs = branch.inputs;
  row.word("interpolate_branch_inflow_word", inputs.inflow_files.interpolate_on)
      .word("interpolate_distributed_tributary_word",
            inputs.distributed_tributary_files.interpolate_on)
      .word("interpolate_head_boundary_word", inputs.interpolate_head_boundary_on);
}

void read_heat_exchange(Row row, Waterbody& w) {
  // The wind height is compared with a roughness that comes only with the hydraulic coefficients,
  // so the test has to wait. By then a roughness of 0 or less has become 0.001 m, and a height of
  // 2 m passes. Without wind the height does not matter and any value is let through.
  row.word("heat_exchange_word", w.heat.term_by_term_heat_exchange, "TERM",
           {.otherwise = "so the equilibrium-temperature method is taken", .any_word = true})
      .word("solar_input_switch", w.heat.solar_radiation_read)
      .word("evaporation_formula_switch", w.heat.evaporation_convective_formula)
      .word("interpolate_meteorology_word", w.interpolate_meteorology_on)
      .word("fetch_wind_correction_switch", w.fetch_wind_correction_on)
      .real("wind_function_intercept", w.heat.wind_function_intercept)
      .real("wind_function_slope", w.heat.wind_function_slope)
      .real("wind_function_exponent", w.heat.wind_function_exponent)
      .real("wind_measurement_height", w.wind_measurement_height)
      .require_later(
          [&w] { return w.wind_off || w.wind_measurement_height > w.wind_roughness_height; },
          "must be above wind_roughness_height");
}

void read_ice_cover(Row row, Waterbody& w) {
  // The unused number must still be read: without that step ice_formation_temperature would be
  // taken from the column before its own.
  row.word("ice_switch", w.ice.waterbody_ice_computation)
      .keep_field_place(w.ice.ice_switch_place)
      .word("ice_detail_word", w.ice.detailed_ice_on, "DETAIL",
            {.otherwise = "so the ice has no detailed surface balance", .any_word = true})
      .share("ice_albedo", w.ice.ice_albedo)
      .real("water_ice_heat_coefficient", w.ice.water_ice_heat_coefficient)
      .share("ice_surface_absorption", w.ice.ice_surface_absorption)
      .real("ice_extinction", w.ice.ice_extinction)
      .unused_real()
      .real("ice_formation_temperature", w.ice.ice_formation_temperature);
}

void read_transport(Row row, Waterbody& w) {
  // Any word is accepted here, so a misspelt ULTIMATE does not stop the run but selects the
  // higher-order scheme without its limiter.
  row.choice("transport_scheme_word", w.transport_scheme,
             {{"UPWIND", TransportScheme::upwind}, {"ULTIMATE", TransportScheme::ultimate}},
             {.otherwise = "so the higher-order scheme runs without its limiter", .any_word = true})
      .share("transport_time_weight", w.transport_time_weight);
}

void read_hydraulic_coefficients(Row row, Waterbody& w) {
  row.real("horizontal_eddy_viscosity", w.horizontal_eddy_viscosity)
      .real("horizontal_eddy_diffusivity", w.horizontal_eddy_diffusivity)
      .real("bottom_heat_exchange_coefficient", w.heat.bottom_heat_exchange_coefficient)
      .real("sediment_temperature", w.heat.sediment_temperature)
      .real("interfacial_friction_factor", w.interfacial_friction_factor)
      .share("sediment_solar_fraction", w.heat.sediment_solar_fraction)
      .word("friction_word", w.manning_friction, "MANN",
            {.otherwise = "so the coefficients are taken as Chezy's", .any_word = true})
      .real("wind_roughness_height", w.wind_roughness_height);
  // Makes the roughness positive before the test put off by read_heat_exchange compares it with
  // the wind height.
  if (w.wind_roughness_height <= 0) w.wind_roughness_height = default_wind_roughness_height;
}

void read_vertical_mixing(Row row, Waterbody& w) {
  using enum EddyViscosityFormula;
  TurbulenceSettings& mixing = w.turbulence;
  // An unlisted word falls back to the mixing-length formula, and a word other than IMP to the
  // explicit solution. The two IMP switches are independent: one is for the vertical viscosity,
  // the other for k and epsilon.
  row.choice("eddy_viscosity_formula_word", mixing.eddy_viscosity_formula,
             {{"TKE", tke},
              {"TKE1", tke1},
              {"NICK", nick},
              {"RNG", rng},
              {"PARAB", parab},
              {"HMN", hmn}},
             {.otherwise = "so the default mixing-length formula is taken", .any_word = true})
      .word("vertical_viscosity_solution_word", mixing.implicit_vertical_viscosity_on, "IMP",
            {.otherwise = "so the vertical viscosity is explicit", .any_word = true})
      .real("maximum_vertical_viscosity", mixing.maximum_vertical_viscosity)
      .integer("TKEBC", mixing.TKEBC)
      .keep_field_place(mixing.TKEBC_place)
      .real("wall_roughness_parameter", mixing.wall_roughness_parameter)
      .real("tke1_mixing_length_factor", mixing.tke1_mixing_length_factor)
      .real("roughness_height_factor", mixing.roughness_height_factor)
      .real("tke_extra_source_coefficient", mixing.tke_extra_source_coefficient)
      .word("tke_solution_word", mixing.implicit_tke_solution_on, "IMP",
            {.otherwise = "so k and epsilon are solved explicitly", .any_word = true});
}

}  // namespace

// The order of the calls is the order in which the tables are taken from the cards, so moving one
// changes what is read where. It also carries dependencies: read_initial_state needs the latitude
// that read_grid_cards stores.
void read_waterbody_cards(CardReader& cards, Model& model) {
  List<Waterbody>& waterbodies = model.waterbodies;
  cards.table("time-step limits", waterbodies, read_time_step_limits);
  read_grid_cards(cards, model);
  cards.table("initial state", waterbodies, read_initial_state);
  cards.table("calculations", waterbodies, read_calculations);
  cards.table("forcing switches", waterbodies, read_forcing_switches);
  cards.table("branch interpolation", model.branches, read_interpolation);
  cards.table("heat exchange", waterbodies, read_heat_exchange);
  cards.table("ice cover", waterbodies, read_ice_cover);
  cards.table("transport", waterbodies, read_transport);
  cards.table("hydraulic coefficients", waterbodies, read_hydraulic_coefficients);
  cards.table("vertical mixing", waterbodies, read_vertical_mixing);
}

}  // namespace pelmaridon
