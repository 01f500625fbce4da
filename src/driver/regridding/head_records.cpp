/*
 * Redistributes the flow, heat and mass recorded at a head over its layers while keeping the sum
 * of each column. Splitting, merging and lifting share one walk over the columns, so the three
 * kinds of record stay in step, and an end without a head is left alone.
 */
#include "driver/regridding/head_records.hpp"

#include <utility>

namespace pelmaridon {
namespace {

/// Calls `change`(values) for each column of records.
void for_head_records(const Model& model, BranchEnd& end, auto change) {
  if (!end.head_boundary) return;
  change(end.layer_flow.view());
  change(end.heat_flux.view());
  for (const int c : model.constituents.active_constituent_list) change(end.mass_flux.slice(c));
}

void gather_head_records(Model& model, BranchEnd& end, Range from, int to) {
  for_head_records(model, end, [&](Column values) {
    for (const int K : from) values(to) += std::exchange(values(K), 0.0);
  });
}

}  // namespace

void split_head_records(Model& model, BranchEnd& end, int KT, int face) {
  const double upper = model.surface.BHR1(KT, face);
  const double lower = model.surface.BHR1(KT + 1, face);
  for_head_records(model, end, [&](Column values) {
    // The two areas must not both be zero; with faces of 30 and 10, a total of 8 becomes 6 above
    // and 2 below.
    const double total = values(KT + 1);
    values(KT) = total * upper / (upper + lower);
    values(KT + 1) = total * lower / (upper + lower);
  });
}

void merge_head_records(Model& model, BranchEnd& end, int KT) {
  gather_head_records(model, end, {KT - 1, KT - 1}, KT);
}

void lift_head_records(Model& model, BranchEnd& end, int bottom) {
  gather_head_records(model, end, {bottom + 1, model.dimensions.layer_count}, bottom);
}

}  // namespace pelmaridon
