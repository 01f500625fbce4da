#pragma once

#include <vector>

#include "kinetics/profile.hpp"
#include "model/kinetic_flux_names.hpp"
#include "model/loop_cursors.hpp"
#include "support/exponential.hpp"

namespace pelmaridon {

/// Room for the intermediate values of one column. It grows to what the first columns need and is
/// then used over and over, which keeps it in the cache.
class ScratchColumns {
 public:
  explicit ScratchColumns(int layers) : zeros_(layers) {}

  /// A column of undefined values, the caller's until `release_all`.
  Column take() {
    if (taken_ == columns_.size()) grow();
    return columns_[taken_++];
  }
  void release_all() { taken_ = 0; }
  ConstColumn zeros() const { return zeros_; }

 private:
  void grow();

  PerLayer zeros_;
  std::vector<PerLayer> columns_;
  std::size_t taken_ = 0;
};

/// The wet cells of one segment, as a kinetic routine sees them. Every process stays within its
/// column. The columns that this class hands out last until the next one is made.
class WaterColumn {
 public:
  WaterColumn(Model& whole, ScratchColumns& scratch, const LoopCursors& branch, int segment);

  const Model& model;
  const Waterbody& waterbody;
  const LoopCursors& at;
  const int I;
  const int KT;
  const int KB;  ///< bottom layer, not above `KT`

  Range layers() const { return {KT, KB}; }
  ConstColumn zeros() const { return scratch_.zeros(); }

  /// This column of a field, or of one group's plane.
  template <class Field>
  auto of(Field& field) const {
    return field.slice(I);
  }
  template <class Field>
  auto of(Field& field, int group) const {
    return field.slice(group).slice(I);
  }

  /// At the start of the step; 0 for a constituent that is not simulated [g/m3].
  ConstColumn concentration(int constituent) const {
    return of(model.constituents.constituent_concentration, constituent);
  }

  /// The plan area of each cell over its volume [1/m].
  ConstColumn area_per_volume() const { return area_per_volume_; }
  /// The same for the part of the plan that rests on the bed [1/m].
  ConstColumn bed_per_volume() const { return bed_per_volume_; }

  /// The width of the bed in a layer: what the layer below does not cover [m].
  double bed_width(int K) const {
    const PerCell& width = model.geometry.cell_width;
    return K < KB ? width(K, I) - width(K + 1, I) : width(K, I);
  }

  /// Runs `body(K)` for all layers, which must not depend on each other.
  template <class Body>
  void each_layer(Body body) const {
    const int last = KB;
#pragma omp simd
    for (int K = KT; K <= last; ++K) body(K);
  }

  Column scratch() { return scratch_.take(); }

  /// Stores a term in `target`, and returns that.
  ConstColumn store(Column target, Term auto term) const {
    assign(target, layers(), term);
    return target;
  }

  /// Computes a term once, for several uses.
  ConstColumn evaluate(Term auto term) { return store(scratch(), term); }

  /// The sum of `term(group)` over some groups.
  template <class Groups, class Function>
  ConstColumn sum(const Groups& groups, Function term) {
    if (groups.empty()) return zeros();
    if (groups.size() == 1) return evaluate(term(groups[0]));
    const Column total = scratch();
    store(total, term(groups[0]) + term(groups[1]));
    for (std::size_t n = 2; n < groups.size(); ++n) store(total, total + term(groups[n]));
    return total;
  }

  /// What a cell gains from the one above, less what it loses, when matter sinks at `velocity`
  /// [g/m3/s]. The rest of the upper cell's loss lands on its bed; nothing enters at the surface.
  ConstColumn net_settling(Profile auto matter, double velocity) {
    if (velocity == 0) return zeros();
    const Column net = scratch();
    const auto rate = velocity * area_per_volume();
    const Formula from_above{[=](int K) { return matter(K - 1); }};
    net(KT) = -matter(KT) * rate(KT);
    assign(net, {KT + 1, KB}, (from_above - matter) * rate);
    return net;
  }

  /// The same for matter that rises when `velocity` is negative, and gathers at the surface.
  ConstColumn net_settling_or_rising(ConstColumn matter, double velocity);

  /// theta^(T - 20), the response of a rate to the water's temperature.
  auto temperature_correction(double theta) const {
    const double slope = std::log(theta);
    return layerwise([=](double T) { return exponential(slope * (T - 20.0)); }, of(model.heat.T1));
  }

  /// Whether an output reads a flux.
  bool records(int slot) const { return !fluxes_(slot).empty(); }

  /// Keeps a flux for the outputs, if any reads it [g/m3/s].
  void record(int slot, Profile auto rate) {
    if (records(slot)) store(of(fluxes_(slot)), rate);
  }

  /// Sets the kinetic source of a constituent, if it is simulated [g/m3/s]. The rate goes straight
  /// from the vector registers into the cells, whose lanes lie a cell's width apart.
  void set_source(int constituent, Profile auto rate) {
    if (!sources_.holds(constituent)) return;
    double* const top = &sources_(KT, I, constituent);
    const auto lanes = static_cast<std::ptrdiff_t>(sources_.lanes());
    const auto cell = [top, lanes, KT = KT](int K) -> double& { return top[(K - KT) * lanes]; };
    vector_store<layer_vector>(cell, layers(), rate);
  }

 private:
  ScratchColumns& scratch_;
  List<PerCell>& fluxes_;
  ConstituentField& sources_;
  Column area_per_volume_;
  Column bed_per_volume_;
};

}  // namespace pelmaridon
