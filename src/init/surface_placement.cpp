#include "init/surface_placement.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "init/bottom_layers.hpp"
#include "init/steady_levels.hpp"
#include "model/loop_cursors.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Layer 1 never holds water, so the grid ends at the top of layer 2.
constexpr int top_wet_layer = 2;

/// Layer elevations are sums of heights, and carry their rounding: to the centimetre.
std::string metres(double elevation) {
  return number_text(std::round(elevation * 100) / 100) + " m";
}

/// A level in feet, or a depth typed for an elevation, lies outside the grid. Each branch is told
/// once, at its first such level. Boundary segments often carry no real level, so only a branch's
/// own count; nor do those that a steady start replaces, which may be mere placeholders.
void warn_of_levels_outside(Model& model, const Branch& branch, int JB) {
  if (model.options.initial_water_level_on && steady_start_sets_levels(model, branch)) return;
  const Grid& grid = model.grid;
  const PerSegment& ELWS = model.surface.ELWS;
  const Range segments = branch.all_segments();
  const auto top = [&](int I) { return grid.layer_top_elevation(top_wet_layer, I); };
  const auto bed = [&](int I) {
    return grid.layer_top_elevation(bed_layer(model.geometry.saved_layer_width.slice(I)) + 1, I);
  };
  int lowest = segments.first;
  for (const int I : segments) {
    if (bed(I) < bed(lowest)) lowest = I;
  }

  const auto warn = [&](const auto& outside, const auto& reason, const std::string& tail = "") {
    int first = 0;
    int count = 0;
    for (const int I : segments) {
      if (!outside(I)) continue;
      if (count++ == 0) first = I;
    }
    if (count == 0) return;
    std::string text = reason(first);
    if (count > 1) {
      text += "; so do the levels of " + std::to_string(count - 1) + " more segments of branch " +
              std::to_string(JB);
    }
    text += tail;
    Waterbody& waterbody = model.waterbodies(branch.waterbody);
    const std::map<int, Place>& places = waterbody.initial_level_places;
    const auto place = places.find(first);
    const Place at = place != places.end()
                         ? place->second
                         : Place{.field = "ELWS of segment " + std::to_string(first)};
    model.warnings.input.add_likely_cause(at, text);
    waterbody.levels_outside_grid.push_back(at.describe() + ": " + text);
  };
  warn([&](int I) { return ELWS(I) > top(I); },
       [&](int I) {
         return "lies above the top of the grid at segment " + std::to_string(I) +
                ", which is at " + metres(top(I));
       },
       // The layers of a sloping branch rise upstream from its downstream end, and fall when the
       // slope is negative.
       branch.branch_slope < 0
           ? "; the branch_slope of branch " + std::to_string(JB) + ", " +
                 number_text(branch.branch_slope) +
                 ", is below 0 and tilts its layers down upstream: is its sign wrong?"
           : "");
  warn([&](int I) { return ELWS(I) < bed(lowest); },
       [&](int I) {
         std::string text = "lies below the bed of every segment of branch " + std::to_string(JB) +
                            ", of which the lowest, in segment " + std::to_string(lowest) +
                            ", is at " + metres(bed(lowest));
         const ConstColumn tops = grid.layer_top_elevation.slice(I);
         if (ELWS(I) <= tops(tops.extent())) {
           text += ", and under the bottom of the grid, so the run starts it at the top, " +
                   metres(top(I));
         }
         return text;
       });
}

/// A level that is not above the bottom of the grid starts at the top of the grid.
void lift_level_into_grid(Model& model, int I) {
  const ConstColumn top = model.grid.layer_top_elevation.slice(I);
  double& level = model.surface.ELWS(I);
  if (level <= top(top.extent())) level = top(top_wet_layer);
}

/// The highest layer from 2 on that is full of water, or else the lowest layer.
int first_full_layer(ConstColumn top, double level) {
  int K = 2;
  while (K < top.extent() - 1 && top(K) > level) ++K;
  return K;
}

double depression(const Model& model, const Branch& branch, int K, int I) {
  return (model.grid.layer_top_elevation(K, I) - model.surface.ELWS(I)) /
         branch.branch_slope_cosine;
}

void find_surface_layers(Model& model, int JB) {
  const Branch& branch = model.branches(JB);
  Waterbody& waterbody = model.waterbodies(branch.waterbody);
  warn_of_levels_outside(model, branch, JB);
  for (const int I : branch.all_segments_and_boundaries()) {
    lift_level_into_grid(model, I);
    const int K = first_full_layer(model.grid.layer_top_elevation.slice(I), model.surface.ELWS(I));
    const double Z = depression(model, branch, K, I);
    model.surface.KTI(I) = Z > 0 ? K : std::max(K - 1, 2);
    waterbody.waterbody_surface_layer = std::max(waterbody.waterbody_surface_layer, K);
    if (Z > waterbody.minimum_deviation) {
      waterbody.minimum_deviation = Z;
      waterbody.IZMIN = I;
    }
  }
}

}  // namespace

void place_surface(Model& model, int JW) {
  for (const int JB : model.waterbodies(JW).branches()) find_surface_layers(model, JB);
  for (const LoopCursors at : each_branch(model, JW)) {
    const Branch& branch = model.branches(at.JB);
    for (const int I : branch.all_segments_and_boundaries()) {
      model.surface.Z(I) = depression(model, branch, at.KT, I);
    }
  }
}

}  // namespace pelmaridon
