#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "model/loop_cursors.hpp"
#include "support/vector_loop.hpp"
#include "transport/cell_masks.hpp"
#include "transport/face.hpp"
#include "transport/vertical_system.hpp"

namespace pelmaridon {

/// The faces of one column, member by member: written a vector of faces at a time, read one by one.
class FaceColumn {
 public:
  explicit FaceColumn(int layers);
  // `columns_` points into the storage of `members_`. A move hands that storage on whole, so the
  // pointers go with it; a copy, or an assignment over a column that has storage of its own, would
  // leave them pointing into another column's members.
  FaceColumn(const FaceColumn&) = delete;
  FaceColumn& operator=(const FaceColumn&) = delete;
  FaceColumn(FaceColumn&&) = default;
  FaceColumn& operator=(FaceColumn&&) = delete;
  ~FaceColumn() = default;

  /// Takes the open faces of a segment; all others become closed. `faces(K)` gives the face of
  /// layer K, and `faces.layers()` the layers whose faces are open.
  template <class Faces>
  void take(const Faces& faces);
  void close();

  /// The layers whose faces are open.
  Range open() const { return open_; }
  Face operator()(int K) const;

 private:
  void clear_outside_open(Range before);

  /// Calls `visit(n, member)` for every real of a face, numbered from 1.
  template <class Visit>
  static void each_member(Face& face, const Visit& visit);

  static constexpr int member_count = sizeof(Face) / sizeof(double);

  Array<double, 2> members_;  ///< (K, member), zeros outside the open layers
  /// Where each member's column starts, found once, so that a vector of faces is stored through
  /// twelve pointers rather than twelve addresses worked out from the members' indices.
  std::array<double*, member_count> columns_{};
  Range open_;
};

template <class Visit>
void FaceColumn::each_member(Face& face, const Visit& visit) {
  const auto visit_all = [&](auto&... members) {
    static_assert(sizeof...(members) * sizeof(double) == sizeof(Face));
    int n = 0;
    (visit(++n, members), ...);
  };
  auto& [direction, far_counts, flow, correction, dispersion, shape, headroom] = face;
  visit_all(direction, far_counts, flow, correction.behind, correction.ahead, dispersion.behind,
            dispersion.ahead, shape.gradient.behind, shape.gradient.ahead, shape.curvature.behind,
            shape.curvature.ahead, headroom);
}

/// The stores go through the members' pointers, and the layer is tested against the column in
/// builds that check bounds, as the reads through `members_` are.
template <class Faces>
void FaceColumn::take(const Faces& faces) {
  const Range before = std::exchange(open_, faces.layers());
  const std::ptrdiff_t layers = members_.extent(1);
  vector_loop<layer_vector>(open_, [&](int K) {
    Face face = faces(K);
    each_member(face, [&](int n, double member) {
      columns_[static_cast<std::size_t>(n - 1)][offset_of(K, layers)] = member;
    });
  });
  clear_outside_open(before);
}

/// A closed face reads as zeros, which is `Face{}`. A face is copied without a test and without
/// being cleared first, which the compiler would do cell after cell with a string instruction that
/// costs more than the copy.
inline Face FaceColumn::operator()(int K) const {
  Face face;  // NOLINT(cppcoreguidelines-pro-type-member-init): every member is set below
  each_member(face, [&](int n, double& member) { member = members_(K, n); });
  return face;
}

/// Transports all active constituents together, in vectors across the lanes of each cell.
class ConstituentSweep {
 public:
  explicit ConstituentSweep(const Model& model);

  /// Solves for `solved_concentration` of a branch from `start_concentration` and the external and
  /// kinetic sources, and leaves the solution floored at 0 in `constituent_concentration`.
  void advance(Model& model, const LoopCursors& at, const CellMasks& masks,
               const VerticalSystem& vertical);

  /// (lane, JB): the external and kinetic sources of the branch in the last step, summed over its
  /// cells in the order in which the mass balance sums them [g/s].
  const Array<double, 2>& source_rates() const { return source_rates_; }

 private:
  template <TransportScheme scheme>
  void sweep_down(Model& model, const LoopCursors& at, int I, const VerticalSystem& vertical,
                  std::span<double> sources);

  FaceColumn right_faces_;
  FaceColumn interfaces_;

  /// (lane, K): what each cell of the last column passed to the right [g/s]. The faces at the end
  /// of a branch are closed, so the next one finds zeros.
  Array<double, 2> from_left_;
  Array<double, 1> from_above_;  ///< (lane): what the last cell passed down [g/s]
  Array<double, 2> source_rates_;
  Array<double, 1> no_loads_;  ///< (lane): the external sources of a cell that no load reached
};

}  // namespace pelmaridon
