/*
 * Keeps two independent accounts of water, heat, constituents and plants for each branch: what the
 * cells hold or have gained, and what the booked flows and sources add up to. `check_balances`
 * carries the running sums forward by one step and warns when the two volumes drift apart.
 * `update_balance_totals` works out the present contents and the heat budget from the state. Each
 * account is kept only for waterbodies that have its switch on, and a waterbody's sums are taken
 * over its branches.
 */
#include "output/balances.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "model/loop_cursors.hpp"
#include "model/plant_columns.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

constexpr double volume_tolerance = 1000.0;                         ///< [m3]
// Above this gain of 100 000 m3 the tolerance of 1000 m3 is less than 1 % of the volume compared.
constexpr double smallest_checked_gain = 100.0 * volume_tolerance;  ///< [m3]

// Water

double temporal_volume_change(const VolumeBalance& v) {
  // The terms carry their own signs, so losses such as withdrawals are added like the rest.
  return v.VOLEV + v.volpr + v.voltrb + v.voldt + v.volwd + v.branch_upstream_head_volume +
         v.branch_downstream_head_volume + v.VOLIN + v.volout;
}

/// The surface cells and the inflows and outflows: where a volume error comes from.
Record surface_state(const Model& model, const PerCell& SU, int KT) {
  Record record;
  // Takes the one layer `KT` across all segments of the model, though `KT` is the surface layer of
  // the waterbody with the error.
  const auto surface_cells = [&](std::string_view label, const PerCell& field) {
    record.item(label);
    for (const int I : one_to(model.dimensions.segment_count)) record.item(field(KT, I));
  };
  record.item("SZ").items(model.surface.SZ).item("Z").items(model.surface.Z);
  surface_cells("H2KT", model.surface.H2);
  surface_cells("H1KT", model.surface.H1);
  record.item("WSE").items(model.surface.ELWS);
  record.item("Q").items(model.flow_check.Q).item("QC").items(model.flow_check.QC);
  surface_cells("T1", model.heat.T1);
  surface_cells("T2", model.heat.T2);
  surface_cells("SUKT", SU);
  surface_cells("UKT", model.hydro.U);
  record.item("QIN");
  for (const Branch& branch : model.branches) record.item(branch.flows.joined_inflow.flow);
  record.item("QTR");
  for (const Tributary& tributary : model.tributaries) record.item(tributary.QTR);
  record.item("QWD");
  for (const Withdrawal& withdrawal : model.withdrawals) record.item(withdrawal.QWD);
  return record;
}

void warn_of_volume_error(Model& model, const PerCell& SU, const Waterbody& waterbody,
                          const VolumeBalance& volumes) {
  Record warning;
  const auto write_volume = [&](std::string_view label, double volume) {
    warning.new_line().text(label).exponent(volume, 15, 8).text(" m^3");
  };
  warning.text("Computational warning at Julian day = ").fixed(model.time.JDAY, 0, 3);
  write_volume("spatial change  =", volumes.VOLSBR);
  write_volume("temporal change =", volumes.VOLTBR);
  write_volume("volume error    =", volumes.VOLSBR - volumes.VOLTBR);
  warning.new_line().item("LAYER CHANGE:").item(waterbody.waterbody_layer_changed);
  // One warning of several lines, counted once.
  model.warnings.write_in_full(warning.str() + '\n' +
                               surface_state(model, SU, waterbody.waterbody_surface_layer).str());
  // The volumes are running sums, so an error once made would show again in later steps; the flag
  // keeps it from being told each time.
  model.statistics.volume_error_told = true;
}

