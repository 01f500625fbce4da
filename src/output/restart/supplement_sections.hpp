#pragma once

// What the supplementary record holds, section by section. A section's `counts` say for what it was
// written, and are empty in a run that has no use for it. Any change here needs a new version. A
// section is never changed: one of another layout is a new section, whose `since` is the version
// that brought it. A record of an earlier version holds the sections of an earlier `since` alone.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kinetics/lasting_rates.hpp"
#include "model/loop_cursors.hpp"
#include "model/model.hpp"

namespace pelmaridon::restart {

inline constexpr std::int32_t supplement_version = 4;

using Counts = std::vector<std::int32_t>;

struct Plants {
  static constexpr std::string_view subject = "the macrophytes";
  static constexpr std::int32_t since = 1;

  static Counts counts(const Model& model) {
    Counts groups_on;
    if (!model.options.macrophytes_active) return groups_on;
    for (const Waterbody& waterbody : model.waterbodies) {
      for (const auto& group : waterbody.macrophytes)
        groups_on.push_back(group.macrophyte_group_on);
    }
    return groups_on;
  }

  static void finish(Model& model) { model.macrophytes.restored = true; }

  static void list(auto& items, auto& model) {
    auto& plants = model.macrophytes;
    items(plants.macrophyte_column_concentration, plants.macrophyte_biomass,
          plants.macrophyte_net_production, plants.macrophyte_concentration,
          plants.macrophyte_column_level, plants.macrophyte_surface_cell_used);
    items(model.geometry.geometry_width, plants.macrophyte_drag_area,
          plants.macrophyte_surface_drag_area);
    for (auto& branch : model.branches) items(branch.masses.MACMBRT);
  }
};

struct Pumps {
  static constexpr std::string_view subject = "the pumps";
  static constexpr std::int32_t since = 1;

  static Counts counts(const Model& model) {
    return model.structures.pumps.empty() ? Counts{} : Counts{model.structures.pumps.size()};
  }

  static void list(auto& items, auto& model) {
    for (auto& pump : model.structures.pumps) items(pump.pump_on);
  }
};

struct SelectiveWithdrawal {
  static constexpr std::string_view subject = "selective withdrawal";
  static constexpr std::int32_t since = 1;

  static Counts counts(const Model& model) {
    if (!model.options.selective_withdrawal_on) return {};
    Counts outlets{static_cast<int>(model.outputs.withdrawal_output_segments.size()),
                   model.dimensions.withdrawal_count};
    for (const Branch& branch : model.branches) outlets.push_back(branch.structure_count);
    return outlets;
  }

  static void finish(Model& model) { model.selective.restored = true; }

  static void list(auto& items, auto& model) {
    items(model.selective.next_blending_update_day, model.selective.next_selective_output_day,
          model.selective.next_tower_update_day);
    const auto hold = [&items](auto& outlet, auto& elevation) {
      items(elevation, outlet.release.temperature, outlet.control.blend_fraction,
            outlet.control.tower_port);
    };
    for (auto& branch : model.branches) {
      for (auto& outlet : branch.outlets.first(branch.structure_count)) {
        hold(outlet, outlet.structure_elevation);
      }
    }
    for (auto& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
      hold(withdrawal, withdrawal.withdrawal_elevation);
    }
    items.filled(model.outputs.withdrawal_output_temperatures,
                 model.outputs.withdrawal_output_segments.size());
  }
};

struct Aerators {
  static constexpr std::string_view subject = "the aerators";
  static constexpr std::int32_t since = 1;

  static Counts counts(const Model& model) {
    return model.aeration.states.empty() ? Counts{} : Counts{model.aeration.states.size()};
  }

  static void list(auto& items, auto& model) {
    for (auto& state : model.aeration.states) {
      items(state.aerator_mass_rate, state.aerator_cumulative_mass);
    }
    items(model.aeration.aeration_mixing_factor);
  }
};

/// Friction that follows the flow replaces the coefficients of the bathymetry file; any other is
/// the modeller's to change between the runs.
struct WallFunction {
  static constexpr std::string_view subject = "the TKE1 friction";
  static constexpr std::int32_t since = 1;

