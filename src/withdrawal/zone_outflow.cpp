#include "withdrawal/zone_outflow.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "model/loop_cursors.hpp"

namespace pelmaridon {
namespace {

/// The segment from which an outlet draws.
struct Source {
  LoopCursors at;
  int I = 0;
};

Source source_of(const Model& model, const Withdrawal& withdrawal) {
  const LoopCursors at = cursors_of_branch(model, withdrawal.withdrawal_branch);
  return {at, model.branches(at.JB).wet_segment(withdrawal.IWD)};
}

Source dam_of(const Model& model, int JB) {
  const LoopCursors at = cursors_of_branch(model, JB);
  return {at, at.DS};
}

/// The column at the centre of a segment. An outlet there takes the top of the surface layer for
/// the surface.
OutletColumn column_at_side(const Model& model, const Source& source) {
  const Range wet = model.grid.wet_layers(source.at.KT, source.I);
  const ConstColumn top = model.grid.layer_top_elevation.slice(source.I);
  return {.wet_layers = wet,
          .layer_top_elevation = top,
          .density = model.hydro.RHO.slice(source.I),
          .face_area = model.surface.BHR2.slice(source.I),
          .surface_elevation = top(wet.first),
          .bed_elevation = top(wet.last + 1)};
}

/// The same carried down the slope to the face at the end of the branch.
OutletColumn column_at_dam(const Model& model, const Source& dam) {
  const Grid& grid = model.grid;
  OutletColumn column = column_at_side(model, dam);
  column.drop = half_segment_drop(model.branches(dam.at.JB), grid.segment_length(dam.I));
  column.surface_elevation = model.surface.ELWS(dam.I) - column.drop;
  column.bed_elevation =
      grid.layer_top_elevation(column.wet_layers.last + 1, dam.I + 1) - column.drop;
  return column;
}

Sink sink_of(const Withdrawal& withdrawal, double elevation) {
  return {.flow = withdrawal.QWD,
          .elevation = elevation,
          .top_layer = withdrawal.withdrawal_top_layer,
          .bottom_layer = withdrawal.withdrawal_bottom_layer};
}

Sink sink_of(const OutletStructure& outlet, double elevation) {
  return {.flow = outlet.QSTR,
          .elevation = elevation,
          .top_layer = outlet.structure_top_layer,
          .bottom_layer = outlet.structure_bottom_layer,
          .point = outlet.structure_point_sink,
          .width = outlet.structure_width};
}

void fill_release(Release& release, double value) {
  release.temperature = value;
  release.concentration.fill(value);
  release.derived.fill(value);
}

/// Adds each layer's share of its cell's values to the release, a few layers at a time: their
/// shares are worked out once for all the sums, and each sum, which takes the layers in order from
/// the top as before, stays in a register over them.
void add_to_release(Release& release, const Model& model, const Source& source,
                    const WithdrawalZone& zone) {
  constexpr int block = 8;
  const ConstituentState& state = model.constituents;
  const std::vector<int>& derived = model.waterbodies(source.at.JW).outputs.derived_output_list;
  const Range layers = zone.layers();
  for (int first = layers.first; first <= layers.last; first += block) {
    const int count = std::min(block, layers.last - first + 1);
    std::array<double, block> share{};
    for (int k = 0; k < count; ++k) share[k] = zone.share(first + k);
    // `values` holds the cells of the layers from `first` down, one after another.
    const auto add = [&share, count](double& sum, const double* values) {
      double total = sum;
      for (int k = 0; k < count; ++k) {
        if (share[k] > 0) total += share[k] * values[k];
      }
      sum = total;
    };
    add(release.temperature, &model.heat.T2(first, source.I));
    for (const int JC : state.active_constituent_list) {
      add(release.concentration(JC), &state.constituent_concentration(first, source.I, JC));
    }
    if (!model.options.derived_output_active) continue;
    for (const int JD : derived) {
      add(release.derived(JD), &state.derived_constituents(first, source.I, JD));
    }
  }
}

/// Adds the flow of each layer to `layer_flow`, and mixes the release.
void draw(const Model& model, const Source& source, const WithdrawalZone& zone, double flow,
          Column layer_flow, Release& release) {
  fill_release(release, flow > 0 ? 0.0 : missing_value);
  for (const int K : zone.layers()) layer_flow(K) += zone.share(K) * flow;
  if (flow > 0) add_to_release(release, model, source, zone);
}

double estimate_temperature(const OutletColumn& column, const Sink& sink, ConstColumn temperature) {
  const WithdrawalZone zone(column, sink);
  double mean = 0;
  for (const int K : zone.layers()) mean += zone.share(K) * temperature(K);
  return sink.flow > 0 ? mean : mean * sink.flow;
}

}  // namespace

void withdrawal_zone_outflow(const Model& model, Withdrawal& withdrawal) {
  const Source source = source_of(model, withdrawal);
  const WithdrawalZone zone(column_at_side(model, source),
                            sink_of(withdrawal, withdrawal.withdrawal_elevation));
  withdrawal.withdrawal_zone_top = zone.layers().first;
  withdrawal.withdrawal_zone_bottom = zone.layers().last;
  withdrawal.QSW.fill(0.0);
  draw(model, source, zone, withdrawal.QWD, withdrawal.QSW, withdrawal.release);
}

WithdrawalZone structure_zone_outflow(Model& model, int JB, OutletStructure& outlet) {
  const Source dam = dam_of(model, JB);
  const WithdrawalZone zone(column_at_dam(model, dam), sink_of(outlet, outlet.structure_elevation));
  BranchFlowState& flows = model.branches(JB).flows;
  draw(model, dam, zone, outlet.QSTR, flows.QOUT, outlet.release);
  if (outlet.QSTR > 0) {
    for (const int K : zone.layers()) flows.released_layer_flow(K) += zone.share(K) * outlet.QSTR;
  }
  return zone;
}

void release_nothing(Release& release) { fill_release(release, missing_value); }

double estimate_withdrawal_zone_temperature(const Model& model, const Withdrawal& withdrawal,
                                            double elevation) {
  const Source source = source_of(model, withdrawal);
  return estimate_temperature(column_at_side(model, source), sink_of(withdrawal, elevation),
                              model.heat.T2.slice(source.I));
}

double estimate_structure_zone_temperature(const Model& model, int JB,
                                           const OutletStructure& outlet, double elevation) {
  const Source dam = dam_of(model, JB);
  return estimate_temperature(column_at_dam(model, dam), sink_of(outlet, elevation),
                              model.heat.T2.slice(dam.I));
}

}  // namespace pelmaridon
