/*
 * Gives the kept rates their storage, by the size of the grid and the number of groups.
 */
#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

LastingRates::LastingRates(const Model& model) {
  const GridShape shape = model.dimensions.shape();
  const KineticGroups& groups = model.groups;
  const PerCell plane(shape);

  oxygen_present = dissolved_phosphate_fraction = nitrate_uptake_velocity = plane;
  cbod_cell_decay_rate = PerCellAndGroup(shape.layers, shape.segments, groups.cbod.size());
  sediment_loss = {{plane, plane}, plane, plane};
  content.phosphorus = content.nitrogen = {plane, plane, plane, plane};

  // Shape and group count suffice, since default initialisers size the arrays from them;
  // epiphyton's extra braces fill its base.
  algae = {shape, groups.algae.size()};
  epiphyton = {{shape, groups.epiphyton.size()}};
  macrophytes = {model.macrophytes.shape, model.macrophytes.groups};
}

}  // namespace pelmaridon
