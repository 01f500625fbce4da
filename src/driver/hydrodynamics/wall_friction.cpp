#include "driver/hydrodynamics/wall_friction.hpp"

#include <cmath>

#include "model/plant_drag.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

constexpr double manning_radius_exponent = 0.33333333;

/// The two side walls and the bed between two widths. Where the channel widens downward by more
/// than the walls are high, the walls alone.
double wetted_perimeter(double width, double width_below, double thickness) {
  const double perimeter = width - width_below + 2.0 * thickness;
  return perimeter > 0 ? perimeter : 2.0 * thickness;
}

}  // namespace

void WallFriction::set_face(int K, int I, double radius, double perimeter, bool manning) {
  hydraulic_radius_(K, I) = radius;
  resistance_(K, I) = manning ? perimeter / std::pow(radius, manning_radius_exponent) : perimeter;
}

void WallFriction::survey(const Model& model, const LoopCursors& at) {
  const Grid& grid = model.grid;
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const PerCell& width = model.geometry.right_face_width;
  for (const int I : at.transport_faces()) {
    for (const int K : grid.face_layers(at.KT + 1, I)) {
      const double height = waterbody.waterbody_layer_height(K);
      const double stepped = wetted_perimeter(width(K, I), width(K + 1, I), height);
      const double floored = wetted_perimeter(width(K, I), 0.0, height);
      // The lowest cell of a face has the radius of one on the bed, even where the segment goes on
      // below it.
      const double radius =
          model.surface.BHR2(K, I) / (K == grid.right_face_bottom_layer(I) ? floored : stepped);
      set_face(K, I, radius, K == grid.segment_bottom_layer(I) ? floored : stepped,
               waterbody.manning_friction);
    }
  }
}

void WallFriction::compute(Model& model, const LoopCursors& at, int I) {
  const int KT = at.KT;
  const bool manning = model.waterbodies(at.JW).manning_friction;
  const PerCell& width = model.geometry.right_face_width;
  const double top_width = width(model.surface.KTI(I), I);
  const double thickness = model.geometry.right_face_layer_thickness(KT, I);
  const double stepped = wetted_perimeter(top_width, width(KT + 1, I), thickness);
  const double floored = wetted_perimeter(top_width, 0.0, thickness);
  set_face(KT, I, model.surface.BHR2(KT, I) / stepped,
           model.grid.single_layer_segment(I) ? floored : stepped, manning);

  const PerCell& U = model.hydro.U;
  // f P |U| U has the bits of f P U |U|: the two differ only in the sign of a product.
  const auto rub = [&](int K, double factor) {
    const double damping = factor * resistance_(K, I) * std::abs(U(K, I));
    model.hydro.friction_damping(K, I) = damping;
    model.hydro.bottom_shear_stress(K, I) = damping * U(K, I);
  };
  const Range layers = model.grid.face_layers(KT, I);
  const double coefficient = model.grid.friction_coefficient(I);
  if (manning && model.options.macrophytes_active) {
    for (const int K : layers) {
      const double n = macrophyte_manning(model, hydraulic_radius_(K, I), coefficient, KT, K, I);
      rub(K, gravity_acceleration * n * n);
    }
    return;
  }
  // A Chezy coefficient of 0 means no friction.
  const double square = coefficient * coefficient;
  const double factor =
      manning || coefficient == 0 ? gravity_acceleration * square : gravity_acceleration / square;
  vector_loop<layer_vector>(layers, [&](int K) { rub(K, factor); });
}

}  // namespace pelmaridon
