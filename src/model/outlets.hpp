#pragma once

// The points at which water enters and leaves a branch.

#include <string>
#include <vector>

#include "model/constants.hpp"
#include "model/fields.hpp"
#include "model/selective_state.hpp"
#include "support/error.hpp"
#include "support/input_warnings.hpp"

namespace pelmaridon {

/// The three series of an inflow. Their input names begin with the kind of inflow.
struct InflowFiles {
  std::string flow_file_name;
  std::string temperature_file_name;
  std::string concentration_file_name;
  /// The columns of the concentration file; they may name constituents that are not simulated.
  std::vector<int> constituent_list;
  bool interpolate_on = false;
  /// What the set-up warns of when the list leaves out the simulated oxygen; no reason without it.
  /// Where the inflow brings no water, it does not hold.
  InputWarning missing_oxygen;
};

/// Into which layers an inflow goes.
struct InflowPlacement {
  enum class Rule { whole_depth, by_density, between_elevations };
  Rule rule = Rule::whole_depth;
  double top_elevation = 0;     ///< [m]
  double bottom_elevation = 0;  ///< [m]
};

/// An inflow at the side of a segment: a tributary, or what a structure delivers.
struct Tributary {
  int ITR = 0;  ///< its segment; the branch's first active one takes the place of a dry one
  int tributary_branch = 0;
  InflowPlacement placement;
  InflowFiles files;

  double QTR = 0;      ///< [m3/s]
  double TTR = 0;      ///< [deg C]
  PerConstituent CTR;  ///< [g/m3]

  int tributary_top_layer = 0;
  int tributary_bottom_layer = 0;
  PerLayer tributary_layer_fraction;  ///< [-]

  Range layers() const { return {tributary_top_layer, tributary_bottom_layer}; }
};

/// The flow-weighted means of what an outlet releases; `missing_value` while it has no flow.
struct Release {
  double temperature = 0;  ///< [deg C]
  PerConstituent concentration;
  Array<double, 1> derived{derived_constituent_count};
};

/// How the oxygen of falling water changes.
struct GasTransferCoefficients {
  bool gas_on = false;  ///< asked for, and oxygen is simulated
  int gas_equation = 0;
  double gas_coefficient_a = 0;
  double gas_coefficient_b = 0;
  double gas_coefficient_c = 0;
};

/// An outlet in the side of a segment: a withdrawal, or the intake of a lateral structure.
struct Withdrawal {
  int IWD = 0;  ///< its segment; the branch's first active one takes the place of a dry one
  int withdrawal_branch = 0;
  double withdrawal_elevation = 0;  ///< of the centre line [m]
  Place elevation_place;            ///< where the control file gives it
  int withdrawal_top_layer = 0;     ///< the zone reaches no higher
  int withdrawal_bottom_layer = 0;  ///< and no lower
  bool interpolate_withdrawal_on = false;

  double input_flow = 0;  ///< as its series gives it [m3/s]
  double QWD = 0;         ///< as applied: the input flow, unless blending shares it out [m3/s]
  OutletControl control;

  int withdrawal_zone_top = 1;
  int withdrawal_zone_bottom = 0;
  PerLayer QSW;  ///< [m3/s]
  Release release;

  // Of an entry that carries a structure's flow, in this step.
  bool withdrawal_structure_mark = false;  ///< the water joins the inflow of a branch
  GasTransferCoefficients gas;             ///< on while the release, of flow `QWD`, exchanges gas

  Range zone() const { return {withdrawal_zone_top, withdrawal_zone_bottom}; }
};

/// An outlet in the dam at the end of a branch, or the intake of an in-line structure.
struct OutletStructure {
  double structure_elevation = 0;  ///< of the centre line [m]
  Place elevation_place;           ///< where the control file gives it
  double structure_width = 0;      ///< of a line sink [m]
  bool structure_point_sink = false;
  int structure_top_layer = 0;     ///< the zone reaches no higher
  int structure_bottom_layer = 0;  ///< and no lower
  bool structure_interpolate = false;

  double input_flow = 0;  ///< as its series gives it [m3/s]
  double QSTR = 0;        ///< as applied: the input flow, unless blending shares it out [m3/s]
  OutletControl control;

  Release release;
};

}  // namespace pelmaridon
