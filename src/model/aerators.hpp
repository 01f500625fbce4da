#pragma once

#include <string>

#include "model/fields.hpp"

namespace pelmaridon {

/// A device that injects oxygen into some layers of a segment and stirs them.
struct Aerator {
  int aerator_segment = 0;
  int aerator_branch = 0;  ///< 0 when the segment lies in none: the aerator stays idle
  int aerator_top_layer = 0;
  int aerator_bottom_layer = 0;
  double aerator_oxygen_rate = 0;  ///< while it runs [kg/day]
  double aerator_start_day = 0;
  double aerator_end_day = 0;
  double aerator_mixing_multiplier = 0;  ///< on the vertical diffusivity [-]

  // It rests while the oxygen of the probe's cell is above both thresholds [g/m3].
  double aerator_do_threshold_1 = 0;
  double aerator_do_threshold_2 = 0;
  int aerator_probe_segment = 0;
  int aerator_probe_layer = 0;
};

/// What an aerator has done so far.
struct AeratorState {
  double aerator_mass_rate = 0;        ///< in the last step [kg/day]
  double aerator_cumulative_mass = 0;  ///< [kg]
};

/// Empty unless `Options::aeration_on`.
struct Aeration {
  // From the input file.
  List<Aerator> aerators;
  std::string aeration_output_name;

  // What a restart restores.
  List<AeratorState> states;       ///< one for each aerator
  PerCell aeration_mixing_factor;  ///< on the diffusivity of the next step; 1 where none runs [-]
};

}  // namespace pelmaridon
