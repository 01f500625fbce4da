/*
 * Compares the water surface of each waterbody with its surface layer, adds or removes layers
 * until it fits, and lets segments join or leave the branches accordingly. A survey finds the
 * lowest surface, which sets the direction; each change then closes the upstream heads, moves the
 * surface layer, rebuilds the cells branch by branch, adjusts the segments and refreshes flags,
 * rates and counts. minimum_deviation is surveyed again after each layer and decides whether the
 * loop goes on. The heads are opened once, after the last waterbody, because a head may join two
 * of them.
 */
#include "driver/regridding/regridding.hpp"

#include <string>

#include "driver/regridding/head_openings.hpp"
#include "driver/regridding/layers.hpp"
#include "driver/regridding/segments.hpp"
#include "driver/regridding/sloping_bottom.hpp"
#include "model/cell_geometry.hpp"
#include "support/error.hpp"

namespace pelmaridon {
namespace {

// Shares of a layer's height. The gap between adding and removing keeps the grid from flickering.
constexpr double rise_that_adds_a_layer = 0.85;
constexpr double rise_that_adds_another = 0.8;
// With layers of height 1, a removal at Z = 0.61 leaves -0.39 and an addition at -0.86 leaves
// 0.14, both well short of the opposite threshold.
constexpr double fall_that_removes_a_layer = 0.6;
constexpr double fall_worth_a_warning = 0.99;

/// Where a waterbody's surface is lowest, and how deep its active segments reach.
struct Survey {
  // Z grows downwards, so the largest Z is the lowest surface; segment 0 means that none has been
  // seen yet.
  double largest_Z = -1000.0;
  int segment = 0;
  int branch = 0;
  int deepest_bottom = 2;
};

Survey survey_surface(const Model& model, int JW) {
  Survey survey;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      survey.deepest_bottom = std::max(survey.deepest_bottom, model.grid.segment_bottom_layer(I));
      // The first segment is taken whatever its Z, and of equal ones the earlier stays.
      if (survey.segment != 0 && model.surface.Z(I) <= survey.largest_Z) continue;
      survey.largest_Z = model.surface.Z(I);
      survey.segment = I;
      survey.branch = at.JB;
    }
  }
  return survey;
}

/// The changes of one waterbody in one step.
class WaterbodyRegridding {
 public:
  WaterbodyRegridding(Model& model, int JW, Kinetics& kinetics, const GridChangeLog& log)
      : model_(model), JW_(JW), waterbody_(model.waterbodies(JW)), kinetics_(kinetics), log_(log) {}

  void follow_surface() {
    const Survey survey = survey_surface(model_, JW_);
    waterbody_.minimum_deviation = survey.largest_Z;
    waterbody_.IZMIN = survey.segment;
    const int former_KT = KT();
    if (has_risen(rise_that_adds_a_layer)) {
      show_start_of_step();
      do add_layer();
      while (has_risen(rise_that_adds_another));
    } else if (has_fallen(survey)) {
      show_start_of_step();
      do remove_layer();
      while (has_fallen(survey));
    } else {
      warn_of_low_water(survey);
    }
    waterbody_.waterbody_layer_changed = KT() != former_KT;
  }

 private:
  /// The rates that follow a change of the grid are worked out from the water at the start of the
  /// step, but where the change fills a cell anew. The transport has already left the end of the
  /// step in the planes that the kinetics read, so they are shown the start again.
  void show_start_of_step() {
    if (!model_.options.constituents_active) return;
    ConstituentState& state = model_.constituents;
    for (const LoopCursors at : each_branch(model_, JW_)) {
      for (const int I : at.segments()) {
        // The layers follow the old KT, so this has to run before the surface layer moves.
        state.floor_into_planes(state.start_concentration, model_.grid.wet_layers(at.KT, I), I);
      }
    }
  }

  int KT() const { return waterbody_.waterbody_surface_layer; }
  double height(int K) const { return waterbody_.waterbody_layer_height(K); }

  bool has_risen(double share) const {
    // Z is negative when the surface stands above the layer. As the largest Z is tested, the whole
    // surface must have risen: with a height of 2 above, the first layer is added below -1.7. The
    // guard stops the rise at layer 2.
    return KT() > 2 && waterbody_.minimum_deviation < -(share * height(KT() - 1));
  }
  bool has_fallen(const Survey& survey) const {
    // At least one surveyed segment must reach below the surface layer, or there would be no layer
    // left to hold the water. With a height of 2, removal starts above Z = 1.2.
    return KT() < survey.deepest_bottom &&
           waterbody_.minimum_deviation > fall_that_removes_a_layer * height(KT());
  }

  /// A river that is down to the grid's last layer has none left to fall back on.
  void warn_of_low_water(const Survey& survey) {
    const bool last_layer = KT() == model_.dimensions.layer_count - 1 &&
                            model_.branches(survey.branch).branch_slope > 0 &&
                            model_.grid.single_layer_segment(survey.segment);
    if (last_layer && survey.largest_Z > fall_worth_a_warning * height(KT())) {
      Record warning;
      warning.text("Low water in segment ").integer(survey.segment);
      warning.text(" water surface deviation = ").fixed(survey.largest_Z, 0, 3);
      // The key leaves out the deviation and the day, so repeats in one segment share it.
      model_.warnings.write_first_then_count(
          "Low water in segment " + std::to_string(survey.segment), model_.time.JDAY,
          warning.text(" at day ").fixed(model_.time.JDAY, 0, 3).str());
    }
  }

