#include "model/cross_section.hpp"

#include <cmath>

#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

/// The first layer from 2 down to `bottom` whose top is not above `elevation`; the one under
/// `bottom` otherwise.
int first_layer_under(const Grid& grid, int I, int bottom, double elevation) {
  int K = 2;
  while (K <= bottom && grid.layer_top_elevation(K, I) > elevation) ++K;
  return K;
}

/// The lowest `depth` metres of layer K.
AreaAndWidth part_of_layer(const CellGeometry& geometry, int K, int I, double height,
                           double depth) {
  const double half = 0.5 * height;
  const double bottom = geometry.layer_bottom_width(K, I);
  const double middle = geometry.geometry_width(K, I);
  if (K == 1) return {middle * depth, middle};

  const double lower_slope = (middle - bottom) / half;
  if (depth <= half) {
    return {bottom * depth + 0.5 * lower_slope * depth * depth, bottom + depth * lower_slope};
  }
  const double upper_slope = (geometry.layer_bottom_width(K - 1, I) - middle) / half;
  const double above = depth - half;
  return {bottom * half + 0.5 * lower_slope * half * half + middle * above +
              0.5 * upper_slope * above * above,
          middle + above * upper_slope};
}

AreaAndWidth section_under(const Model& model, int JW, int I, double elevation) {
  // Borrowed layers hold no water of their own, so the area ends at the real bed.
  const int full = first_layer_under(model.grid, I, real_bottom_layer(model, I), elevation);
  const double depth = std::max(elevation - model.grid.layer_top_elevation(full, I), 0.0);
  const double height = model.waterbodies(JW).waterbody_layer_height(full - 1);

  double area = 0;
  for (const int K : Range{full, real_bottom_layer(model, I)}.reversed()) {
    area += model.geometry.layer_area(K, I);
  }
  const AreaAndWidth part = part_of_layer(model.geometry, full - 1, I, height, depth);
  return {area + part.area, part.width};
}

}  // namespace

AreaAndWidth area_between_elevations(const Model& model, int JW, int I, double upper,
                                     double lower) {
  const AreaAndWidth whole = section_under(model, JW, I, upper);
  return {whole.area - section_under(model, JW, I, lower).area, whole.width};
}

double depression_between_sloping_sides(double SZ, double Z, double width, double side_slope) {
  // The root of width x rise = width x r + side_slope x r^2 / 2, in the form that holds at slope 0.
  const double rise = SZ - Z;
  const double radicand = 1.0 + 2.0 * side_slope * rise / width;
  return radicand >= 0 ? SZ - 2.0 * rise / (1.0 + std::sqrt(radicand)) : Z;
}

void surface_elevation_from_quadratic(Model& model, int JW, int I) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const CellGeometry& geometry = model.geometry;
  WaterSurface& surface = model.surface;
  const int KT = waterbody.waterbody_surface_layer;

  const double side_slope = (geometry.geometry_width(KT, I) - geometry.layer_bottom_width(KT, I)) /
                            (0.5 * waterbody.waterbody_layer_height(KT));
  surface.Z(I) = depression_between_sloping_sides(surface.SZ(I), surface.Z(I),
                                                  geometry.cell_width(KT, I), side_slope);
  const double elevation = model.grid.layer_top_elevation(KT, I) - surface.Z(I);
  // The surface may lie in a layer borrowed under the bed, and there it meets only that layer's
  // width; the bed's layer above it is dry.
  const int bottom = model.grid.segment_bottom_layer(I);
  surface.KTI(I) = std::max(first_layer_under(model.grid, I, bottom, elevation) - 1, 2);
}

}  // namespace pelmaridon