void book_volumes(Model& model, const PerCell& SU, Waterbody& waterbody) {
  WaterbodyBalance& sums = waterbody.balance;
  // Cleared ahead of the switch, so a waterbody without a volume balance shows 0 and not old sums.
  sums.VOLSR = sums.VOLTR = 0;
  if (!sums.volume_balance_on) return;

  for (const int JB : waterbody.branches()) {
    VolumeBalance& v = model.branches(JB).volumes;
    // The spatial side grows by this step's change, whereas the temporal side is formed anew from
    // its terms. A second call in the same step would therefore count the change twice.
    v.VOLSBR += v.branch_volume_change;
    v.VOLTBR = temporal_volume_change(v);
    sums.VOLSR += v.VOLSBR;
    sums.VOLTR += v.VOLTBR;
    // For example, 250 000 m3 against 248 500 m3 differs by 1500 m3 and is told; the same
    // difference at a temporal change of 90 000 m3 is not. The flag belongs to the whole model, so
    // only the first such branch is told.
    if (std::abs(v.VOLSBR - v.VOLTBR) > volume_tolerance && v.VOLTBR > smallest_checked_gain &&
        !model.statistics.volume_error_told) {
      warn_of_volume_error(model, SU, waterbody, v);
    }
  }
}

// Heat

/// Of the water, and of the ice as the heat that it lacks against water at 0 deg C.
double heat_content(const Model& model, const LoopCursors& at) {
  double heat = 0;
  for (const int I : at.segments()) {
    const double length = model.grid.segment_length(I);
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      heat += model.heat.T1(K, I) * (model.geometry.cell_area_1(K, I) * length);
    }
  }
  if (!model.waterbodies(at.JW).ice.waterbody_ice_computation) return heat;
  double ice = 0;
  for (const int I : at.segments()) ice += model.heat.ice_heat(I, model.grid.segment_length(I));
  return heat + ice;
}

double heat_budget(const EnergyBalance& e) {
  // The initial energy is among the terms, so the result compares directly with the heat content,
  // unlike the volumes, which compare changes.
  return e.branch_initial_energy + e.branch_evaporation_energy + e.branch_precipitation_energy +
         e.branch_tributary_energy + e.branch_distributed_tributary_energy +
         e.branch_withdrawal_energy + e.branch_upstream_head_energy +
         e.branch_downstream_head_energy + e.branch_inflow_energy + e.branch_outflow_energy +
         e.branch_solar_energy + e.branch_sediment_energy + e.branch_ice_energy;
}

void total_energies(Model& model, int JW) {
  WaterbodyBalance& sums = model.waterbodies(JW).balance;
  // The sums start from 0 at each call because the branch values added below are whole contents
  // and budgets, not increments.
  sums.ESR = sums.ETR = 0;
  for (const LoopCursors at : each_branch(model, JW)) {
    EnergyBalance& energies = model.branches(at.JB).energies;
    energies.ESBR = heat_content(model, at);
    energies.ETBR = heat_budget(energies);
    sums.ESR += energies.ESBR;
    sums.ETR += energies.ETBR;
  }
}

// Constituents

/// Sums `term(K, I, lane, volume)` over the cells of a branch for every active constituent, and
/// hands each sum to `take(constituent, sum)`. A vector of lanes at a time stays in registers.
template <class Term, class Take>
void sum_over_cells(const Model& model, const LoopCursors& at, const Term& term, const Take& take) {
  constexpr std::size_t width = ConstituentField::vector_lanes;
  const std::vector<int>& active = model.constituents.active_constituent_list;
  // Each pass takes `width` lanes. With a width of 4 and 6 active constituents, the passes start
  // at lanes 0 and 4, and the second also reads lanes 6 and 7. `term` must therefore be able to
  // read whole vectors, even past the last active constituent.
  for (std::size_t first = 0; first < active.size(); first += width) {
    std::array<double, width> sums{};
    for (const int I : at.segments()) {
      const double length = model.grid.segment_length(I);
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        const double volume = model.geometry.cell_area_1(K, I) * length;
#pragma omp simd
        for (std::size_t n = 0; n < width; ++n) sums[n] += term(K, I, first + n, volume);
      }
    }
    // Drops the sums of the surplus lanes, which have no constituent: in that example the second
    // pass hands over 2 sums.
    for (std::size_t n = 0; n < std::min(width, active.size() - first); ++n) {
      take(active[first + n], sums[n]);
    }
  }
}

