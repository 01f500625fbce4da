#include "transport/constituent_sweep.hpp"

#include <algorithm>
#include <span>
#include <type_traits>
#include <utility>

#include "support/vector_loop.hpp"
#include "transport/column_faces.hpp"

namespace pelmaridon {
namespace {

/// Rounding down changes nothing, but tells the compiler that no scalar remainder is needed.
template <class Body>
void each_lane(std::size_t lanes, const Body& body) {
  constexpr std::size_t width = ConstituentField::vector_lanes;
  const int count = static_cast<int>(lanes / width * width);
#pragma omp simd
  for (int lane = 0; lane < count; ++lane) body(lane);
}

/// The lanes of the three cells that a face draws on.
struct StencilCells {
  std::span<const double> far;
  std::span<const double> upstream;
  std::span<const double> downstream;

  Stencil operator[](int lane) const { return {far[lane], upstream[lane], downstream[lane]}; }
};

/// `cell(n)` is the cell n places from the one before the face. A closed face draws on that alone.
template <class Cell>
StencilCells cells_along_flow(const Face& face, const Cell& cell) {
  const int step = static_cast<int>(face.direction);
  const int upstream = step < 0 ? 1 : 0;
  return {cell(upstream - step * static_cast<int>(face.far_counts)), cell(upstream),
          cell(upstream + step)};
}

/// The second half of the vertical solution, a cell at a time from the bottom up. All lanes of a
/// cell go together, so that their chains of dependence overlap. Nothing comes up through the bed.
void sweep_up(ConstituentField& solved, Range layers, int I, const VerticalSystem& vertical) {
  if (layers.empty()) return;
  const auto add_from_below = [&](int K, const auto& below) {
    const double share = vertical.share_of_lower(K, I);
    const std::span<double> here = solved.cell(K, I);
    each_lane(solved.lanes(), [&](int lane) { here[lane] += share * below(lane); });
  };
  add_from_below(layers.last, [](int) { return 0.0; });
  for (const int K : Range{layers.first, layers.last - 1}.reversed()) {
    const std::span<const double> below = solved.cell(K + 1, I);
    add_from_below(K, [&](int lane) { return below[lane]; });
  }
}

}  // namespace

FaceColumn::FaceColumn(int layers) : members_(layers, member_count) {
  for (const int n : one_to(member_count)) {
    columns_[static_cast<std::size_t>(n - 1)] = members_.slice(n).data();
  }
}

void FaceColumn::close() {
  const Range before = std::exchange(open_, {});
  clear_outside_open(before);
}

/// The layers of `before` that are not open now close: those above the open ones and those below.
/// With none open, the two cover all of `before`.
void FaceColumn::clear_outside_open(Range before) {
  const Range above{before.first, std::min(before.last, open_.first - 1)};
  const Range below{std::max(before.first, open_.last + 1), before.last};
  for (const int n : one_to(members_.extent(2))) {
    for (const int K : above) members_(K, n) = 0;
    for (const int K : below) members_(K, n) = 0;
  }
}

ConstituentSweep::ConstituentSweep(const Model& model)
    : right_faces_(model.dimensions.layer_count),
      interfaces_(model.dimensions.layer_count),
      from_left_(model.constituents.start_concentration.lanes(), model.dimensions.layer_count),
      from_above_(model.constituents.start_concentration.lanes()),
      source_rates_(model.constituents.start_concentration.lanes(), model.branches.size()),
      no_loads_(model.constituents.start_concentration.lanes()) {}

/// The fluxes, the supply and the first half of the vertical solution, in one visit to each cell
/// and one pass over its lanes: a lane's supply stays in a register on its way into the vertical
/// solution. The sources pass through here, so the mass balance takes their sum here too.
///
/// Where the neighbour to the right is dry or beyond the branch, the right face is closed. Its
/// weights are all 0 and its three cells are the cell itself, so what passes it is +0 exactly for
/// any finite concentration, whatever the scheme: such cells take their supply without working out
/// the flux. The bed is closed too, and the bottom cell passes it what a closed face carries. A
/// concentration that is not finite spoils the cell's own supply as well.
template <TransportScheme scheme>
[[gnu::flatten]] void ConstituentSweep::sweep_down(Model& model, const LoopCursors& at, int I,
                                                   const VerticalSystem& vertical,
                                                   std::span<double> sources) {
  ConstituentState& state = model.constituents;
  const ConstituentField& start = state.start_concentration;
  const double length = model.grid.segment_length(I);
  const double length_per_step = length / model.time.DLT;
  // Loads reach a few cells; elsewhere the external sources are 0, which a short row of zeros
  // gives without drawing the field's lines from memory.
  const Range loaded = state.loaded_layers[static_cast<std::size_t>(I)];
  const std::span<const double> no_loads(no_loads_.data(), start.lanes());

  from_above_.fill(0);
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    const Face right = right_faces_(K);
    const Face lower = interfaces_(K);
    const auto old = start.cell(K, I);
    const auto row =
        cells_along_flow(right, [&](int n) { return start.cell_beside(old.data(), K, I, 0, n); });
    const auto column =
        cells_along_flow(lower, [&](int n) { return start.cell_beside(old.data(), K, I, n, 0); });
    const double old_volume_per_step = model.geometry.cell_area_2(K, I) * length_per_step;
    const double volume = model.geometry.cell_area_1(K, I) * length;
    const double inverse_pivot = vertical.inverse_pivot(K, I);
    const double sinking = vertical.sinking(K, I);

    const auto external = loaded.contains(K) ? state.external_source_sink.cell(K, I) : no_loads;
    const auto kinetic = state.kinetic_source_sink.cell(K, I);
    const auto solved = state.solved_concentration.cell(K, I);
    const std::span from_left(from_left_.slice(K).data(), start.lanes());
    const std::span from_above(from_above_.data(), start.lanes());
    const auto solve_cell = [&](auto right_open, auto lower_open) {
      each_lane(start.lanes(), [&](int lane) {
        double to_right = 0.0;
        if constexpr (right_open) to_right = total_flux<scheme>(right, row[lane]);
        const double source = external[lane] + kinetic[lane] * volume;
        const double supply =
            old[lane] * old_volume_per_step + (from_left[lane] - to_right) + source;
        sources[lane] += source;
        from_left[lane] = to_right;
        const double downward = lower_open ? advective_flux<scheme>(lower, column[lane])
                                           : closed_advective_flux<scheme>(old[lane]);
        solved[lane] = (supply + (from_above[lane] - downward)) * inverse_pivot;
        from_above[lane] = downward + sinking * solved[lane];
      });
    };
    const bool right_open = right_faces_.open().contains(K);
    if (interfaces_.open().contains(K)) {
      right_open ? solve_cell(std::true_type{}, std::true_type{})
                 : solve_cell(std::false_type{}, std::true_type{});
    } else {
      right_open ? solve_cell(std::true_type{}, std::false_type{})
                 : solve_cell(std::false_type{}, std::false_type{});
    }
  }
}

void ConstituentSweep::advance(Model& model, const LoopCursors& at, const CellMasks& masks,
                               const VerticalSystem& vertical) {
  const std::span sources(source_rates_.slice(at.JB).data(), source_rates_.slice(at.JB).size());
  std::ranges::fill(sources, 0.0);
  with_scheme(model.waterbodies(at.JW).transport_scheme, [&]<TransportScheme scheme> {
    for (const int I : at.segments()) {
      if (I < at.DS) {
        right_faces_.take(RightFaces<scheme>(model, masks, at, I));
      } else {
        right_faces_.close();
      }
      interfaces_.take(Interfaces<scheme>(model, masks, at, I));
      sweep_down<scheme>(model, at, I, vertical, sources);
      // The kinetics and the outputs read the solution floored at 0 from the planes. The column
      // is still in the cache; read again later, the whole field would come back from memory.
      ConstituentState& state = model.constituents;
      const Range layers = model.grid.wet_layers(at.KT, I);
      sweep_up(state.solved_concentration, layers, I, vertical);
      state.floor_into_planes(state.solved_concentration, layers, I);
    }
  });
}

}  // namespace pelmaridon
