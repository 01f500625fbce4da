#include "init/surface_placement.hpp"

#include <algorithm>

#include "model/loop_cursors.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// Boundary segments often carry no real level, so only a branch's own are worth a warning.
void lift_level_into_grid(Model& model, const Branch& branch, int I) {
  const ConstColumn top = model.grid.layer_top_elevation.slice(I);
  double& level = model.surface.ELWS(I);
  if (level > top(top.extent())) return;

  if (branch.all_segments().contains(I)) {
    Record line;
    line.text("Initial water surface ").fixed(level, 0, 3).text(" of segment ").integer(I);
    line.text(" is not above the bottom of the grid; it starts at ").fixed(top(2), 0, 3);
    model.warnings.write(line.str());
  }
  level = top(2);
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

void find_surface_layers(Model& model, const Branch& branch) {
  Waterbody& waterbody = model.waterbodies(branch.waterbody);
  for (const int I : branch.all_segments_and_boundaries()) {
    lift_level_into_grid(model, branch, I);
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
  for (const int JB : model.waterbodies(JW).branches()) {
    find_surface_layers(model, model.branches(JB));
  }
  for (const LoopCursors at : each_branch(model, JW)) {
    const Branch& branch = model.branches(at.JB);
    for (const int I : branch.all_segments_and_boundaries()) {
      model.surface.Z(I) = depression(model, branch, at.KT, I);
    }
  }
}

}  // namespace pelmaridon
