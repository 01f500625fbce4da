#pragma once

#include <vector>

#include "model/fields.hpp"

namespace pelmaridon {

/// A run of layers of one segment whose right faces are closed to flow: a weir or a curtain.
struct BlockedCells {
  int blocked_cell_segment = 0;
  int blocked_cell_top_layer = 0;
  int blocked_cell_bottom_layer = 0;
};

/// The segments, their layers and their beds: what does not follow the surface from step to step.
struct Grid {
  GridShape shape;

  /// The first active segment of each branch as a restart file gives it, which the rules of the
  /// steps that took segments away and gave them back left; empty otherwise.
  std::vector<int> restored_current_upstream_segment;

  PerSegment segment_length{shape};            ///< [m]
  PerSegment segment_centre_spacing{shape};    ///< to the centre of the next segment [m]
  PerSegment segment_orientation{shape};       ///< [rad]
  PerSegment friction_coefficient{shape};      ///< Manning's n [s/m^(1/3)] or Chezy's C [m^(1/2)/s]
  PerSegment density_gradient_factor{shape};   ///< 1 / (2 x 1000 kg/m3 x centre spacing) [m2/kg]
  PerSegment downstream_fetch{shape};          ///< of a wind along the segment's orientation [m]
  PerSegment upstream_fetch{shape};            ///< of a wind against it [m]
  PerSegment altitude_pressure_factor{shape};  ///< air pressure over that at sea level [-]

  PerCell layer_top_elevation{shape};  ///< [m]

  SegmentArray<int> segment_bottom_layer{shape};     ///< the lowest active layer
  SegmentArray<int> initial_bottom_layer{shape};     ///< the same before a sloping branch lowers it
  SegmentArray<int> right_face_bottom_layer{shape};  ///< the lowest layer open at the right face
  SegmentArray<bool> single_layer_segment{shape};    ///< the bottom layer is the surface layer

  List<BlockedCells> blocked_cells{};
  CellArray<bool> blocked_cell{shape};

  /// Counts the changes of anything under the surface cells (layers or segments added or removed,
  /// widths narrowed by plants), so that whatever was derived from it knows when it is stale.
  int revision = 0;

  /// The layers of segment I that hold water.
  Range wet_layers(int KT, int I) const { return {KT, segment_bottom_layer(I)}; }

  /// The layers in which water passes the right face of segment I.
  Range face_layers(int KT, int I) const { return {KT, right_face_bottom_layer(I)}; }

  /// A value at the right face of segment I, on the line between the values at the two centres.
  double at_right_face(int I, double here, double next) const {
    const double spacing = (segment_length(I + 1) + segment_length(I)) * 0.5;
    return here + (next - here) / spacing * 0.5 * segment_length(I);
  }
};

/// Widths, areas, volumes and depths. An "area" is that of a cross-section.
struct CellGeometry {
  GridShape shape;

  // Whole layers.
  PerCell saved_layer_width{shape};      ///< as in the bathymetry file [m]
  PerCell geometry_width{shape};         ///< completed at the edges, narrowed by plants [m]
  PerCell saved_geometry_width{shape};   ///< the same, but next to 0 under a lowered bottom [m]
  PerCell layer_bottom_width{shape};     ///< at the interface [m]
  PerCell right_face_width{shape};       ///< [m]
  PerCell layer_area{shape};             ///< [m2]
  PerCell right_face_layer_area{shape};  ///< [m2]

  // Cells: the surface cell reaches from the bottom of layer KT up to the water surface.
  PerCell cell_width{shape};                  ///< in the surface cell, at the surface [m]
  PerSegment surface_layer_width{shape};      ///< mean width of the surface cell [m]
  PerCell cell_area_1{shape};                 ///< [m2]
  PerCell cell_area_2{shape};                 ///< [m2]
  PerCell cell_volume{shape};                 ///< [m3]
  PerCell layer_centre_distance_1{shape};     ///< across the interface [m]
  PerCell layer_centre_distance_2{shape};     ///< [m]
  PerCell right_face_layer_thickness{shape};  ///< [m]
  PerCell layer_bottom_depth{shape};          ///< under the surface [m]
  PerCell layer_middle_depth{shape};          ///< under the surface [m]

  /// The areas of the surface cells as a restart file gives them when it was written just after a
  /// layer was added or removed; empty otherwise [m2].
  PerSegment restored_surface_area;
};

/// The free surface, and the thicknesses and face areas that move with it.
struct WaterSurface {
  GridShape shape;

  PerSegment Z{shape};           ///< depression under the top of layer KT, normal to the bed [m]
  PerSegment SZ{shape};          ///< `Z` at the start of the step [m]
  PerSegment ELWS{shape};        ///< elevation [m]
  SegmentArray<int> KTI{shape};  ///< the layer in which the surface lies, at least 2
  PerCell H1{shape};             ///< cell thickness [m]
  PerCell H2{shape};             ///< [m]
  PerCell BHR1{shape};           ///< area of the right face [m2]
  PerCell BHR2{shape};           ///< [m2]
};

}  // namespace pelmaridon
