#include "driver/possible_water.hpp"

#include <algorithm>

#include "model/loop_cursors.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// The top layer of every grid, below the layer of air.
constexpr int top_layer = 2;

Record failure(const Model& model, std::string_view what, int I, int K) {
  Record message;
  message.text(what).text(" on day ").fixed(model.time.JDAY, 0, 3);
  return message.text(" in segment ").integer(I).text(", layer ").integer(K).text(": ");
}

[[noreturn]] void report_surface(const Model& model, int I, double grid_height) {
  const double top = model.grid.layer_top_elevation(top_layer, I);
  const double ELWS = model.surface.ELWS(I);
  Record message = failure(model, "Water surface above the top of the grid", I, top_layer);
  message.text("at ").fixed(ELWS, 0, 3).text(" m, ").fixed(ELWS - top, 0, 3);
  message.text(" m above the top of the layer at ").fixed(top, 0, 3);
  message.text(" m, more than the grid of the waterbody is high, ").fixed(grid_height, 0, 3);
  throw ImpossibleWater(message.text(" m; the grid has no banks so high").str());
}

[[noreturn]] void report_temperature(const Model& model, int K, int I) {
  Record message = failure(model, "Water above its boiling point", I, K);
  throw ImpossibleWater(message.fixed(model.heat.T1(K, I), 0, 3).text(" deg C").str());
}

}  // namespace

PossibleWater::PossibleWater(const Model& model) : grid_heights_(model.waterbodies.size()) {
  for (const int JW : model.waterbodies.numbers()) {
    int deepest = top_layer;
    for (const LoopCursors at : each_branch(model, JW)) {
      for (const int I : model.branches(at.JB).all_segments()) {
        deepest = std::max(deepest, model.grid.segment_bottom_layer(I));
      }
    }
    const PerLayer& height = model.waterbodies(JW).waterbody_layer_height;
    for (const int K : Range{top_layer, deepest}) grid_heights_[JW - 1] += height(K);
  }
}

void PossibleWater::require(const Model& model) const {
  const PerCell& top = model.grid.layer_top_elevation;
  const PerCell& T1 = model.heat.T1;
  for (const LoopCursors at : each_branch(model)) {
    const double grid_height = grid_heights_[at.JW - 1];
    for (const int I : at.segments()) {
      if (model.surface.ELWS(I) - top(top_layer, I) > grid_height) {
        report_surface(model, I, grid_height);
      }
      // Water above about 110 deg C is denser than cold water by the equation of state, so that
      // an inflow in kelvin sinks to the bed and boils there, under a surface that stays cool.
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        if (T1(K, I) > boiling_point) report_temperature(model, K, I);
      }
    }
  }
}

}  // namespace pelmaridon
