/*
 * Names the items of the main records of a restart file, and the order in which the records follow
 * each other. The functions take an Items object that counts, writes or reads, so one list defines
 * the file in both directions. Reading resizes nothing: arrays need their final size beforehand,
 * because the length counted from them is compared with the length found. That comparison misses
 * two items of equal size that trade places, so the order of the lines is part of the file format.
 */
#pragma once

// What a restart file holds, record by record. `model` is const when the file is written. At the
// end of a step the copies kept for a repetition equal their originals, which are written for them.

#include "model/model.hpp"

namespace pelmaridon::restart {

void counters(auto& items, auto& model) {
  items(model.time.NIT, model.time.NV, model.time.KMIN, model.time.IMIN);
  // Each quantity runs over all waterbodies before the next one starts, so these loops cannot be
  // merged: with 2 waterbodies, both minimum_deviation values precede both IZMIN values.
  for (auto& waterbody : model.waterbodies) items(waterbody.outputs.profile_count);
  for (auto& branch : model.branches) items(branch.masses.CMBRT);
  for (auto& waterbody : model.waterbodies) items(waterbody.minimum_deviation);
  for (auto& waterbody : model.waterbodies) items(waterbody.IZMIN);
  items(model.statistics.cpu_start_seconds, model.statistics.cpu_seconds);
}

void schedule_cursors(auto& items, auto& model) {
  const auto of_waterbodies = [&](auto... kinds) {
    // A kind is a pointer to a member of WaterbodyOutputs, and the comma fold takes the kinds from
    // left to right: vector and profile for 2 waterbodies give vector 1, vector 2, profile 1,
    // profile 2.
    const auto one_kind = [&](auto kind) {
      for (auto& waterbody : model.waterbodies) items((waterbody.outputs.*kind).cursor);
    };
    (one_kind(kinds), ...);
  };
  using Kind = WaterbodyOutputs;
  items(model.step_schedule.time_step_schedule_cursor);
  of_waterbodies(&Kind::snapshot);
  items(model.outputs.time_series.cursor);
  of_waterbodies(&Kind::vector, &Kind::profile, &Kind::contour, &Kind::spreadsheet);
  items(model.outputs.restart.cursor);
  of_waterbodies(&Kind::screen, &Kind::kinetic_flux);
  items(model.outputs.withdrawal_output.cursor);
}

void clock(auto& items, auto& model) {
  auto& time = model.time;
  // The day and the elapsed seconds both stand in the file, and the check after reading refuses
  // them if they differ by 0.001 day, about 86 s, or more.
  items(time.JDAY, time.elapsed_seconds);
  for (auto& waterbody : model.waterbodies) items(waterbody.outputs.flux_accumulation_time);
  items(time.DLT, time.DLTAV, time.unlimited_time_step, time.MINDLT, time.JDMIN,
        time.stable_time_step);
}

void next_output_days(auto& items, auto& model) {
  const auto of_waterbodies = [&](auto... kinds) {
    const auto one_kind = [&](auto kind) {
      for (auto& waterbody : model.waterbodies) items((waterbody.outputs.*kind).next_output_day);
    };
    (one_kind(kinds), ...);
  };
  using Kind = WaterbodyOutputs;
  // The kinds come in another order than in schedule_cursors: vector follows contour here, and
  // spreadsheet follows screen. All the days have one size, so the length check would not show a
  // swap.
  of_waterbodies(&Kind::snapshot);
  items(model.outputs.time_series.next_output_day);
  of_waterbodies(&Kind::profile, &Kind::contour, &Kind::vector);
  items(model.outputs.restart.next_output_day);
  of_waterbodies(&Kind::screen, &Kind::spreadsheet, &Kind::kinetic_flux);
  items(model.outputs.withdrawal_output.next_output_day);
}

/// Some members of one of the branches' records: each member for all branches, then the next.
void of_branches(auto& items, auto& model, auto record, auto... members) {
  // The member pointers apply from the left, first the record of the branch and then its member.
  // For 2 branches, VOLIN and volout are laid out as VOLIN 1, VOLIN 2, volout 1, volout 2.
  const auto one_member = [&](auto member) {
    for (auto& branch : model.branches) items(branch.*record.*member);
  };
  (one_member(members), ...);
}

void volume_budget(auto& items, auto& model) {
  using V = VolumeBalance;
  of_branches(items, model, &Branch::volumes, &V::VOLIN, &V::volout,
              &V::branch_upstream_head_volume, &V::branch_downstream_head_volume, &V::volpr,
              &V::voltrb, &V::voldt, &V::volwd, &V::VOLEV, &V::VOLSBR);
  for (auto& waterbody : model.waterbodies) items(waterbody.balance.VOLTR);
  for (auto& waterbody : model.waterbodies) items(waterbody.balance.VOLSR);
}

void energy_terms(auto& items, auto& model) {
  using E = EnergyBalance;
  of_branches(items, model, &Branch::energies, &E::branch_evaporation_energy,
              &E::branch_precipitation_energy, &E::branch_tributary_energy,
              &E::branch_distributed_tributary_energy, &E::branch_withdrawal_energy,
              &E::branch_inflow_energy, &E::branch_outflow_energy, &E::branch_solar_energy,
              &E::branch_sediment_energy, &E::branch_ice_energy);
}

void head_exchange(auto& items, auto& model) {
  of_branches(items, model, &Branch::energies, &EnergyBalance::branch_upstream_head_energy,
              &EnergyBalance::branch_downstream_head_energy);
  const auto of_both_ends = [&](auto member) {
    of_branches(items, model, &Branch::upstream, member);
    of_branches(items, model, &Branch::downstream, member);
  };
  of_both_ends(&BranchEnd::layer_energy);
  of_both_ends(&BranchEnd::layer_mass);
  of_both_ends(&BranchEnd::layer_volume);
  // Only the upstream end gives its layer_flow; passing it through of_both_ends would lengthen the
  // record, and files already written would be refused.
  of_branches(items, model, &Branch::upstream, &BranchEnd::layer_flow);
}

void energy_totals(auto& items, auto& model) {
  of_branches(items, model, &Branch::energies, &EnergyBalance::ESBR, &EnergyBalance::ETBR,
              &EnergyBalance::branch_initial_energy);
}

void water_surface(auto& items, auto& model) {
  items(model.surface.Z);
  // At reading, this second Z goes to a temporary that is dropped, which still moves the file on
  // to ELWS.
  items.copy(model.surface.Z);
  items(model.surface.ELWS, model.geometry.layer_centre_distance_2,
        model.geometry.right_face_layer_thickness, model.surface.H2);
}

void surface_layers(auto& items, auto& model) {
  for (auto& waterbody : model.waterbodies) items(waterbody.waterbody_surface_layer);
  items(model.surface.KTI);
  items.copy(model.surface.KTI);
  items(model.geometry.surface_layer_width);
}

void ice_and_outflow(auto& items, auto& model) {
  items(model.heat.segment_ice_cover, model.heat.ICETH, model.time.kinetics_update_interval);
  for (auto& branch : model.branches) items(branch.flows.outflow.flow);
}

void velocities(auto& items, auto& model) {
  items(model.hydro.U, model.hydro.W);
  items.copy(model.hydro.U);
  items.copy(model.hydro.W);
  items(model.turbulence.vertical_eddy_viscosity);
  items.copy(model.turbulence.vertical_eddy_viscosity);
  items(model.hydro.time_step_limit_count);
}

void heat_and_constituents(auto& items, auto& model) {
  const GridShape shape = model.grid.shape;
  const int count = model.layout.constituent_count;
  auto& state = model.constituents;
  items(model.heat.T1, model.heat.T2);
  // One plane per constituent is stored, with zeros for those that are off, so the length depends
  // on their count and not on which are active.
  items.constituents(state.solved_concentration, shape, count);
  items(state.constituent_concentration);
  items.constituents(state.start_concentration, shape, count);
  items(model.epiphyton.EPI, model.sediment.SED);
  // An integral without storage keeps its place as a plane of zeros, which reading drops.
  for (auto& integral : model.fluxes.kinetic_flux_integrals) items.plane(integral, shape);
  items.constituents(state.kinetic_source_sink, shape, count);
}

void sediments_and_derived(auto& items, auto& model) {
  items(model.sediment.SEDC, model.sediment.SEDN, model.sediment.SEDP);
  for (const int c : model.layout.zooplankton) {
    // These slices belong to constituent_concentration, which the record before already holds
    // whole; they are stored again here.
    items(model.constituents.constituent_concentration.slice(c));
  }
  items(model.constituents.derived_constituents);
}

void performance_statistics(auto& items, auto& sums) {
  items(sums.envrprf_temperature_fraction, sums.envrprf_velocity_fraction,
        sums.envrprf_constituent_fraction, sums.envrprf_derived_fraction);
  items(sums.envrprf_temperature_weighted_sum, sums.envrprf_temperature_weight_sum,
        sums.envrprf_time_sum, sums.envrprf_velocity_weight_sum,
        sums.envrprf_velocity_weighted_sum);
  items(sums.envrprf_constituent_weighted_sum, sums.envrprf_constituent_weight,
        sums.envrprf_derived_weighted_sum, sums.envrprf_derived_weight);
}

void pipe_solutions(auto& items, auto& pipes) {
  using P = PipeSolverState;
  // The braced list needs members of one type. Among the old values velocity precedes depth, the
  // reverse of the present ones.
  for (const auto member : {&P::pipe_node_depth, &P::pipe_node_velocity, &P::pipe_node_velocity_old,
                            &P::pipe_node_depth_old}) {
    for (auto& pipe : pipes) items(pipe.solver.*member);
  }
  for (auto& pipe : pipes) items(pipe.solver.pipe_substep);
  for (auto& pipe : pipes) items(pipe.solver.pipe_flow_previous);
}

/// Calls `record`(list) for each record in turn, where `list`(items) names its items.
void for_each_record(auto& model, auto record) {
  // A list may run twice, first to count the bytes and then to move them, so it must name the same
  // items both times and change nothing itself.
  record([&](auto& items) { counters(items, model); });
  record([&](auto& items) { schedule_cursors(items, model); });
  record([&](auto& items) { clock(items, model); });
  record([&](auto& items) { next_output_days(items, model); });
  record([&](auto& items) { volume_budget(items, model); });
  record([&](auto& items) { energy_terms(items, model); });
  record([&](auto& items) { head_exchange(items, model); });
  record([&](auto& items) { energy_totals(items, model); });
  record([&](auto& items) { water_surface(items, model); });
  record([&](auto& items) { surface_layers(items, model); });
  record([&](auto& items) { ice_and_outflow(items, model); });
  record([&](auto& items) { velocities(items, model); });
  record([&](auto& items) { heat_and_constituents(items, model); });
  record([&](auto& items) { sediments_and_derived(items, model); });
  record([&](auto& items) { items(model.sediment.sediment_decay_rate); });
  record([&](auto& items) { items(model.turbulence.turbulence_state); });
  // The condition is tested anew at reading, with the options of the run that reads, so a file
  // written under the other setting falls out of step from here on.
  if (model.options.envrprf_on) {
    record([&](auto& items) { performance_statistics(items, model.envrprf); });
  }
  if (!model.structures.pipes.empty()) {
    record([&](auto& items) { pipe_solutions(items, model.structures.pipes); });
  }
}

}  // namespace pelmaridon::restart
