#pragma once

// The shapes of the model's arrays.
//
// Layers K count downward from 1, segments I downstream from 1. A value "at the right face" of
// cell (K, I) lies between segments I and I + 1; one "at the interface" lies between layers K and
// K + 1. Names ending in 1 hold the new time level of the step in hand, names ending in 2 the level
// at its start.

#include "support/array.hpp"

namespace pelmaridon {

/// The extent of the grid. A record begins with one, and its fields size themselves from it.
struct GridShape {
  int layers = 0;
  int segments = 0;
};

template <class T>
struct CellArray : Array<T, 2> {
  CellArray() = default;
  explicit CellArray(GridShape shape) : Array<T, 2>(shape.layers, shape.segments) {}
};

template <class T>
struct SegmentArray : Array<T, 1> {
  SegmentArray() = default;
  explicit SegmentArray(GridShape shape) : Array<T, 1>(shape.segments) {}
};

using PerCell = CellArray<double>;         ///< (K, I)
using PerSegment = SegmentArray<double>;   ///< (I)
using PerLayer = Array<double, 1>;         ///< (K)
using PerConstituent = Array<double, 1>;   ///< (constituent)
using PerCellAndGroup = Array<double, 3>;  ///< (K, I, group or constituent): a plane for each

using Plane = View<double, 2>;  ///< a window on one (K, I) field
using ConstPlane = View<const double, 2>;
using Column = View<double, 1>;  ///< a window on the layers of one segment
using ConstColumn = View<const double, 1>;

}  // namespace pelmaridon