  enum Use : std::int32_t { none, fixed_friction, friction_follows_flow };

  static Use use_in(const Waterbody& waterbody) {
    const TurbulenceSettings& turbulence = waterbody.turbulence;
    const bool asked_for = turbulence.eddy_viscosity_formula == EddyViscosityFormula::tke1 ||
                           turbulence.wall_function_failed;
    if (!asked_for) return none;
    return turbulence.variable_wall_roughness_on() ? friction_follows_flow : fixed_friction;
  }

  static Counts counts(const Model& model) {
    Counts uses;
    for (const Waterbody& waterbody : model.waterbodies) uses.push_back(use_in(waterbody));
    if (std::ranges::count(uses, none) == std::ssize(uses)) uses.clear();
    return uses;
  }

  static void list(auto& items, auto& model) {
    for (auto& waterbody : model.waterbodies) {
      const Use use = use_in(waterbody);
      if (use != none) items(waterbody.turbulence.wall_function_failed);
      if (use != friction_follows_flow) continue;
      for (const int JB : waterbody.branches()) {
        for (const int I : model.branches(JB).all_segments_and_boundaries()) {
          items(model.grid.friction_coefficient(I),
                model.turbulence.segment_wall_roughness_parameter(I), model.flow_check.QC(I));
        }
      }
    }
  }

  static void finish(Model& model) {
    for (Waterbody& waterbody : model.waterbodies) {
      if (waterbody.turbulence.wall_function_failed) waterbody.turbulence.give_up_wall_function();
    }
  }
};

/// The fluxes of the last update of the kinetics, which every step until the next one adds to the
/// flux output, and which the time series print.
struct KineticFluxRates {
  static constexpr std::string_view subject = "the kinetic fluxes";
  static constexpr std::int32_t since = 2;

  /// The fluxes that some waterbody integrates or prints.
  static Counts counts(const Model& model) {
    Counts fluxes;
    if (!model.options.constituents_active) return fluxes;
    for (const Waterbody& waterbody : model.waterbodies) {
      if (!waterbody.outputs.kinetic_flux.on && !model.outputs.time_series.on) continue;
      for (const int flux : waterbody.outputs.kinetic_flux_output_list) fluxes.push_back(flux);
    }
    std::ranges::sort(fluxes);
    fluxes.erase(std::unique(fluxes.begin(), fluxes.end()), fluxes.end());
    return fluxes;
  }

  static void list(auto& items, auto& model) {
    for (const int flux : counts(model)) {
      items.plane(model.fluxes.kinetic_fluxes(flux), model.grid.shape);
    }
  }
};

/// How far the rows of "flowbal.opt" had come, so that a restart cuts them where they stopped.
struct FlowBalanceRows {
  static constexpr std::string_view subject = "the rows of flowbal.opt";
  static constexpr std::int32_t since = 3;
  static constexpr std::string_view instead =
      "those that show the restart day are cut by the day of the next row, which steps and "
      "intervals can make keep a row too many or too few";

  /// Which waterbodies write rows.
  static Counts counts(const Model& model) {
    Counts writing;
    for (const Waterbody& waterbody : model.waterbodies) {
      writing.push_back(waterbody.balance.volume_balance_on && waterbody.outputs.contour.on);
    }
    if (std::ranges::count(writing, 0) == std::ssize(writing)) writing.clear();
    return writing;
  }

  static void finish(Model& model) { model.outputs.flow_balance_rows_restored = true; }

