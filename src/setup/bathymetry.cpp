#include "setup/bathymetry.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "model/natural_ranges.hpp"
#include "setup/topology.hpp"
#include "support/free_record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int heading_lines = 2;
constexpr Wrap ten_columns{.per_line = 10, .indent = 0};

// The sizes of the grid, beyond which a value is most likely in another unit.

const natural::Bound segment_length_bound{
    .quantity = "the length of the segment",
    .low = 0.0,
    .high = 1000000.0,
    .unit = " m",
    .reason =
        "no segment of a lake, river or estuary is longer than 1000 km; is it in another "
        "unit?",
    .source = "the longest rivers are some thousands of km, and a segment is a short part of one"};
const natural::Bound layer_height_bound{
    .quantity = "the height of the layer",
    .low = 0.0,
    .high = 2000.0,
    .unit = " m",
    .reason = "no lake is so deep that one layer of it is that high; is it in another unit?",
    .source = "the deepest lake, Baikal, is 1642 m deep"};
const natural::Bound width_bound{
    .quantity = "the width of the layer",
    .low = 0.0,
    .high = 200000.0,
    .unit = " m",
    .reason = "no lake, river or estuary is so wide; is it in another unit?",
    .source = "the widest estuary, of the Rio de la Plata, is some 220 km at its mouth"};

// A segment of a lake, river or estuary is some 50 m to 10 km long, so one given in km where m
// are read is 0.05 to 10 m long, yet keeps the width of its water, far wider than the segment is
// long. Only a channel of a laboratory has segments of a few cm to a few metres, and it is
// narrower than this.
constexpr double longest_km_slip = 10.0;            ///< [m]
constexpr double widest_laboratory_channel = 10.0;  ///< [m]
/// A tenth of the width: a model of a natural water whose segments are finer along its axis than
/// this, and at most some metres long, resolves the flow on a scale that its lateral average cannot
/// hold.
constexpr double narrowest_share_of_width = 0.1;

/// One list of the fixed layout, with the interface of a FreeRecord.
class FixedList {
 public:
  FixedList(TextReader& in, std::string_view what) : in_(in) {
    in_.skip_lines(heading_lines, what).next_line(what);
  }

  FixedList& real(std::string_view name, double& value) {
    if (ten_columns.breaks_after(values_read_++)) in_.next_line(name);
    value = in_.real(name);
    return *this;
  }
  FixedList& require(bool condition, std::string_view reason) {
    in_.require(condition, reason);
    return *this;
  }
  Place place() const { return in_.place(); }

 private:
  TextReader& in_;
  int values_read_ = 0;
};

/// A line of the comma-separated layout that begins with a label.
struct LabelledRecord : FreeRecord {
  LabelledRecord(TextReader& in, std::string_view what) : FreeRecord(in, what) { skip("label"); }
};

/// Reads and checks single values, from a list of either layout. Boundary segments, layer 1 and
/// the last layer hold no water, so whatever they are given passes.
class BathymetryReader {
 public:
  BathymetryReader(Model& model, int JW, SetupNotes& notes)
      : model_(model),
        notes_(notes),
        JW_(JW),
        manning_friction_(model.waterbodies(JW).manning_friction),
        heights_(model.waterbodies(JW).waterbody_layer_height),
        segments_(waterbody_segments(model, model.waterbodies(JW))),
        layers_(one_to(model.dimensions.layer_count)) {}

  /// Warns of each size that goes beyond its bound, once with the count of values that do, and
  /// notes the lengths that are most likely in km.
  void report(const TextReader& in) {
    doubt_short_segments();
    for (const auto& [check, looked_at, items] :
         {std::tuple{&lengths_, length_count_, "segments that hold water"},
          std::tuple{&heights_beyond_, height_count_, "layers that can hold water"},
          std::tuple{&widths_, width_count_, "widths of the segments that hold water"}}) {
      if (!check->any()) continue;
      const std::string reason = check->reason(looked_at, items);
      if (in.warnings() != nullptr) in.warnings()->add(check->first(), reason);
      notes_.doubt(check->first(), reason, SetupNotes::Bearing::flow);
    }
  }

  void read_fixed_columns(TextReader& in) {
    read_segment_lists<FixedList>(in);
    FixedList heights(in, "waterbody_layer_height");
    for (const int K : layers_) read_height(heights, K);
    for (const int I : segments_) {
      FixedList widths(in, of_segment("geometry_width", I));
      for (const int K : layers_) read_width(widths, K, I);
    }
  }

  void read_comma_separated(TextReader& in) {
    in.skip_lines(1, "heading");
    read_segment_lists<LabelledRecord>(in);
    in.skip_lines(1, "heading");
    for (const int K : layers_) {
      FreeRecord layer(in, "layer " + std::to_string(K));
      read_height(layer, K);
      for (const int I : segments_) read_width(layer, K, I);
    }
  }

 private:
  static std::string of_segment(const std::string& name, int I) {
    return name + " of segment " + std::to_string(I);
  }

  bool holds_water(int I) const { return branch_of_segment(model_.branches, I) != 0; }

  /// Notes the value read last as a likely cause of a failure, unless the condition holds.
  void expect(const auto& values, bool condition, std::string_view reason) {
    if (!condition) notes_.doubt(values.place(), reason, SetupNotes::Bearing::flow);
  }

  template <class Values>
  Values& read_real(Values& values, const std::string& name, double& value) {
    values.real(name, value);
    const std::string_view oddity = SetupNotes::odd_size(value);
    expect(values, oddity.empty(), oddity);
    return values;
  }

