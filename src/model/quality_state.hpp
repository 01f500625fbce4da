#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "model/constants.hpp"
#include "model/constituent_field.hpp"
#include "model/fields.hpp"

namespace pelmaridon {

/// The planes of `derived_constituents`, in the order of the name table.
namespace derived {
enum : int {
  dissolved_organic_carbon = 1,
  particulate_organic_carbon,
  total_organic_carbon,
  dissolved_organic_nitrogen,
  particulate_organic_nitrogen,
  total_organic_nitrogen,
  total_kjeldahl_nitrogen,
  total_nitrogen,
  dissolved_organic_phosphorus,
  particulate_organic_phosphorus,
  total_organic_phosphorus,
  TP,
  algal_net_production,
  chlorophyll_a,
  total_algae,
  do_percent_saturation,
  total_suspended_solids,
  TISS,
  total_oxygen_demand,
  pH,
  CO2,
  bicarbonate,
  carbonate,
};
static_assert(carbonate == derived_constituent_count);
}  // namespace derived

/// The share of their fastest growth that each resource allows floating or attached algae:
/// (K, I, group). A factor that is never computed stays 1.
struct ProducerLimitations {
  ProducerLimitations() = default;
  ProducerLimitations(GridShape shape, int groups) : light(shape.layers, shape.segments, groups) {
    light.fill(1.0);
    phosphorus = nitrogen = silica = light;
  }

  PerCellAndGroup light;
  PerCellAndGroup phosphorus;
  PerCellAndGroup nitrogen;
  PerCellAndGroup silica;
};

/// The same for rooted plants, whose light differs from one plant column to the next.
struct MacrophyteLimitations {
  MacrophyteLimitations() = default;
  MacrophyteLimitations(GridShape shape, int groups)
      : light(shape.layers, shape.layers, shape.segments, groups),
        carbon(shape.layers, shape.segments, groups) {
    light.fill(1.0);
    carbon.fill(1.0);
    phosphorus = nitrogen = carbon;
  }

  Array<double, 4> light;  ///< (J, K, I, group)
  PerCellAndGroup carbon;  ///< (K, I, group)
  PerCellAndGroup phosphorus;
  PerCellAndGroup nitrogen;
};

/// What the water carries. Concentrations are in g/m3 unless the name table says otherwise.
struct ConstituentState {
  /// The simulated constituents in rising order; empty when water quality is off.
  std::vector<int> active_constituent_list;

  /// At the start of the step, and so between steps the solution; may be slightly negative. The
  /// end of a step makes the two fields change places.
  ConstituentField start_concentration;
  ConstituentField solved_concentration;  ///< at the step's end, until the clock moves on
  ConstituentField external_source_sink;  ///< by inflows, outflows and aerators [g/s]
  ConstituentField kinetic_source_sink;   ///< as of the last update of the kinetics [g/m3/s]

  /// What the kinetics and the outputs read: the solution floored at 0, a plane per constituent.
  /// The transport forms it column by column, while it solves.
  PerCellAndGroup constituent_concentration;
  PerCellAndGroup derived_constituents;

  ProducerLimitations algal_limitations;
  PerSegment reaeration_coefficient;  ///< the transfer velocity of oxygen at the surface [m/s]

  bool is_active(int constituent) const { return start_concentration.holds(constituent); }

  /// (I): the layers of each column that loads have reached since `external_source_sink` was last
  /// cleared. Loads enter a few cells, so the step clears those alone.
  std::vector<Range> loaded_layers;

  /// `external_source_sink` of a cell, to which a load is added [g/s].
  std::span<double> external_loads(int K, int I) {
    Range& loaded = loaded_layers[static_cast<std::size_t>(I)];
    loaded =
        loaded.empty() ? Range{K, K} : Range{std::min(loaded.first, K), std::max(loaded.last, K)};
    return external_source_sink.cell(K, I);
  }
  double& external_load(int K, int I, int constituent) {
    external_loads(K, I);
    return external_source_sink(K, I, constituent);
  }

  /// Sets the planes of some layers of segment I to `field` floored at 0.
  void floor_into_planes(const ConstituentField& field, Range layers, int I);
};

/// The processes behind the kinetic sources and sinks. A plane has storage only where an output
/// reads it, and is empty otherwise. Nothing in the run depends on them.
struct KineticFluxes {
  List<PerCell> kinetic_fluxes{kinetic_flux_count};          ///< [g/m3/s]
  List<PerCell> kinetic_flux_integrals{kinetic_flux_count};  ///< since the last flux output [g]
};

/// The organic sediment under each cell, held per volume of that cell [g/m3].
struct SedimentCompartment {
  GridShape shape;

  PerCell SED{shape};
  PerCell SEDP{shape};
  PerCell SEDN{shape};
  PerCell SEDC{shape};
  PerCell sediment_decay_rate{shape};  ///< [1/s]
  PerSegment SOD{shape};               ///< zero-order sediment oxygen demand [g/m2/s]
};

/// Algae attached to the bed and the banks: (K, I, group).
struct EpiphytonState {
  GridShape shape;
  int groups = 0;  ///< planes: the groups of the control file, and at least 1

  PerCellAndGroup EPI{shape.layers, shape.segments, groups};                      ///< [g/m2]
  PerCellAndGroup epiphyton_mass{shape.layers, shape.segments, groups};           ///< [g]
  PerCellAndGroup epiphyton_concentration{shape.layers, shape.segments, groups};  ///< [g/m3]

  ProducerLimitations limitations{shape, groups};
};

/// Rooted plants; without storage unless a group is on. A column of plants stands on the bed of
/// layer J and reaches up through the layers K <= J: such arrays are indexed (J, K, I[, group]).
struct MacrophyteState {
  GridShape shape;
  int groups = 0;
  bool restored = false;  ///< from a restart file, with the widths that they leave

  Array<double, 4> macrophyte_column_concentration{shape.layers, shape.layers, shape.segments,
                                                   groups};  ///< [g/m3]
  Array<double, 4> macrophyte_biomass{shape.layers, shape.layers, shape.segments, groups};  ///< [g]
  Array<double, 4> macrophyte_net_production{shape.layers, shape.layers, shape.segments,
                                             groups};  ///< [g/m3/s]
  /// The column concentrations of all groups together [g/m3].
  Array<double, 3> macrophyte_column_level{shape.layers, shape.layers, shape.segments};
  /// (K, I, group), over the whole cell [g/m3].
  PerCellAndGroup macrophyte_concentration{shape.layers, shape.segments, groups};

  MacrophyteLimitations limitations{shape, groups};

  PerCell macrophyte_bed_width{shape};                     ///< the bed that a layer exposes [m]
  PerCell macrophyte_layer_width{shape};                   ///< the layer's width without plants [m]
  SegmentArray<bool> macrophyte_surface_cell_used{shape};  ///< plants root in layer `KTI`

  /// The frontal area of the stems times their drag coefficient, as of the last porosity [m2].
  PerCell macrophyte_drag_area{shape};
  PerSegment macrophyte_surface_drag_area{shape};  ///< the same in the surface cell [m2]
};

}  // namespace pelmaridon