  Record layer_banner(std::string_view change, int layer, std::string_view count_label) const {
    Record banner;
    banner.new_line().skip(1).repeat('*', 13).skip(1).text(change).integer(layer);
    banner.text(" at Julian day = ").fixed(model_.time.JDAY, 0, 3);
    banner.text(count_label).integer(model_.time.NIT);
    return banner.skip(1).text(" IZMIN =").integer(waterbody_.IZMIN);
  }

  void log_segments(std::string_view change, Range segments) const {
    Record line;
    line.new_line().skip(17).text(change).integer(segments.first);
    log_(JW_, line.text(" through ").integer(segments.last));
  }

  void move_surface_layer(int by) {
    // All branches are closed while the cursors still carry the old surface layer; those made
    // after the change below carry the new one.
    for (const LoopCursors at : each_branch(model_, JW_)) close_upstream_head(model_, at);
    waterbody_.waterbody_surface_layer += by;
  }

  void add_layer() {
    log_(JW_, layer_banner("   Add layer ", KT() - 1, "   NIT = ").repeat('*', 13));
    move_surface_layer(-1);
    for (const LoopCursors at : each_branch(model_, JW_)) {
      const Branch& branch = model_.branches(at.JB);
      const bool sloping = branch.branch_slope != 0;
      split_surface_cells(model_, at);
      if (sloping) raise_bottoms(model_, at);
      const int first = sloping ? first_covered_segment(model_, at)
                                : first_active_segment(model_.grid, branch, at.KT);
      if (first < at.CUS) {
        log_segments(" Add segments ", {first, at.CUS - 1});
        add_segments(model_, at, first);
      }
      finish_branch(at.JB, +1);
    }
    // Segments may have joined, so the surface is surveyed again, and the loop in follow_surface
    // tests this value.
    waterbody_.minimum_deviation = survey_surface(model_, JW_).largest_Z;
  }

  void remove_layer() {
    log_(JW_, layer_banner("Subtract layer ", KT(), " NIT = ").skip(1).repeat('*', 13));
    move_surface_layer(+1);
    for (const LoopCursors at : each_branch(model_, JW_)) {
      const Branch& branch = model_.branches(at.JB);
      merge_surface_cells(model_, at);
      if (branch.branch_slope != 0) lower_bottoms(model_, at);
      const int first = first_active_segment(model_.grid, branch, at.KT);
      // Stops before remove_segments, which takes its new surface level from segment `first` and
      // so needs one that is still in the branch.
      if (first > at.DS) report_dry_branch(at.JB);
      if (first > at.CUS) {
        log_segments(" Subtract segments ", {at.CUS, first - 1});
        remove_segments(model_, at, first);
      }
      finish_branch(at.JB, -1);
    }
    waterbody_.minimum_deviation = survey_surface(model_, JW_).largest_Z;
  }

  void finish_branch(int JB, int layers_gained) {
    // Taken anew, because adding or removing segments has changed CUS in the branch while the
    // caller's cursors keep the old one.
    const LoopCursors at = cursors_of_branch(model_, JB);
    for (const int I : model_.branches(JB).all_segments()) {
      model_.grid.single_layer_segment(I) = model_.grid.segment_bottom_layer(I) == at.KT;
    }
    ++model_.grid.revision;
    if (model_.options.constituents_active) kinetics_.update_rates(model_, at);

    RunStatistics& run = model_.statistics;
    // layers_gained is +1 or -1, so 20 active segments after the change shift the count by 20.
    run.active_cell_count += layers_gained * at.segments().size();
    run.max_active_cells = std::max(run.max_active_cells, run.active_cell_count);
    run.min_active_cells = std::min(run.min_active_cells, run.active_cell_count);
  }

  [[noreturn]] void report_dry_branch(int JB) const {
    Record report;
    report.text("Fatal error - insufficient segments in branch ").integer(JB).new_line();
    report.text("Julian day = ").fixed(model_.time.JDAY, 0, 2).text(" at iteration ");
    // This is the new surface layer, as it has already moved when a dry branch is found.
    report.integer(model_.time.NIT).text(" with water surface layer = ").integer(KT()).new_line();
    report.text("Minimum water surface located at segment ").integer(waterbody_.IZMIN);
    report.text(" with bottom layer at ")
        .integer(model_.grid.segment_bottom_layer(waterbody_.IZMIN));
    throw DriedBranch(report.str());
  }

  Model& model_;
  int JW_;
  Waterbody& waterbody_;
  Kinetics& kinetics_;
  const GridChangeLog& log_;
};

}  // namespace

bool adjust_layers_and_segments(Model& model, Kinetics& kinetics, const GridChangeLog& log) {
  bool changed = false;
  for (const int JW : model.waterbodies.numbers()) {
    WaterbodyRegridding(model, JW, kinetics, log).follow_surface();
    changed = changed || model.waterbodies(JW).waterbody_layer_changed;
  }
  if (changed) open_heads(model);
  return changed;
}

}  // namespace pelmaridon