  template <class Values>
  void read_segment_lists(TextReader& in) {
    Values lengths(in, "segment_length");
    for (const int I : segments_) {
      double& length = model_.grid.segment_length(I);
      read_real(lengths, of_segment("segment_length", I), length)
          .require(length > 0 || !holds_water(I), "must be above 0");
      if (holds_water(I)) {
        ++length_count_;
        lengths_.look_at(length, lengths.place());
        length_places_[I] = lengths.place();
      }
    }
    Values levels(in, "ELWS");
    std::map<int, Place>& places = model_.waterbodies(JW_).initial_level_places;
    for (const int I : segments_) {
      read_real(levels, of_segment("ELWS", I), model_.surface.ELWS(I));
      places[I] = levels.place();
    }
    read_orientations(in, Values(in, "segment_orientation"));
    read_friction(Values(in, "friction_coefficient"));
  }

  /// A length in km is short beside the width of its own segment, and is noted once for the file
  /// with the count of such segments. It makes every volume of the grid a thousandth of what it
  /// is, and so bears on any failure. A length under a metre that is not short beside its width is
  /// only odd, and bears on the flow alone.
  void doubt_short_segments() {
    int in_km = 0;
    Place first;
    std::string first_sizes;
    for (const auto& [I, place] : length_places_) {
      const double length = model_.grid.segment_length(I);
      const double width = widest_[I];
      const bool short_beside_width = length < longest_km_slip &&
                                      width > widest_laboratory_channel &&
                                      length < narrowest_share_of_width * width;
      if (short_beside_width && in_km++ == 0) {
        first = place;
        first_sizes = number_text(length) + " m long and " + number_text(width) + " m wide";
      }
      if (!short_beside_width && length < 1) {
        notes_.doubt(place, "is shorter than a metre", SetupNotes::Bearing::flow);
      }
    }
    if (in_km == 0) return;
    model_.waterbodies(JW_).segment_lengths_in_km_doubted = true;
    notes_.doubt(first,
                 "the segment is shorter than " + number_text(longest_km_slip) +
                     " m and than a tenth of its width, wider than " +
                     number_text(widest_laboratory_channel) + " m, in " + std::to_string(in_km) +
                     " of the " + std::to_string(length_count_) +
                     " segments that hold water, the first of them here, " + first_sizes +
                     "; a segment of a natural water is some 50 m to 10 km long; is the length "
                     "in km?");
  }

  /// An angle in degrees is most likely more than a turn of radians somewhere.
  void read_orientations(const TextReader& in, auto values) {
    natural::BeyondBound turns(natural::segment_orientation);
    int count = 0;
    for (const int I : segments_) {
      read_real(values, of_segment("segment_orientation", I), model_.grid.segment_orientation(I));
      if (!holds_water(I)) continue;
      ++count;
      turns.look_at(model_.grid.segment_orientation(I), values.place());
    }
    if (!turns.any()) return;
    const std::string reason = turns.reason(count, "segments that hold water");
    if (in.warnings() != nullptr) in.warnings()->add(turns.first(), reason);
    notes_.doubt(turns.first(), reason, SetupNotes::Bearing::flow);
  }

  /// Manning's n lies far below 1, and a Chezy coefficient far above.
  void read_friction(auto values) {
    for (const int I : segments_) {
      double& friction = model_.grid.friction_coefficient(I);
      read_real(values, of_segment("friction_coefficient", I), friction);
      const bool fits = manning_friction_ ? std::abs(friction) < 1 : friction == 0 || friction > 1;
      expect(values, fits || !holds_water(I),
             manning_friction_ ? "is large for Manning's n" : "is small for a Chezy coefficient");
    }
  }

  template <class Values>
  void read_height(Values& values, int K) {
    read_real(values, "waterbody_layer_height of layer " + std::to_string(K), heights_(K))
        .require(heights_(K) > 0 || K == layers_.first || K == layers_.last, "must be above 0");
    if (K == layers_.first || K == layers_.last) return;
    ++height_count_;
    heights_beyond_.look_at(heights_(K), values.place());
  }

  /// The layers of a segment have to come from the top down.
  template <class Values>
  void read_width(Values& values, int K, int I) {
    const Column widths = model_.geometry.geometry_width.slice(I);
    read_real(values, of_segment("geometry_width", I) + " in layer " + std::to_string(K),
              widths(K));
    if (K == 2 && holds_water(I)) values.require(widths(K) > 0, "must be above 0 in layer 2");
    if (holds_water(I) && K != layers_.first && K != layers_.last) {
      ++width_count_;
      widths_.look_at(widths(K), values.place());
      widest_[I] = std::max(widest_[I], widths(K));
    }
    if (K == layers_.last && holds_water(I)) {
      const bool has_bed = std::any_of(&widths(2), widths.end(), [](double w) { return w <= 0; });
      values.require(has_bed, "must be 0: the last layer lies under the bed");
    }
  }

  Model& model_;
  SetupNotes& notes_;
  int JW_;
  bool manning_friction_;
  PerLayer& heights_;
  Range segments_;
  Range layers_;
  natural::BeyondBound lengths_{segment_length_bound};
  natural::BeyondBound heights_beyond_{layer_height_bound};
  natural::BeyondBound widths_{width_bound};
  int length_count_ = 0;
  std::map<int, Place> length_places_;  ///< of the segments that hold water
  std::map<int, double> widest_;        ///< width of each segment that holds water [m]
  int height_count_ = 0;
  int width_count_ = 0;
};

}  // namespace

void read_bathymetry(TextReader& in, Model& model, int JW, SetupNotes& notes) {
  BathymetryReader reader(model, JW, notes);
  if (in.next_line("title").line().starts_with('$')) {
    reader.read_comma_separated(in);
  } else {
    reader.read_fixed_columns(in);
  }
  reader.report(in);
}

}  // namespace pelmaridon
