#pragma once

#include <algorithm>

#include "model/fields.hpp"

namespace pelmaridon {

/// How many there are of everything.
struct GridDimensions {
  int waterbody_count = 0;
  int branch_count = 0;
  int segment_count = 0;  ///< the boundary segments at both ends of every branch included
  int layer_count = 0;    ///< layer 1 lies above the grid and the last layer under it

  int tributary_count = 0;
  int structure_slots_per_branch = 0;  ///< the most outlet structures that a branch can have
  int blocked_cell_count = 0;
  int withdrawal_count = 0;
  int gate_count = 0;
  int spillway_count = 0;
  int pipe_count = 0;
  int pump_count = 0;

  // With water quality off the solids, algal, epiphyton and CBOD counts become 0. The constituent
  // layout and the lists of groups keep their sizes as read.
  int generic_constituent_count = 0;
  int suspended_solids_group_count = 0;
  int algal_group_count = 0;
  int epiphyton_group_count = 0;
  int cbod_group_count = 0;
  int macrophyte_group_count = 0;
  int zooplankton_group_count = 0;

  int max_output_dates = 0;

  // The entries of the two lists that are in force in this step: those of the input files, then
  // those of the spillways, pumps, pipes and gates.
  int step_tributary_count = 0;
  int step_withdrawal_count = 0;

  GridShape shape() const { return {layer_count, segment_count}; }
  int hydraulic_structure_count() const {
    return gate_count + spillway_count + pipe_count + pump_count;
  }
  int max_tributary_entries() const { return tributary_count + hydraulic_structure_count(); }
  int max_withdrawal_entries() const { return withdrawal_count + hydraulic_structure_count(); }
};

/// The place of every constituent in the constituent dimension. Switching one off moves none.
/// Group g of a family has the index `family.first + g - 1`.
struct ConstituentLayout {
  static constexpr int dissolved_solids_index = 1;
  Range generic;
  Range suspended_solids;
  int phosphate_index = 0;
  int ammonium_index = 0;
  int nitrate_index = 0;
  int dissolved_silica_index = 0;
  int particulate_silica_index = 0;
  int iron_index = 0;
  int ldom_index = 0;
  int rdom_index = 0;
  int lpom_index = 0;
  int rpom_index = 0;
  Range cbod_carbon;
  Range cbod_phosphorus;
  Range cbod_nitrogen;
  Range algae;
  int dissolved_oxygen_index = 0;
  int tic_index = 0;
  int alkalinity_index = 0;
  Range zooplankton;
  int ldom_p_index = 0;
  int rdom_p_index = 0;
  int lpom_p_index = 0;
  int rpom_p_index = 0;
  int ldom_n_index = 0;
  int rdom_n_index = 0;
  int lpom_n_index = 0;
  int rpom_n_index = 0;
  int constituent_count = 0;

  int generic_index(int group) const { return generic.first + group - 1; }
  int suspended_solids_index(int group) const { return suspended_solids.first + group - 1; }
  int cbod_index(int group) const { return cbod_carbon.first + group - 1; }
  int cbod_phosphorus_index(int group) const { return cbod_phosphorus.first + group - 1; }
  int cbod_nitrogen_index(int group) const { return cbod_nitrogen.first + group - 1; }
  int algal_index(int group) const { return algae.first + group - 1; }
  int zooplankton_index(int group) const { return zooplankton.first + group - 1; }
};

/// Places the families one after the other, from the group counts.
ConstituentLayout lay_out_constituents(const GridDimensions& dimensions);

}  // namespace pelmaridon
