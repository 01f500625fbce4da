#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Where the water is, as reals 1 and 0 that vector loops can test.
class CellMasks {
 public:
  explicit CellMasks(GridShape shape) : wet_(shape), unblocked_(shape) {}

  /// Follows a change of the grid. Returns whether there was one since the last call.
  bool refresh(const Model& model);

  /// The cell lies between the surface and the bed.
  double wet(int K, int I) const { return wet_(K, I); }

  /// No weir or curtain closes its right face.
  double unblocked(int K, int I) const { return unblocked_(K, I); }

 private:
  PerCell wet_;
  PerCell unblocked_;
  int revision_ = -1;
};

}  // namespace pelmaridon
