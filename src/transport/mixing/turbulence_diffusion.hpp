#pragma once

#include "model/column_set.hpp"
#include "model/flow_state.hpp"
#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {

/// k and epsilon, or something that each of them has. Side by side, one instruction serves both.
struct TurbulencePair {
  double k;
  double epsilon;
};

/// The implicit vertical diffusion of k and epsilon. With `above` and `below` divided by its
/// Prandtl number, each of the two obeys
///
///     (1 + above(K) + below(K)) x(K) = value(K) + above(K) x(K-1) + below(K) x(K+1)
class TurbulenceDiffusion {
 public:
  explicit TurbulenceDiffusion(GridShape shape)
      : above_(shape), below_(shape), value_(shape), share_of_lower_(shape) {}

  /// `above` and `below` are the shares of a difference in momentum that pass the cell's two
  /// interfaces within the step [-].
  void set_row(int K, int I, double above, double below, TurbulencePair value) {
    above_(K, I) = over_prandtl_numbers(above);
    below_(K, I) = over_prandtl_numbers(below);
    value_(K, I).k = value.k;
    value_(K, I).epsilon = value.epsilon;
  }

  /// The first and the last row of every column must be fixed.
  void fix_row(int K, int I, TurbulencePair value) { set_row(K, I, 0.0, 0.0, value); }

  /// Writes k and epsilon of the columns, and uses up their rows.
  void solve(const ColumnSet& columns, TurbulenceState& turbulence);

 private:
  /// Divided here, where the rows are formed in vectors, rather than in the recurrence.
  static TurbulencePair over_prandtl_numbers(double share) {
    constexpr TurbulencePair ratio{1 / energy_prandtl_number, 1 / dissipation_prandtl_number};
    return {share * ratio.k, share * ratio.epsilon};
  }

  CellArray<TurbulencePair> above_;  ///< over the Prandtl numbers [-]
  CellArray<TurbulencePair> below_;
  CellArray<TurbulencePair> value_;
  CellArray<TurbulencePair> share_of_lower_;  ///< [-]
};

}  // namespace pelmaridon
