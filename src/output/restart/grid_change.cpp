/*
 * Saves and finds three optional records of a restart file: the surface cell areas after a layer
 * change, the first active segment of each branch, and the bottom layers of the head profiles. A
 * reader searches for a record of the length that its own model gives, and then compares the tag
 * and the version. The reader of the cells goes on from where the main records end; the other two
 * get a file opened anew and pass over what comes earlier. Areas, segments and layers are checked
 * before they enter the model, and a search that finds nothing leaves it as it was.
 */
#include "output/restart/grid_change.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/loop_cursors.hpp"
#include "output/restart/items.hpp"
#include "support/error.hpp"
#include "support/range.hpp"

namespace pelmaridon::restart {
namespace {

constexpr std::string_view tag = "PELMARIDON CELLS";
constexpr std::int32_t version = 1;

/// The items after the tag and the version.
void list(auto& items, auto& model, auto& areas) {
  // A flag takes a 32-bit word in the file, so 2 waterbodies add 8 bytes before the areas.
  // Counting, writing and reading share this list, which keeps their order the same.
  for (auto& waterbody : model.waterbodies) items(waterbody.waterbody_layer_changed);
  items(areas);
}

}  // namespace

void write_grid_change(const Model& model, BinaryRecordWriter& file) {
  const auto changed = [](const Waterbody& waterbody) { return waterbody.waterbody_layer_changed; };
  if (std::ranges::none_of(model.waterbodies, changed)) return;
  PerSegment areas(model.grid.shape);
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : model.branches(at.JB).all_segments_and_boundaries()) {
      areas(I) = model.geometry.cell_area_1(at.KT, I);
    }
  }
  write_record(file, [&](auto& items) {
    items(tag, version);
    list(items, model, areas);
  });
}

void read_grid_change(Model& model, BinaryRecordReader& file) {
  PerSegment areas(model.grid.shape);
  const std::size_t length = record_length([&](auto& items) {
    items(tag, version);
    list(items, model, areas);
  });
  // An equal length makes a record only a candidate, since another one can have the same. An
  // InputError during the search counts as not found, but one from the reads in the loop below is
  // not caught here.
  const auto next_of_its_length = [&] {
    try {
      while (!file.at_end()) {
        if (file.begin_record() == length) return true;
      }
    } catch (const InputError&) {
      return false;  // records that the run does not need may be anything, as they always could
    }
    return false;
  };
  while (next_of_its_length()) {
    std::array<char, tag.size()> found_tag{};
    std::int32_t found_version = 0;
    file.read(std::as_writable_bytes(std::span(found_tag)));
    file.read(std::as_writable_bytes(std::span(&found_version, 1)));
    if (!std::ranges::equal(found_tag, tag) || found_version != version) continue;
    Items items(Read{file});
    // The flags go straight into the model, whereas the areas wait in a local until the segments
    // have been checked.
    list(items, model, areas);
    for (const int I : one_to(model.grid.shape.segments)) {
      if (std::isfinite(areas(I)) && areas(I) >= 0) continue;
      file.reject("gives the surface cell of segment " + std::to_string(I) +
                  " an area that is no finite number of square metres");
    }
    model.geometry.restored_surface_area = std::move(areas);
    return;
  }
}

namespace {

constexpr std::string_view segments_tag = "PELMARIDON FIRST";
constexpr std::int32_t segments_version = 1;

}  // namespace

void write_first_segments(const Model& model, BinaryRecordWriter& file) {
  write_record(file, [&](auto& items) {
    items(segments_tag, segments_version);
    for (const Branch& branch : model.branches) items(branch.CUS);
  });
}

