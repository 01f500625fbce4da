#pragma once

#include <string>

namespace pelmaridon {

/// The switches that hold for the whole run.
struct Options {
  bool close_window_on = false;  ///< the status window closes when the end day is reached
  bool selective_withdrawal_on = false;
  bool habitat_on = false;
  bool envrprf_on = false;   ///< environmental-performance statistics
  bool aeration_on = false;  ///< asked for, and oxygen is simulated
  bool initial_water_level_on = false;
  bool restart_input_on = false;
  bool ice_active = false;  ///< some waterbody computes ice

  // Each of these is false when water quality is off.
  bool constituents_active = false;
  bool kinetics_active = false;  ///< something beyond dissolved solids and generic constituents
  bool suspended_solids_active = false;
  bool oxygen_active = false;
  bool phosphorus_active = false;
  bool nitrogen_active = false;
  bool silica_active = false;
  bool zooplankton_active = false;
  bool macrophytes_active = false;
  bool derived_output_active = false;  ///< some waterbody prints a derived variable
};

/// The input files that belong to no one waterbody, branch or tributary.
struct InputFileNames {
  std::string restart_file_name;
  std::string withdrawal_flow_file_name;
  std::string gate_file_name;
  std::string wind_sheltering_file_name;
  std::string shade_file_name;
};

}  // namespace pelmaridon