  static void list(auto& items, auto& model) {
    for (auto& waterbody : model.waterbodies) {
      if (!waterbody.balance.volume_balance_on || !waterbody.outputs.contour.on) continue;
      items(waterbody.outputs.flow_balance_day_shown, waterbody.outputs.flow_balance_rows_of_day);
    }
  }
};

/// What the fixed record of the statistics has no place for: the day of the last sample, which
/// the next one counts from, and the depths.
struct PerformanceClock {
  static constexpr std::string_view subject = "the environmental-performance statistics";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead =
      "they lose the time between their last sample and the restart day, and their depths";

  static Counts counts(const Model& model) {
    if (!model.options.envrprf_on) return {};
    return {model.envrprf.envrprf_class_count};
  }

  static void finish(Model& model) { model.envrprf.envrprf_clock_restored = true; }

  static void list(auto& items, auto& model) {
    auto& sums = model.envrprf;
    items(sums.envrprf_previous_day, sums.envrprf_depth_weighted_sum, sums.envrprf_depth_weight_sum,
          sums.envrprf_depth_fraction);
  }
};

/// The number of the last zone of each contour file of points, which the next one's captions go
/// on from.
struct ContourZones {
  static constexpr std::string_view subject = "the contour zones";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead = "the zones are numbered from 1 again";

  static bool writes_zones(const Waterbody& waterbody) {
    return waterbody.outputs.contour.on && waterbody.outputs.contour_point_layout_on;
  }

  /// Which waterbodies write zones.
  static Counts counts(const Model& model) {
    Counts writing;
    for (const Waterbody& waterbody : model.waterbodies) writing.push_back(writes_zones(waterbody));
    if (std::ranges::count(writing, 0) == std::ssize(writing)) writing.clear();
    return writing;
  }

  static void list(auto& items, auto& model) {
    for (auto& waterbody : model.waterbodies) {
      if (writes_zones(waterbody)) items(waterbody.outputs.contour_zone_count);
    }
  }
};

/// Whether the next table of the kinetic flux files begins a page, under the title of the run.
struct KineticFluxPages {
  static constexpr std::string_view subject = "the pages of the kinetic flux files";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead = "their next table begins a page";

  static Counts counts(const Model& model) {
    const auto flux_file = [](const Waterbody& each) { return each.outputs.kinetic_flux.on; };
    if (std::ranges::none_of(model.waterbodies, flux_file)) return {};
    return {1};
  }

  static void list(auto& items, auto& model) { items(model.outputs.kinetic_flux_title_due); }
};

/// How far the rows of the withdrawal files had come, so that a restart cuts them where they
/// stopped.
struct WithdrawalRows {
  static constexpr std::string_view subject = "the rows of the withdrawal files";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead =
      "they are cut by the day of the next row, which intervals shorter than the printed day's "
      "last digit can make keep a row too many or too few";

  static Counts counts(const Model& model) {
    const GlobalOutputSchedules& outputs = model.outputs;
    if (!outputs.withdrawal_output.on || outputs.withdrawal_output_segments.empty()) return {};
    return {static_cast<int>(outputs.withdrawal_output_segments.size())};
  }

  static void finish(Model& model) { model.outputs.withdrawal_rows_restored = true; }

  static void list(auto& items, auto& model) {
    auto& outputs = model.outputs;
    items(outputs.withdrawal_day_written, outputs.withdrawal_rows_of_day[0],
          outputs.withdrawal_rows_of_day[1]);
  }
};

/// A dry segment keeps the depths of its layers as they were when it fell dry, and the
/// spreadsheet places its rows by them; the level of the dry column would give others. Above its
/// surface an active column keeps the depths of the last step whose water reached each layer, which
/// a segment that falls dry later takes along, and which start-up, deriving the depths from the
/// surface layer down, cannot give back.
struct DrySegmentDepths {
  static constexpr std::string_view subject = "the depths of the dry segments";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead = "they are derived from the level";

  static Counts counts(const Model& model) {
    Counts dry;
    for (const Branch& branch : model.branches) {
      dry.push_back(branch.CUS - branch.branch_upstream_segment);
    }
    if (std::ranges::count(dry, 0) == std::ssize(dry)) dry.clear();
    return dry;
  }

