#pragma once

#include <vector>

#include "model/model.hpp"
#include "support/directory.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

/// What the steady start found in the active segments, for the modeller to check.
struct SteadyStart {
  struct Segment {
    int segment = 0;
    double ELWS = 0;       ///< the new level [m]
    double qssi = 0;       ///< the through-flow [m3/s]
    double U = 0;          ///< in the surface layer [m/s]
    double depth = 0;      ///< [m]
    double elws_init = 0;  ///< the level of the bathymetry file [m]
  };
  std::vector<Segment> segments;
};

/// Gives the sloping branches of a fresh run the levels and velocities at which the flows of the
/// start day pass steadily, and takes all start values anew. The boundary inputs must be in force.
SteadyStart start_from_steady_flow(Model& model);

/// Writes "init_wl_u_check.dat", and tells `wide_values` of the values too wide for their fields.
void write_steady_start_check(const SteadyStart& start, const Directory& directory,
                              WideValueListener& wide_values);

}  // namespace pelmaridon
