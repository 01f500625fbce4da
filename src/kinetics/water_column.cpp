/*
 * Prepares the geometry ratios of one column and moves matter that sinks or rises through it. The
 * constructor fills the two ratios that the settling terms later read.
 */
#include "kinetics/water_column.hpp"

namespace pelmaridon {

void ScratchColumns::grow() { columns_.emplace_back(zeros_.extent()); }

WaterColumn::WaterColumn(Model& whole, ScratchColumns& scratch, const LoopCursors& branch,
                         int segment)
    : model(whole),
      waterbody(whole.waterbodies(branch.JW)),
      at(branch),
      I(segment),
      KT(branch.KT),
      KB(whole.grid.segment_bottom_layer(segment)),
      scratch_(scratch),
      fluxes_(whole.fluxes.kinetic_fluxes),
      sources_(whole.constituents.kinetic_source_sink) {
  // This gives up the columns of the previous `WaterColumn`, so only one at a time may use the
  // same scratch space.
  scratch.release_all();
  const Column plan = area_per_volume_ = scratch.take();
  const Column bed = bed_per_volume_ = scratch.take();
  const ConstColumn width = of(model.geometry.cell_width);
  const ConstColumn area = of(model.geometry.cell_area_2);
  each_layer([=](int K) {
    const double per_area = 1.0 / area(K);
    plan(K) = width(K) * per_area;
    bed(K) = per_area * (width(K) - width(K + 1));
  });
  // Nothing lies below the bottom layer, so its whole plan rests on the bed.
  bed(KB) = plan(KB);
}

ConstColumn WaterColumn::net_settling_or_rising(ConstColumn matter, double velocity) {
  if (velocity >= 0) return net_settling(matter, velocity);
  if (KB == KT) return zeros();

  const CellGeometry& geometry = model.geometry;
  // Taken with the width of the cell that the matter leaves, for its loss and for the gain of the
  // cell above alike.
  const auto rising = matter * of(geometry.cell_width) * -velocity;  // [g/m/s]
  const Formula from_below{[=](int K) { return rising(K + 1); }};
  const Column net = scratch();
  net(KT) = from_below(KT) * model.grid.segment_length(I) / geometry.cell_volume(KT, I);
  assign(net, {KT + 1, KB - 1}, (from_below - rising) / of(geometry.cell_area_2));
  net(KB) = -rising(KB) / geometry.cell_area_2(KB, I);
  return net;
}

}  // namespace pelmaridon