void read_first_segments(Model& model, BinaryRecordReader& file) {
  std::vector<std::int32_t> first(model.branches.size());
  // With 3 branches the length is 16 + 4 + 3 x 4 = 32 bytes. An InputError met in this search goes
  // on to the caller, unlike in read_grid_change.
  const std::size_t length = record_length([&](auto& items) {
    items(segments_tag, segments_version);
    for (std::int32_t& each : first) items(each);
  });
  while (!file.at_end()) {
    if (file.begin_record() != length) continue;
    std::array<char, segments_tag.size()> found_tag{};
    std::int32_t found_version = 0;
    file.read(std::as_writable_bytes(std::span(found_tag)));
    file.read(std::as_writable_bytes(std::span(&found_version, 1)));
    if (!std::ranges::equal(found_tag, segments_tag) || found_version != segments_version) continue;
    // The writer put the numbers out one at a time with nothing between them, so a single read
    // takes them all.
    file.read(std::as_writable_bytes(std::span(first)));
    for (const int JB : model.branches.numbers()) {
      const Branch& branch = model.branches(JB);
      // Branches count from 1 and the vector from 0. Both ends of the branch are allowed: with
      // segments 2 to 13, the values 2 and 13 pass and 14 is refused.
      const int CUS = first[JB - 1];
      if (CUS < branch.branch_upstream_segment || CUS > branch.branch_downstream_segment) {
        file.reject("gives branch " + std::to_string(JB) + " the first active segment " +
                    std::to_string(CUS) + ", which is none of its own");
      }
    }
    // Filled only after the loop over the branches; restart_file.cpp also takes a list that is not
    // empty as the sign that the file held this record.
    model.grid.restored_current_upstream_segment.assign(first.begin(), first.end());
    return;
  }
}

namespace {

constexpr std::string_view heads_tag = "PELMARIDON HEADS";
constexpr std::int32_t heads_version = 1;

bool has_external_head(const Branch& branch) {
  return branch.upstream.external_head || branch.downstream.external_head;
}

/// The items after the tag and the version: for each branch, its upstream and downstream end.
void head_profile_list(auto& items, auto& model) {
  for (auto& branch : model.branches) {
    items(branch.upstream.profile_bottom_layer, branch.downstream.profile_bottom_layer);
  }
}

}  // namespace

void write_head_profiles(const Model& model, BinaryRecordWriter& file) {
  // One external head in the model is enough for the record, which then holds both ends of every
  // branch.
  if (std::ranges::none_of(model.branches, has_external_head)) return;
  write_record(file, [&](auto& items) {
    items(heads_tag, heads_version);
    head_profile_list(items, model);
  });
}

void read_head_profiles(Model& model, BinaryRecordReader& file) {
  if (std::ranges::none_of(model.branches, has_external_head)) return;
  std::vector<std::int32_t> bottoms(2 * model.branches.size());
  const std::size_t length = record_length([&](auto& items) {
    items(heads_tag, heads_version);
    for (std::int32_t& each : bottoms) items(each);
  });
  while (!file.at_end()) {
    if (file.begin_record() != length) continue;
    std::array<char, heads_tag.size()> found_tag{};
    std::int32_t found_version = 0;
    file.read(std::as_writable_bytes(std::span(found_tag)));
    file.read(std::as_writable_bytes(std::span(&found_version, 1)));
    if (!std::ranges::equal(found_tag, heads_tag) || found_version != heads_version) continue;
    file.read(std::as_writable_bytes(std::span(bottoms)));
    const int layers = model.dimensions.layer_count;
    for (const int JB : model.branches.numbers()) {
      Branch& branch = model.branches(JB);
      const std::array ends{&branch.upstream, &branch.downstream};
      for (std::size_t end = 0; end < ends.size(); ++end) {
        // Branch 3 has its upstream end at index 4 and its downstream end at 5, the order of
        // head_profile_list.
        const int bottom = bottoms[2 * (JB - 1) + end];
        // The number of an end without an external head is neither checked nor taken over.
        if (!ends[end]->external_head) continue;
        if (bottom < 1 || bottom > layers) {
          file.reject("gives the head profiles of branch " + std::to_string(JB) +
                      " the last layer " + std::to_string(bottom) + ", which is none of the grid");
        }
        ends[end]->profile_bottom_layer = bottom;
      }
    }
    return;
  }
}

}  // namespace pelmaridon::restart