void book_constituent_sources(const Model& model, const LoopCursors& at,
                              const Array<double, 2>* source_rates, MassBalance& masses) {
  const ConstituentState& state = model.constituents;
  // Given rates are already summed over the branch, so the walk over the cells is skipped. They
  // are indexed by place in the active list, counted from 1, and not by constituent number.
  if (source_rates) {
    const std::vector<int>& active = state.active_constituent_list;
    for (std::size_t lane = 0; lane < active.size(); ++lane) {
      masses.CMBRT(active[lane]) +=
          (*source_rates)(static_cast<int>(lane) + 1, at.JB) * model.time.DLT;
    }
    return;
  }
  sum_over_cells(
      model, at,
      [&](int K, int I, std::size_t lane, double volume) {
        // The kinetic rate is per volume and needs the cell's volume; the external one already
        // holds for the whole cell.
        return state.kinetic_source_sink.cell(K, I)[lane] * volume +
               state.external_source_sink.cell(K, I)[lane];
      },
      [&](int JC, double rate) { masses.CMBRT(JC) += rate * model.time.DLT; });
}

void total_constituents(const Model& model, const LoopCursors& at, MassBalance& masses) {
  // Between steps the solution is the start of the next.
  const ConstituentField& concentration = model.constituents.start_concentration;
  sum_over_cells(
      model, at,
      [&](int K, int I, std::size_t lane, double volume) {
        return concentration.cell(K, I)[lane] * volume;
      },
      [&](int JC, double mass) { masses.CMBRS(JC) = mass; });
}

// Plants

/// The water over the bed of layer J within water layer K, in which the plants' rates act [m3].
double producing_volume(const Model& model, int KT, int J, int K, int I) {
  // The surface layer is only partly filled, so its volume comes from the plant cell itself. Below
  // it, the bed's share of the layer width is applied to the cell: a bed width of 5 m in a layer
  // 20 m wide gets a quarter of the volume.
  if (K == KT) return plant_cell_volume(model, KT, J, K, I);
  const double share =
      model.macrophytes.macrophyte_bed_width(J, I) / model.geometry.geometry_width(K, I);
  return share * model.geometry.cell_area_1(K, I) * model.grid.segment_length(I);
}

/// [g/s]
double plant_production(const Model& model, const LoopCursors& at, int group) {
  double sum = 0;
  for (const int I : at.segments()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      for (const int J : plant_columns(model, at.KT, K, I)) {
        sum += model.macrophytes.macrophyte_net_production(J, K, I, group) *
               producing_volume(model, at.KT, J, K, I);
      }
    }
  }
  return sum;
}

}  // namespace

// Call this once for each step, while `DLT` is still that step's length: volumes, constituent
// sources and plant production are all added to running sums. `source_rates` may be null, in which
// case the rates are summed from the cells.
void check_balances(Model& model, const PerCell& SU, const Array<double, 2>* source_rates) {
  for (Waterbody& waterbody : model.waterbodies) book_volumes(model, SU, waterbody);

  for (const LoopCursors at : each_branch(model)) {
    const Waterbody& waterbody = model.waterbodies(at.JW);
    if (!waterbody.balance.mass_balance_on) continue;
    MassBalance& masses = model.branches(at.JB).masses;
    book_constituent_sources(model, at, source_rates, masses);
    for (const int group : waterbody.macrophytes.numbers()) {
      if (!waterbody.macrophytes(group).macrophyte_group_on) continue;
      masses.MACMBRT(group) += plant_production(model, at, group) * model.time.DLT;
    }
  }
}

// Contents are overwritten and the heat budget is formed anew, so a repeated call on an unchanged
// model gives the same totals. The sources booked by `check_balances` stay as they are.
void update_balance_totals(Model& model) {
  for (const int JW : model.waterbodies.numbers()) {
    if (model.waterbodies(JW).balance.energy_balance_on) total_energies(model, JW);
  }

  for (const LoopCursors at : each_branch(model)) {
    const Waterbody& waterbody = model.waterbodies(at.JW);
    if (!waterbody.balance.mass_balance_on) continue;
    MassBalance& masses = model.branches(at.JB).masses;
    total_constituents(model, at, masses);
    for (const int group : waterbody.macrophytes.numbers()) {
      if (!waterbody.macrophytes(group).macrophyte_group_on) continue;
      // Cleared first because the segments are added one by one to the stored value.
      masses.MACMBRS(group) = 0;
      for (const int I : at.segments()) masses.MACMBRS(group) += plant_mass(model, at.KT, I, group);
    }
  }
}

}  // namespace pelmaridon
