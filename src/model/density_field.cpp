/*
 * Turns temperature, dissolved matter and suspended solids into water density. For a branch, the
 * solids groups are first summed into TISS, and a loop compiled for the waterbody's kind of water
 * then reads that sum and writes RHO, so the sum must come first. Inflows go through the same
 * formula but add up their solids themselves, as they occupy no cell of the grid.
 */
#include "model/density_field.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

void sum_suspended_solids(Model& model, Range layers, int I) {
  ConstituentState& state = model.constituents;
  const Column TISS = state.derived_constituents.slice(derived::TISS).slice(I);
  for (const int group : one_to(model.dimensions.suspended_solids_group_count)) {
    const ConstColumn solids =
        state.constituent_concentration.slice(model.layout.suspended_solids_index(group)).slice(I);
    // The first group overwrites the sum of the previous call and later ones add to it, so groups
    // of 2 and 3 give 5 however often this runs.
    for (const int K : layers) TISS(K) = group == 1 ? solids(K) : TISS(K) + solids(K);
  }
}

/// The kind of water is fixed at compile time, so that the loop down a column has no branches.
template <DissolvedMatter dissolved, bool suspended_solids_active>
void compute_densities(Model& model, const LoopCursors& at) {
  constexpr EquationOfState water{dissolved, suspended_solids_active};
  const ConstituentState& state = model.constituents;
  const ConstPlane S =
      state.constituent_concentration.slice(ConstituentLayout::dissolved_solids_index);
  const ConstPlane TISS = state.derived_constituents.slice(derived::TISS);
  for (const int I : at.segments_and_boundaries()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      // Negative values count as 0, as the salinity formula takes the root of S. It is the sum of
      // solids that is cut off, not each group: 3 and -1 count as 2.
      model.hydro.RHO(K, I) = compute_water_density(
          water, model.heat.T2(K, I), std::max(S(K, I), 0.0), std::max(TISS(K, I), 0.0));
    }
  }
}

template <DissolvedMatter dissolved>
void compute_densities(Model& model, const LoopCursors& at, bool suspended_solids_active) {
  if (suspended_solids_active) {
    compute_densities<dissolved, true>(model, at);
  } else {
    compute_densities<dissolved, false>(model, at);
  }
}

}  // namespace

void refresh_density(Model& model, const LoopCursors& at) {
  if (model.dimensions.suspended_solids_group_count > 0) {
    for (const int I : at.segments_and_boundaries()) {
      sum_suspended_solids(model, model.grid.wet_layers(at.KT, I), I);
    }
  }

  using enum DissolvedMatter;
  // Chosen once per branch. A new kind of dissolved matter needs its own case below, or RHO would
  // keep its old values.
  const auto [dissolved, solids] = model.waterbodies(at.JW).equation_of_state;
  switch (dissolved) {
    case ignored:
      return compute_densities<ignored>(model, at, solids);
    case dissolved_solids:
      return compute_densities<dissolved_solids>(model, at, solids);
    case salinity:
      return compute_densities<salinity>(model, at, solids);
  }
}

void refresh_density(Model& model) {
  for (const LoopCursors at : each_branch(model)) refresh_density(model, at);
}

double inflow_density(const Model& model, int JW, double temperature,
                      const PerConstituent& concentration) {
  double solids = 0;
  // Summed in every case; the equation of state decides whether the solids count.
  for (const int JC : model.layout.suspended_solids) solids += concentration(JC);
  const double dissolved = concentration(ConstituentLayout::dissolved_solids_index);
  return compute_water_density(model.waterbodies(JW).equation_of_state, temperature,
                               std::max(dissolved, 0.0), std::max(solids, 0.0));
}

}  // namespace pelmaridon
