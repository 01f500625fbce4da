/*
 * Advances k and epsilon of one segment by one time step, writing straight into the model's
 * turbulence state. A temporary SegmentStep first sets the bed values and the columns beside the
 * branch, since the explicit stage reads both. That stage then adds production, buoyancy,
 * dissipation and advection to the interior cells. Last comes an implicit diffusion, first of k
 * and then of epsilon, because two of the three surface treatments derive the surface epsilon from
 * the diffused k. The mixing coefficients follow from the result, so the explicit stage works with
 * the viscosity that was there before the step.
 */
#include "transport/mixing/wall_law_closure.hpp"

#include <cmath>

#include "transport/mixing/turbulence.hpp"
#include "transport/mixing/wall_function.hpp"

namespace pelmaridon {
namespace {

/// Slower water sets up no boundary layer [m/s].
constexpr double least_wall_speed = 1.0e-20;

/// The plane of `turbulence_state` that keeps k as it was before the diffusion.
constexpr int explicit_energy = 3;

// With fixed_value the surface cell keeps what it holds when the diffusion starts; with
// zero_gradient it takes the value of the cell beneath.
enum class SurfaceRow { fixed_value, zero_gradient };

/// What `flow` carries through a face between the values `before` and `after` it.
double upwind_flux(double flow, double before, double after) {
  // The value comes from the side the water leaves: between 3 and 5, a flow of 2 carries 6 and a
  // flow of -2 carries -10.
  return flow * (flow >= 0.0 ? before : after);
}

/// One step of one segment.
class SegmentStep {
 public:
  SegmentStep(Model& model, const LoopCursors& at, int I, ConstColumn at_rest,
              TridiagonalSystem& rows)
      : model_(model),
        at_(at),
        waterbody_(model.waterbodies(at.JW)),
        rows_(rows),
        I_(I),
        KB_(model.grid.segment_bottom_layer(I)),
        flow_(face_velocities(model.hydro.U, at, I, at_rest)),
        k_(turbulence_column(model.turbulence, I).k),
        epsilon_(turbulence_column(model.turbulence, I).epsilon) {}

  void run() {
    set_bottom_values();
    set_neighbours_of_branch();
    const double friction = friction_factor();  // after the wall function has adjusted it
    for (const int K : interior()) advance_explicitly(K, friction);
    // Any other value of TKEBC than 1 or 2 selects treatment 3.
    switch (waterbody_.turbulence.TKEBC) {
      case 1:
        return diffuse_under_rigid_lid();
      case 2:
        return diffuse_under_lid_or_wind();
      default:
        return diffuse_under_fixed_surface(friction);
    }
  }

 private:
  Range interior() const { return {at_.KT + 1, KB_ - 1}; }

  /// That of the surface cell serves for the whole column.
  double friction_factor() const {
    const double coefficient = model_.grid.friction_coefficient(I_);
    if (!waterbody_.manning_friction) return chezy_friction_factor(coefficient);
    // Manning's n becomes a dimensionless factor that falls with depth: n = 0.03 gives 0.0009 g at
    // a hydraulic radius of 1 m, and about half of that at 8 m.
    return gravity_acceleration * square(coefficient) /
           std::pow(surface_hydraulic_radius(model_, at_.KT, I_), 0.333);
  }

  void set_bottom_values() {
    double& shear_velocity = model_.turbulence.shear_velocity(I_);
    // Without this test, still water would send the wall function after a shear velocity that the
    // logarithm cannot give. It gets the minimum values instead.
    if (flow_.speed(KB_) > least_wall_speed) {
      shear_velocity = apply_wall_function(model_, at_, I_, flow_.speed(KB_));
      k_(KB_) = wall_energy_ratio * square(shear_velocity);
      // The distance from the wall is that of the cell's centre, half the layer height: 1 m for a
      // layer of 2 m.
      epsilon_(KB_) =
          cube(shear_velocity) / (waterbody_.waterbody_layer_height(KB_) * von_karman * 0.5);
    } else {
      shear_velocity = 0.0;
      k_(KB_) = minimum_turbulent_energy;
      epsilon_(KB_) = minimum_dissipation_rate;
    }
  }

  /// An inflow brings calm water. Water that comes back from downstream is like that which left.
  void set_neighbours_of_branch() {
    const Range layers{at_.KT, KB_};
    if (I_ == at_.upstream_transport_segment && I_ == at_.CUS) {
      const auto [k, epsilon] = turbulence_column(model_.turbulence, I_ - 1);
      for (const int K : layers) {
        k(K) = minimum_turbulent_energy;
        epsilon(K) = minimum_dissipation_rate;
      }
    }
    // When the flow reverses, advective_loss reads column I + 1, so it must be filled before the
    // explicit stage. The bed values are already the new ones.
    if (I_ == at_.downstream_transport_segment - 1) {
      const auto [k, epsilon] = turbulence_column(model_.turbulence, I_ + 1);
      for (const int K : layers) {
        k(K) = k_(K);
        epsilon(K) = epsilon_(K);
      }
    }
  }

