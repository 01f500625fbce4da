#pragma once

// What passes one face between two cells, whether side by side or one above the other.
//
// Everything is seen along the flow, so that one set of formulas serves both directions:
//
//        far      |  upstream  |  downstream
//          `-- behind --' `-- ahead --'
//                              ^ the face
//
// The third-order scheme is QUICKEST on an uneven grid (Leonard 1979); its limiter is a form of
// ULTIMATE (Leonard 1991). The weights of the three cells always add up to 1 or to 0, so they are
// applied to the two differences, which leaves a uniform quantity exactly as it is.

#include <algorithm>
#include <cmath>

#include "model/waterbody.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {

/// The lengths or the values of the three cells that a face draws on.
struct Stencil {
  double far;
  double upstream;
  double downstream;
};

/// Something on either side of the upstream cell's centre: distances, differences or their weights.
struct Sides {
  double behind;
  double ahead;
};

inline Sides differences(const Stencil& values) {
  return {values.upstream - values.far, values.downstream - values.upstream};
}

inline Sides centre_distances(const Stencil& lengths) {
  return {0.5 * (lengths.far + lengths.upstream), 0.5 * (lengths.upstream + lengths.downstream)};
}

inline double weighted_sum(const Sides& weights, const Sides& change) {
  return weights.behind * change.behind + weights.ahead * change.ahead;
}

/// The limiter's two measures of the profile at the upstream cell. Only their ratio counts.
struct ShapeWeights {
  Sides gradient;
  Sides curvature;
};

/// The first and second derivative of the parabola through the cells, times twice the upstream
/// length and times its square, both multiplied by their denominators.
inline ShapeWeights shape_weights(const Stencil& lengths) {
  const auto [behind, ahead] = centre_distances(lengths);
  const double span = behind + ahead;
  const double scale = 2 * lengths.upstream * lengths.upstream;
  return {.gradient = {span * ahead * ahead, span * behind * behind},
          .curvature = {-scale * ahead, scale * behind}};
}

/// The water's motion at a face.
struct FaceMotion {
  double velocity;     ///< positive towards the higher index [m/s]
  double area;         ///< [m2]
  double diffusivity;  ///< [m2/s]
};

/// All that the quantities which pass a face have in common in one step. It holds reals only, so
/// that the faces of a column can be formed in vector instructions. `Face{}` is a closed face.
struct Face {
  double direction;   ///< of the flow: 1 towards the higher index, -1 against it, 0 when closed
  double far_counts;  ///< 1, or 0 where the upstream value must stand in for the far one
  double flow;        ///< towards the higher index [m3/s]
  Sides correction;   ///< from the upstream value to that at the face [-]
  Sides dispersion;   ///< towards the higher index [m3/s]
  ShapeWeights shape;
  double headroom;  ///< the most correction that the upstream cell can give, per difference behind

  /// The values of two cells on either side of the face, in the order of their indices, as seen
  /// along the flow.
  Stencil along_flow(double before_2, double before, double after, double after_2) const {
    const bool forward = direction > 0;
    const double upstream = choose(forward, before, after);
    const double far = choose(forward, before_2, after_2);
    return {choose(far_counts > 0, far, upstream), upstream, choose(forward, after, before)};
  }
};

inline double direction_of(double velocity) { return choose(velocity >= 0, 1, -1); }

