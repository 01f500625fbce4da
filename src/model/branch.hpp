#pragma once

#include <string>

#include "model/fields.hpp"
#include "model/outlets.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// One end of a branch, as far as a water level or another branch meets it there. The names of
/// the inputs and the outputs carry the prefix "upstream_head_" or "downstream_head_".
struct BranchEnd {
  // What kind of end it is. An end that continues another branch or takes its outflow is a flow
  // boundary.
  bool flow_boundary = false;
  bool head_boundary = false;
  bool internal_head = false;  ///< the level is that of a segment of another branch
  bool external_head = false;  ///< the level comes from a file

  int head_segment = 0;  ///< the code of the control file: 0, -1 or a segment of another branch
  int current_head_segment = 0;  ///< that segment, or the first active one when it is dry
  int head_branch = 0;
  int head_waterbody = 0;

  // An external head.
  std::string elevation_file_name;
  std::string temperature_file_name;
  std::string concentration_file_name;
  double elevation = 0;            ///< ELUH or ELDH [m]
  PerLayer temperature;            ///< [deg C]
  Array<double, 2> concentration;  ///< (K, constituent) [g/m3]
  /// The last layer of a record of the profile files, from the grid as the run began; the head
  /// boundary opened further down at a restart does not lengthen the records.
  int profile_bottom_layer = 0;

  // What passes a head, positive downstream: in this step, and over the whole of the last one.
  // The other branch takes it up one step later.
  PerLayer layer_flow;          ///< [m3/s]
  PerLayer heat_flux;           ///< [deg C m3/s]
  Array<double, 2> mass_flux;   ///< (K, constituent) [g/s]
  PerLayer layer_volume;        ///< [m3]
  PerLayer layer_energy;        ///< [deg C m3]
  Array<double, 2> layer_mass;  ///< (K, constituent) [g]
};

/// A flow and what it carries.
struct Stream {
  double flow = 0;         ///< [m3/s]
  double temperature = 0;  ///< [deg C]
  PerConstituent concentration;
};

/// The time-varying inputs of a branch at the present day, and their files.
struct BranchBoundaryInputs {
  InflowFiles inflow_files;
  Stream inflow_specified;

  bool distributed_tributary_on = false;
  InflowFiles distributed_tributary_files;
  double QDTR = 0;     ///< [m3/s]
  double TDTR = 0;     ///< [deg C]
  PerConstituent CDT;  ///< [g/m3]

  InflowFiles precipitation_files;
  double PR = 0;                         ///< [m/s]
  double precipitation_temperature = 0;  ///< [deg C]
  PerConstituent precipitation_concentration;

  bool interpolate_head_boundary_on = false;
  std::string branch_outflow_file_name;
};

/// What enters and leaves at the flow boundaries in this step.
struct BranchFlowState {
  Stream joined_inflow;  ///< released into the upstream end by other branches and by structures
  double QIN = 0;        ///< [m3/s]
  double TIN = 0;        ///< [deg C]
  PerConstituent CIN;    ///< [g/m3]
  int branch_inflow_top_layer = 0;
  int branch_inflow_bottom_layer = 0;
  PerLayer branch_inflow_layer_fraction;  ///< [-]

  PerLayer QOUT;  ///< through all outlets at the downstream end, the net of them all [m3/s]
  /// The part of `QOUT` that leaves by the outlets that run outward. An outlet with a negative
  /// flow takes water in, and has no part in what the branch releases.
  PerLayer released_layer_flow;  ///< [m3/s]
  double released_flow = 0;      ///< what leaves, the weight of the release's mix [m3/s]
  /// Its flow is `branch_structure_outflow`, the net of all outlets; its temperature and
  /// concentrations are those of the water that leaves, or, when none does, of what the outlets
  /// take in.
  Stream outflow;

  double EV = 0;                    ///< evaporation [m3/s]
  double branch_precipitation = 0;  ///< [m3/s]
};

/// Volumes since the start of the run, positive into the branch [m3].
struct VolumeBalance {
  double VOLIN = 0;
  double volout = 0;
  double branch_upstream_head_volume = 0;
  double branch_downstream_head_volume = 0;
  double volpr = 0;
  double voltrb = 0;
  double voldt = 0;
  double volwd = 0;
  double VOLEV = 0;

  double branch_volume_change = 0;  ///< by the surface's movement in this step
  double VOLSBR = 0;                ///< the sum of those changes
  double VOLTBR = 0;                ///< the sum of the nine terms
};

/// Heat since the start of the run, positive into the branch [deg C m3].
struct EnergyBalance {
  double branch_initial_energy = 0;  ///< with what added and removed segments brought and took
  double branch_evaporation_energy = 0;
  double branch_precipitation_energy = 0;
  double branch_tributary_energy = 0;
  double branch_distributed_tributary_energy = 0;
  double branch_withdrawal_energy = 0;
  double branch_upstream_head_energy = 0;
  double branch_downstream_head_energy = 0;
  double branch_inflow_energy = 0;
  double branch_outflow_energy = 0;
  double branch_solar_energy = 0;
  double branch_sediment_energy = 0;
  /// Through the upper surface of the ice, and the latent heat that its cover gains or loses as it
  /// widens or narrows.
  double branch_ice_energy = 0;

  double ESBR = 0;  ///< the content now, with the heat that the ice lacks against water at 0 deg C
  double ETBR = 0;  ///< the sum of the terms
};

/// Masses [g], as present (..S) and as the first mass plus all sources and sinks (..T).
struct MassBalance {
  PerConstituent CMBRS;
  PerConstituent CMBRT;
  Array<double, 1> MACMBRS;  ///< for each macrophyte group
  Array<double, 1> MACMBRT;
};

/// A chain of segments, with one boundary segment beyond each end.
struct Branch {
  Place place;  ///< of the line that defines it
  int waterbody = 0;
  int branch_upstream_segment = 0;
  int branch_downstream_segment = 0;
  int CUS = 0;                    ///< the first active segment
  int branch_minimum_layers = 0;  ///< with fewer, a segment and all above it fall dry

  double branch_slope = 0;  ///< of the layers [-]
  double branch_slope_sine = 0;
  double branch_slope_cosine = 1;
  double branch_channel_slope = 0;  ///< of the bed, which drives the flow [-]
  double branch_channel_slope_sine = 0;

  BranchEnd upstream;
  BranchEnd downstream;
  bool branch_upstream_joined = false;          ///< fed by another branch, in either way:
  bool branch_upstream_joined_in_line = false;  ///< it continues that branch end to end
  bool branch_fed_by_branch_outflow = false;    ///< it takes what that branch's outlets release
  int outflow_receiving_branch = 0;             ///< takes what this branch releases; 0 for none

  /// The outlets of the control file, then slots for the in-line structures.
  List<OutletStructure> outlets;
  int structure_count = 0;      ///< those of the control file
  int branch_outlet_count = 0;  ///< those in force in this step

  BranchBoundaryInputs inputs;
  BranchFlowState flows;
  VolumeBalance volumes;
  EnergyBalance energies;
  MassBalance masses;

  /// Active or dry.
  Range all_segments() const { return {branch_upstream_segment, branch_downstream_segment}; }
  Range all_segments_and_boundaries() const {
    return {branch_upstream_segment - 1, branch_downstream_segment + 1};
  }
  Range active_segments() const { return {CUS, branch_downstream_segment}; }

  /// Where something placed in `segment` acts: there, or in the first active segment.
  int wet_segment(int segment) const { return std::max(segment, CUS); }
};

}  // namespace pelmaridon