  /// What the flow takes out of cell K in this step, net, of the quantity in plane `slot`.
  double advective_loss(int slot, int K) const {
    const ConstPlane X = model_.turbulence.turbulence_state.slice(slot);
    const CellGeometry& geometry = model_.geometry;
    const PerCell& H2 = model_.surface.H2;
    const auto through_face = [&](int I) {
      return upwind_flux(model_.hydro.U(K, I), X(K, I), X(K, I + 1)) *
             geometry.right_face_width(K, I) * H2(K, I);
    };
    const auto through_interface = [&](int L) {
      return upwind_flux(model_.hydro.W(L, I_), X(L, I_), X(L + 1, I_)) *
             geometry.layer_bottom_width(L, I_) * geometry.layer_centre_distance_2(L, I_);
    };
    // The current upstream segment still has a left face; only segments before it take nothing in
    // from the left.
    const double from_left = I_ < at_.CUS ? 0.0 : through_face(I_ - 1);
    double loss = (through_face(I_) - from_left) / model_.grid.segment_length(I_);
    // With the implicit solution, diffuse carries the vertical advection through half_flow. Adding
    // it here as well would count it twice.
    if (!waterbody_.turbulence.implicit_tke_solution_on) {
      loss += (through_interface(K) - through_interface(K - 1)) / H2(K, I_);
    }
    return loss * model_.time.DLT / geometry.cell_area_1(K, I_);
  }

  /// In place, so that the cells above and upstream already hold their new values.
  void advance_explicitly(int K, double friction) {
    const PerLayer& height = waterbody_.waterbody_layer_height;
    const PerCell& RHO = model_.hydro.RHO;
    const double viscosity = model_.turbulence.vertical_eddy_viscosity(K, I_);
    // The difference between two cell centres, over the distance between them: 0.3 and 0.1 m/s in
    // layers of 1 m give 0.2 per second.
    const double shear =
        (flow_.at_centre(K) - flow_.at_centre(K + 1)) / (height(K) * 0.5 + height(K + 1) * 0.5);
    const double production = viscosity * square(shear);
    // Only denser water below costs turbulent energy. Where the density falls downward the term is
    // cut off at 0, so convection adds nothing to k here.
    const double buoyancy =
        at_least(0.0, gravity_acceleration * viscosity * (RHO(K + 1, I_) - RHO(K, I_)) /
                          (height(K) * reference_water_density));
    // Both rates are formed before either quantity changes, so that epsilon does not see the new k
    // of its own cell.
    double k_rate = production - epsilon_(K) - buoyancy;
    double epsilon_rate = dissipation_source(k_(K), epsilon_(K), production);

    if (const TurbulenceSettings& settings = waterbody_.turbulence;
        settings.tke_extra_source_on()) {
      // The drag of the side walls, spread over half the width: the narrower the cell, the
      // stronger the source.
      const double half_width = model_.geometry.geometry_width(K, I_) * 0.5;
      k_rate += friction / half_width * cube(flow_.speed(K));
      epsilon_rate += settings.tke_extra_source_coefficient * side_wall_factor(friction) *
                      square(square(flow_.speed(K)) / half_width);
    }
    const double DLT = model_.time.DLT;
    k_(K) += DLT * k_rate - advective_loss(TurbulenceState::kinetic_energy, K);
    epsilon_(K) += DLT * epsilon_rate - advective_loss(TurbulenceState::dissipation_rate, K);
  }

  // A row stands for lower x X(K-1) + diagonal x X(K) + upper x X(K+1) = rhs.
  void set_row(int K, double lower, double diagonal, double upper, double rhs) {
    rows_.lower(K) = lower;
    rows_.diagonal(K) = diagonal;
    rows_.upper(K) = upper;
    rows_.rhs(K) = rhs;
  }

  /// Implicit diffusion and, where it is asked for, centred vertical advection.
  void diffuse(Column X, double prandtl_number, SurfaceRow surface) {
    const CellGeometry& geometry = model_.geometry;
    // Through the interface below cell K, so K - 1 gives the one above it.
    const auto conductance = [&](int K) {
      return geometry.layer_bottom_width(K, I_) / prandtl_number *
             model_.turbulence.vertical_eddy_viscosity(K, I_) /
             geometry.layer_centre_distance_1(K, I_);
    };
    // Half the flow goes to each of the two cells at the interface, which makes the advection
    // centred.
    const auto half_flow = [&](int K) {
      return waterbody_.turbulence.implicit_tke_solution_on
                 ? 0.5 * model_.hydro.W(K, I_) * geometry.layer_bottom_width(K, I_)
                 : 0.0;
    };
    if (surface == SurfaceRow::zero_gradient) {
      // The row reads X(KT) - X(KT+1) = 0.
      set_row(at_.KT, 0.0, 1.0, -1.0, 0.0);
    } else {
      set_row(at_.KT, 0.0, 1.0, 0.0, X(at_.KT));
    }
    for (const int K : interior()) {
      const double t = model_.time.DLT / geometry.cell_area_1(K, I_);
      const double above = conductance(K - 1);
      const double below = conductance(K);
      set_row(K, -t * (above + half_flow(K - 1)),
              1.0 + t * (above + below + half_flow(K) - half_flow(K - 1)),
              -t * (below - half_flow(K)), X(K));
    }
    // Holds the value from the wall function, which the diffusion spreads upward but does not
    // change.
    set_row(KB_, 0.0, 1.0, 0.0, X(KB_));
    solve_tridiagonal(rows_, {at_.KT, KB_}, X);
  }

