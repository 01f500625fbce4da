#pragma once

#include <array>

#include "model/constants.hpp"
#include "model/fields.hpp"

namespace pelmaridon {

/// What stands between the sun and one segment.
struct SegmentShade {
  double static_shade_factor = 1;            ///< share of the sunlight that reaches the water [-]
  bool dynamic_shading = false;              ///< computed from the sun's position instead
  double left_bank_tree_top_elevation = 0;   ///< [m]
  double right_bank_tree_top_elevation = 0;  ///< [m]
  double left_bank_distance = 0;             ///< from the centre line to the trees [m]
  double right_bank_distance = 0;            ///< [m]
  double left_bank_density_window = 0;       ///< of the foliage, between the two days below [-]
  double right_bank_density_window = 0;      ///< [-]
  double left_bank_density = 0;              ///< in the rest of the year [-]
  double right_bank_density = 0;             ///< [-]
  double density_window_start_day = 0;
  double density_window_end_day = 0;
  std::array<double, shade_sector_count> topographic_shade_angle{};  ///< of the horizon [rad]
};

/// The heat that ice lacks against water at 0 deg C, its latent heat, in the units of the heat
/// budgets [deg C m3].
inline double ice_heat_deficit(double thickness, double area) {
  return -ice_fusion_heat / water_heat_capacity * thickness * area;
}

/// Temperature, light, ice and the exchange of heat and water through the surface.
struct HeatState {
  GridShape shape;

  PerCell T1{shape};                     ///< [deg C]
  PerCell T2{shape};                     ///< [deg C]
  PerCell cell_heat_source_sink{shape};  ///< [deg C m3/s]
  PerCell EXT{shape};                    ///< light extinction [1/m]

  PerSegment ET{shape};    ///< equilibrium temperature [deg C]
  PerSegment CSHE{shape};  ///< surface heat exchange coefficient [m/s]

  PerSegment SHADE{shape};  ///< share of the sunlight that reaches the water now [-]
  List<SegmentShade> shade{shape.segments};

  PerSegment ICETH{shape};  ///< ice thickness [m]
  SegmentArray<bool> segment_ice_cover{shape};
  /// The width of the surface when the ice last took a step, or when the segment was wetted: the
  /// books hold the cover's latent heat over this width, and take the difference when it changes.
  /// A restart measures it anew [m].
  PerSegment ice_cover_width{shape};

  double ice_free_factor(int I) const { return segment_ice_cover(I) ? 0.0 : 1.0; }

  /// That of the cover of segment I [deg C m3].
  double ice_heat(int I, double segment_length) const {
    if (!segment_ice_cover(I)) return 0;
    return ice_heat_deficit(ICETH(I), ice_cover_width(I) * segment_length);
  }
};

/// The flows of the step that are spread over the surface cells [m3/s].
struct SurfaceFlows {
  GridShape shape;

  PerSegment segment_evaporation{shape};
  PerSegment segment_precipitation{shape};
  PerSegment segment_distributed_tributary{shape};
};

}  // namespace pelmaridon
