/*
 * Prints the mass of sediment under the segments as one row a day. The list of segments is
 * gathered once, at construction, and then gives the columns of both the header and the rows, so
 * their order cannot shift during a run.
 */
#include "endrun/habitat/sediment_masses.hpp"

#include "model/loop_cursors.hpp"
#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};
// Shared by the header, the rows and the judge of old rows, which must agree on where a long row
// breaks: 1001 segments take two lines.
constexpr Wrap wrap{.per_line = 1000, .indent = 0};

List<WaterbodySegment> all_segments(const Model& model) {
  List<WaterbodySegment> segments;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : model.branches(at.JB).all_segments()) segments.push_back({I, at.JW});
  }
  return segments;
}

Record header(const List<WaterbodySegment>& segments) {
  return Record().text("JDAY,").list(1, segments.size(), wrap, [&](Record& line, int n) {
    line.integer(segments(n).I, 3).text(",");
  });
}

/// [g]
double segment_sediment_mass(const Model& model, WaterbodySegment segment) {
  const Waterbody& waterbody = model.waterbodies(segment.JW);
  // This test comes first, so a dry segment reads 0 where sediment is off, and `missing_value`
  // only where it is on.
  if (!waterbody.sediment.sediment_on) return 0;
  const Range layers = model.grid.wet_layers(waterbody.waterbody_surface_layer, segment.I);
  if (layers.empty()) return missing_value;

  double mass = 0;
  for (const int K : layers) {
    // A concentration times a volume: 5 g/m3 in a cell of 200 m3 adds 1000 g.
    mass += model.sediment.SED(K, segment.I) * model.geometry.cell_volume(K, segment.I);
  }
  return mass;
}

}  // namespace

SedimentMasses::SedimentMasses(const Model& model, const HabitatSettings& settings, FileSet& files)
    : segments_(all_segments(model)),
      habitat_sediment_file_(files.add({
          .name = settings.habitat_sediment_name,
          .header = header(segments_),
          .judge = judge_wrapped_rows(
              segments_.size(), wrap,
              day_field.cut_after_restart(model.time, model.outputs.time_series)),
      })) {}

void SedimentMasses::write(const Model& model) const {
  Record row = day_field.line(model.time.JDAY);
  row.text(",").list(1, segments_.size(), wrap, [&](Record& line, int n) {
    line.exponent(segment_sediment_mass(model, segments_(n)), 13, 4).text(",");
  });
  habitat_sediment_file_.write(row);
}

}  // namespace pelmaridon