/// The weights of a face between cells of the given lengths. `one_sixth` is that number to the
/// digits in use for this kind of face.
template <TransportScheme scheme>
Face weigh_face(const FaceMotion& motion, const Stencil& lengths, double DLT, double one_sixth) {
  Face face{.direction = direction_of(motion.velocity), .flow = motion.velocity * motion.area};
  const double mixing = -face.direction * motion.diffusivity * motion.area;
  const auto [behind, ahead] = centre_distances(lengths);
  if constexpr (scheme == TransportScheme::upwind) {
    face.dispersion.ahead = mixing / ahead;
    return face;
  }

  // The parabola through the three cells: half its curvature, and its slope at the face times the
  // shorter of the two lengths there.
  const auto [far, upstream, downstream] = lengths;
  const double span = behind + ahead;
  const double per_ahead = 1 / ahead;
  const double reciprocal = 1 / (span * behind);
  const double shorter = std::min(upstream, downstream);
  const Sides bend{-reciprocal, behind * per_ahead * reciprocal};
  const Sides slope{0.5 * (upstream - downstream) * shorter * bend.behind,
                    0.5 * (far + 3 * upstream) * shorter * bend.ahead};

  // Its mean over the water that passes within the step.
  const double courant = std::abs(motion.velocity) * DLT * per_ahead;
  const double diffusion_number = motion.diffusivity * DLT * per_ahead * per_ahead;
  const double spread =
      2 * upstream * upstream * (diffusion_number - (1 - courant * courant) * one_sixth);
  face.correction = {
      spread * bend.behind - 0.5 * courant * slope.behind,
      spread * bend.ahead - 0.5 * courant * slope.ahead + 0.5 * upstream * per_ahead};
  face.dispersion = {mixing * per_ahead * slope.behind, mixing * per_ahead * slope.ahead};

  constexpr double still = 1.0e-100;  // keeps the headroom of a face without flow finite
  face.headroom = 1 / std::max(courant, still) - 1;
  return face;
}

/// The value at the face, kept from making a new maximum or minimum. Written with selections
/// alone: every line is worked out for every face.
inline double limited_value(const Face& face, double upstream, const Sides& change) {
  constexpr double smooth_curvature = 0.6;  // of the gradient
  const double correction = weighted_sum(face.correction, change);
  const double unlimited = upstream + correction;
  const double gradient = weighted_sum(face.shape.gradient, change);
  const double curvature = std::abs(weighted_sum(face.shape.curvature, change));

  // The correction must neither pass the downstream value nor overdraw the upstream cell. A falling
  // profile is mirrored into a rising one.
  const double sense = std::copysign(1.0, gradient);
  const double rise = sense * correction;
  const double rise_ahead = sense * change.ahead;
  const double affordable = sense * (change.behind * face.headroom);
  const double most = choose(affordable < 0, rise_ahead, std::min(affordable, rise_ahead));
  const bool out_of_bounds = (rise > most) | (rise < 0);

  // One out of bounds goes half-way. Where a quantity that is not negative falls through zero, the
  // face carries none of it.
  const bool exhausted = (gradient < 0) & (unlimited <= 0) & (upstream >= most);
  const double half_way = choose(exhausted, 0, upstream + most * (0.5 * sense));

  const bool smooth = curvature <= smooth_curvature * std::abs(gradient);
  const bool extremum = curvature >= std::abs(gradient);
  return choose(!smooth & out_of_bounds & !extremum, half_way,
                choose(!smooth & extremum, upstream, unlimited));
}

/// What the flow carries through a face towards the higher index [value x m3/s].
template <TransportScheme scheme>
double advective_flux(const Face& face, const Stencil& values) {
  if constexpr (scheme == TransportScheme::upwind) {
    return face.flow * values.upstream;
  } else if constexpr (scheme == TransportScheme::third_order) {
    return face.flow * (values.upstream + weighted_sum(face.correction, differences(values)));
  } else {
    return face.flow * limited_value(face, values.upstream, differences(values));
  }
}

/// What the flow carries through a closed face, such as the bed, from the cell `value` before it.
/// The face's weights are all 0 and its three cells are that one, so the differences are +0 for a
/// finite value: the flux is +0 x (value + 0), or +0 x value upwind, and so keeps the sign of zero
/// that the full formula gives.
template <TransportScheme scheme>
double closed_advective_flux(double value) {
  if constexpr (scheme == TransportScheme::upwind) {
    return 0.0 * value;
  } else {
    return 0.0 * (value + 0.0);
  }
}

/// The same with dispersion.
template <TransportScheme scheme>
double total_flux(const Face& face, const Stencil& values) {
  return advective_flux<scheme>(face, values) + weighted_sum(face.dispersion, differences(values));
}

/// Calls `work.template operator()<scheme>()`, so that its loops hold no test of the scheme.
template <class Work>
void with_scheme(TransportScheme scheme, const Work& work) {
  using enum TransportScheme;
  switch (scheme) {
    case upwind:
      return work.template operator()<upwind>();
    case third_order:
      return work.template operator()<third_order>();
    case ultimate:
      return work.template operator()<ultimate>();
  }
}

}  // namespace pelmaridon