  /// The dry segments and the boundary before the first active one whole, the active segments
  /// above their surface. The boundary after the last segment never falls dry, and the steps leave
  /// its depths as they were while start-up derives them from the level: kept, they would differ.
  static void list(auto& items, auto& model) {
    auto& geometry = model.geometry;
    for (const LoopCursors at : each_branch(model)) {
      for (const int I : Range{model.branches(at.JB).branch_upstream_segment - 1, at.DS}) {
        const Range kept = I < at.CUS ? one_to(model.dimensions.layer_count) : Range{1, at.KT - 1};
        for (const int K : kept) {
          items(geometry.layer_middle_depth(K, I), geometry.layer_bottom_depth(K, I));
        }
      }
    }
  }
};

/// What a run counts from its start, and the warnings that it gives once: the number of active
/// cells, which a change of the layers counts on from, and the largest and smallest of it, which
/// the run statistics at the end of the snapshot files print; whether the volume balance has told
/// its first error, and whether a cell that plants fill has been told. A run that did not look
/// has told nothing, and the run that goes on from it tells the first that it finds.
struct RunTallies {
  static constexpr std::string_view subject = "the run statistics and the warnings given once";
  static constexpr std::int32_t since = 4;
  static constexpr std::string_view instead =
      "the largest and smallest numbers of active cells count from the restart, and the first "
      "error of the volume balance and the first cell that plants fill are told again";

  /// Whether some waterbody writes a snapshot file or keeps a volume balance, or plants grow.
  static Counts counts(const Model& model) {
    const auto reads = [](const Waterbody& each) {
      return each.outputs.snapshot.on || each.balance.volume_balance_on;
    };
    if (!model.options.macrophytes_active && std::ranges::none_of(model.waterbodies, reads)) {
      return {};
    }
    return {1};
  }

  static void list(auto& items, auto& model) {
    auto& run = model.statistics;
    items(run.active_cell_count, run.max_active_cells, run.min_active_cells, run.volume_error_told,
          run.porosity_floor_told);
  }
};

/// Calls `visit`(section) for each of those that call for the record.
void for_each_feature(auto visit) {
  visit(Plants{});
  visit(Pumps{});
  visit(SelectiveWithdrawal{});
  visit(Aerators{});
  visit(WallFunction{});
  visit(KineticFluxRates{});
  visit(FlowBalanceRows{});
  visit(PerformanceClock{});
  visit(ContourZones{});
  visit(KineticFluxPages{});
  visit(WithdrawalRows{});
  visit(DrySegmentDepths{});
  visit(RunTallies{});
}

/// What the next step takes over from the last update of the kinetics. Computed anew it would be
/// nearly the same, but plunging inflows can make tenths of a degree of that within days.
template <class Rates>
struct KineticRates {
  static constexpr std::string_view subject = "the kinetic rates";
  static constexpr std::int32_t since = 1;
  Rates& rates;

  static Counts counts(const Model& model) {
    if (!model.options.constituents_active) return {};
    const KineticGroups& groups = model.groups;
    return {groups.cbod.size(), groups.algae.size(), groups.epiphyton.size(),
            model.macrophytes.groups};
  }

  void list(auto& items, auto& model) const {
    for_lasting_arrays(rates, items);
    // Where only the water itself absorbs light, the extinction is the modeller's to change.
    const bool computed = model.options.kinetics_active || model.options.macrophytes_active;
    computed ? items(model.heat.EXT) : items.copy(model.heat.EXT);
    items(model.grid.altitude_pressure_factor, model.epiphyton.epiphyton_mass,
          model.epiphyton.epiphyton_concentration);
  }
};

/// Calls `visit`(section) for each in the order of the file.
template <class Rates>
void for_each_section(Rates& rates, auto visit) {
  for_each_feature(visit);
  visit(KineticRates<Rates>{rates});
}

}  // namespace pelmaridon::restart