  void diffuse_energy(SurfaceRow surface) { diffuse(k_, energy_prandtl_number, surface); }
  void diffuse_dissipation() {
    diffuse(epsilon_, dissipation_prandtl_number, SurfaceRow::fixed_value);
  }

  /// Treatment 1: no k passes the surface, and the depth sets the size of the eddies there.
  void diffuse_under_rigid_lid() {
    const int KT = at_.KT;
    const PerSegment& ELWS = model_.surface.ELWS;
    const double length = waterbody_.turbulence.tke1_mixing_length_factor *
                          mean_height_over_bed(model_, at_, I_, ELWS(I_), ELWS(I_ + 1));
    diffuse_energy(SurfaceRow::zero_gradient);
    // Needs the k that was just diffused, and must come before the diffusion of epsilon, whose
    // surface row holds this value fixed. With k = 0.0004, a length of 2 m and an area ratio of 1
    // it gives 0.000004.
    epsilon_(KT) =
        k_(KT) * std::sqrt(k_(KT)) / length * surface_area_ratio(model_.geometry, KT, I_);
    diffuse_dissipation();
  }

  /// Treatment 2: the same, unless the wind sustains more turbulence than comes up from below.
  void diffuse_under_lid_or_wind() {
    const int KT = at_.KT;
    const double wind_stress = square(wind_shear_velocity(model_, KT, I_));
    const double dilution = surface_area_ratio(model_.geometry, KT, I_);
    const Column undiffused = model_.turbulence.turbulence_state.slice(explicit_energy).slice(I_);
    // The diffusion overwrites k in place, and the wind case has to start from the values before
    // it. The surface cell is left out because the wind sets it anew.
    for (const int K : interior()) undiffused(K) = k_(K);

    diffuse_energy(SurfaceRow::zero_gradient);
    if (wind_stress <= 0.3 * k_(KT)) {
      diffuse_energy(SurfaceRow::zero_gradient);
    } else {
      // The inverse of the test above, as 3.33333 is 1 / 0.3: a wind stress of 0.00003 gives k =
      // 0.0001 before the dilution.
      k_(KT) = 3.33333 * wind_stress * dilution;
      for (const int K : interior()) k_(K) = undiffused(K);
      diffuse_energy(SurfaceRow::fixed_value);
    }

    const double depth = mean_height_over_bed(model_, at_, I_, level(I_), level(I_ + 1));
    const double stress = 0.3 * k_(KT);
    // The wind shortens the eddies. In a calm, half a layer of 1 m and a factor times depth of 1.5
    // m give 2 m; when the wind stress equals the whole stress, only the 0.5 m remain.
    const double length =
        model_.surface.H2(KT, I_) * 0.5 +
        waterbody_.turbulence.tke1_mixing_length_factor * depth * (1.0 - wind_stress / stress);
    epsilon_(KT) = stress * std::sqrt(stress) / (von_karman * length) * dilution;
    diffuse_dissipation();
  }

  /// Treatment 3: the wind and the friction of the surface cell set both values.
  void diffuse_under_fixed_surface(double friction) {
    // Must precede both diffusions, which take the surface values as fixed. A friction factor of
    // 0.0025 and a speed of 0.2 m/s give a shear velocity of 0.01 m/s.
    set_surface_turbulence(model_, at_.KT, I_, std::sqrt(friction) * flow_.speed(at_.KT));
    diffuse_energy(SurfaceRow::fixed_value);
    diffuse_dissipation();
  }

  // Z counts downward from the top of layer KT: a top at 100 m and Z = 0.5 m put the surface at
  // 99.5 m where the cosine is 1.
  double level(int I) const {
    return model_.grid.layer_top_elevation(at_.KT, I) -
           model_.surface.Z(I) * model_.branches(at_.JB).branch_slope_cosine;
  }

  Model& model_;
  const LoopCursors& at_;
  const Waterbody& waterbody_;
  // Work space shared by all segments. Each diffusion writes every row from KT to KB_ before it
  // solves, so nothing is left over from the one before.
  TridiagonalSystem& rows_;
  int I_;
  int KB_;
  FaceVelocities flow_;
  // A view of the model's own column, as is epsilon_: what is written here is what the
  // neighbouring segments and the mixing coefficients read.
  Column k_;
  Column epsilon_;
};

}  // namespace

void WallLawClosure::advance(Model& model, const LoopCursors& at, int I) {
  // A segment without wet layers keeps its old turbulence and mixing coefficients.
  if (model.grid.wet_layers(at.KT, I).empty()) return;
  SegmentStep(model, at, I, at_rest_, rows_).run();
  derive_mixing_coefficients(model, at, I);
}

}  // namespace pelmaridon
