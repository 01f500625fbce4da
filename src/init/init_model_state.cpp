/*
 * Brings a model that has been set up to the point where stepping can begin, running the parts of
 * the start-up in the order in which they depend on each other. The restart option decides, here
 * and in the helpers, whether a value is taken from the input or left as restored.
 */
#include "init/init_model_state.hpp"

#include <string>

#include "init/fixed_grid.hpp"
#include "init/grid_geometry.hpp"
#include "init/initial_profiles.hpp"
#include "init/outlet_elevations.hpp"
#include "init/start_clock.hpp"
#include "init/start_values.hpp"
#include "support/clock.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

void stamp_title(OutputLabels& labels, bool restart) {
  std::string& line = labels.title_lines(labels.title_lines.size());
  const std::string lead = restart ? "Model restarted at " : "Model run at ";
  // Padded to the width the line had, which is read before the assignment replaces it.
  line = pad_right(lead + WallTime::now().time_and_date_text(), static_cast<int>(line.size()));
}

/// Until the kinetics add what the water carries, only the water itself absorbs light.
void start_light_extinction(Model& model, const Waterbody& waterbody) {
  // Without branches there is no first or last one to look up.
  if (waterbody.branches().empty()) return;
  // One unbroken span, so it also covers boundary segments between branches: with branches at 2 to
  // 10 and 13 to 20 it fills 2 to 20.
  const Range segments{model.branches(waterbody.waterbody_first_branch).branch_upstream_segment,
                       model.branches(waterbody.waterbody_last_branch).branch_downstream_segment};
  for (const int I : segments) model.heat.EXT.slice(I).fill(waterbody.light.water_extinction);
}

/// A restored cover stays only where ice is still computed, as nothing else would ever melt it.
void start_ice(Model& model, const Branch& branch) {
  const IceParameters& ice = model.waterbodies(branch.waterbody).ice;
  HeatState& heat = model.heat;
  for (const int I : branch.all_segments()) {
    if (!ice.waterbody_ice_computation) {
      heat.segment_ice_cover(I) = false;
    } else if (!model.options.restart_input_on) {
      // A thickness of 0 starts the segment without cover.
      heat.ICETH(I) = ice.initial_ice_thickness;
      heat.segment_ice_cover(I) = ice.initial_ice_thickness > 0;
    }
  }
}

}  // namespace

void init_model_state(Model& model, const Directory& directory) {
  const bool restart = model.options.restart_input_on;
  stamp_title(model.labels, restart);
  start_clock(model);

  init_fixed_grid(model);
  // Must precede the profiles, whose blocks are read for the wet layers found here; the sediment
  // is also divided by the cell thickness set here.
  init_grid_geometry(model);
  warn_of_unreachable_elevations(model);

  for (const Waterbody& waterbody : model.waterbodies) start_light_extinction(model, waterbody);
  for (const Branch& branch : model.branches) start_ice(model, branch);
  // On a restart this would overwrite the restored temperatures and concentrations.
  if (!restart) read_initial_profiles(model, directory);
  take_start_values(model);
}

}  // namespace pelmaridon
