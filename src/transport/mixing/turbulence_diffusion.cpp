/*
 * Solves the tridiagonal systems of k and epsilon by elimination, both at once as pairs combined
 * component by component. The downward pass reduces each row to a value and a share of the layer
 * below, and the upward pass inserts the solution and writes it to the turbulence state. Reduced
 * rows replace the input in value_, so rows must be set again before another solve.
 */
#include "transport/mixing/turbulence_diffusion.hpp"

#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {
namespace {

using Pair = TurbulencePair;

constexpr Pair both(double value) { return {value, value}; }
constexpr Pair operator+(Pair a, Pair b) { return {a.k + b.k, a.epsilon + b.epsilon}; }
constexpr Pair operator-(Pair a, Pair b) { return {a.k - b.k, a.epsilon - b.epsilon}; }
constexpr Pair operator*(Pair a, Pair b) { return {a.k * b.k, a.epsilon * b.epsilon}; }
constexpr Pair operator/(Pair a, Pair b) { return {a.k / b.k, a.epsilon / b.epsilon}; }

/// A row once the layer above is eliminated: x(K) = value + share_of_lower x(K+1).
struct ReducedRow {
  Pair value;
  Pair share_of_lower;
};

}  // namespace

void TurbulenceDiffusion::solve(const ColumnSet& columns, TurbulenceState& turbulence) {
  const auto reduce = [&](int K, int I, const ReducedRow& upper) {
    const Pair above = above_(K, I);
    const Pair below = below_(K, I);
    // While above and below are not negative, the pivot is at least 1 and cannot vanish. Shares of
    // 0.5 each under a fixed row give a pivot of 2 and a share_of_lower of 0.25.
    const Pair inverse_pivot = both(1) / (both(1) + above + below - above * upper.share_of_lower);
    const ReducedRow row{(value_(K, I) + above * upper.value) * inverse_pivot,
                         below * inverse_pivot};
    value_(K, I) = row.value;
    share_of_lower_(K, I) = row.share_of_lower;
    return row;
  };
  columns.downward([&](int K, int I) { return reduce(K, I, {}); }, reduce);

  const Plane k = turbulence.turbulence_state.slice(TurbulenceState::kinetic_energy);
  const Plane epsilon = turbulence.turbulence_state.slice(TurbulenceState::dissipation_rate);
  const auto substitute = [&](int K, int I, Pair lower) {
    const Pair x = value_(K, I) + share_of_lower_(K, I) * lower;
    k(K, I) = x.k;
    epsilon(K, I) = x.epsilon;
    return x;
  };
  columns.upward([&](int K, int I) { return substitute(K, I, {}); }, substitute);
}

}  // namespace pelmaridon
