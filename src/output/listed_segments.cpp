#include "output/listed_segments.hpp"

#include <algorithm>
#include <string>

#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {

Range waterbody_segments(const Model& model, int JW) {
  const Range branches = model.waterbodies(JW).branches();
  return {model.branches(branches.first).branch_upstream_segment,
          model.branches(branches.last).branch_downstream_segment};
}

Range waterbody_segments_and_boundaries(const Model& model, int JW) {
  const Range segments = waterbody_segments(model, JW);
  return {segments.first - 1, segments.last + 1};
}

int reference_segment(const Model& model, int JW) {
  return model.branches(model.waterbodies(JW).waterbody_first_branch).branch_downstream_segment;
}

int waterbody_of_segment(const Model& model, int segment, Range (*segments_of)(const Model&, int)) {
  for (const int JW : model.waterbodies.numbers()) {
    if (segments_of(model, JW).contains(segment)) return JW;
  }
  return 0;
}

int branch_around(const Model& model, int segment) {
  for (const int JB : model.branches.numbers()) {
    if (model.branches(JB).all_segments_and_boundaries().contains(segment)) return JB;
  }
  return 0;
}

int deepest_bottom_layer(const Grid& grid, const std::vector<int>& segments) {
  int deepest = 0;
  for (const int I : segments) deepest = std::max(deepest, grid.segment_bottom_layer(I));
  return deepest;
}

Place list_entry(std::string_view field, double value, std::string_view file) {
  return {.file = std::string(file),
          .field = std::string(field),
          .text = std::string(trim(Record().item(value).str()))};
}

void require_grid_segments(const Model& model, const std::vector<int>& segments,
                           std::string_view field) {
  for (const int I : segments) {
    list_entry(field, I).require(one_to(model.dimensions.segment_count).contains(I),
                                 "is not a segment of the grid");
  }
}

}  // namespace pelmaridon
