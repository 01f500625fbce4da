/*
 * Fills the shade of the segments from a text file, one line per segment, in the order in which
 * the heat state numbers them. Each line is read and judged in one pass, and a tally shared by all
 * lines gathers the values beyond their natural bounds. Once the last line is read, the tally
 * gives at most one likely cause per kind of value, however many segments are concerned.
 */
#include "boundary/series/shade_file.hpp"

#include <array>

#include "model/natural_ranges.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

/// The values of the file that a bound holds: the shade factor of every segment, and the foliage
/// and the horizon of those whose shade is computed, which alone use them.
struct ShadeChecks {
  natural::BeyondBound factor{natural::shade_factor};
  natural::BeyondBound density{natural::foliage_density};
  natural::BeyondBound horizon{natural::horizon_angle};
  int segments = 0;
  int computed = 0;  ///< segments whose shade is computed
};

SegmentShade read_shade_line(TextReader& in, ShadeChecks& checks) {
  SegmentShade shade;
  in.next_line("the shade of a segment").skip(TextReader::field_width);
  shade.static_shade_factor = in.real("static_shade_factor");
  // The sign chooses the case: -1 has the shade computed, while 0 or 0.8 is taken as a fixed
  // factor.
  shade.dynamic_shading = shade.static_shade_factor < 0.0;
  ++checks.segments;
  checks.factor.look_at(shade.static_shade_factor, in.place());
  if (shade.dynamic_shading) ++checks.computed;
  // The value is read even where the shade is fixed, since the reader must pass it to reach the
  // next one; only the judgement depends on the case.
  const auto density = [&](std::string_view name, double& value) {
    value = in.real(name);
    if (shade.dynamic_shading) checks.density.look_at(value, in.place());
  };
  shade.left_bank_tree_top_elevation = in.real("left_bank_tree_top_elevation");
  shade.right_bank_tree_top_elevation = in.real("right_bank_tree_top_elevation");
  shade.left_bank_distance = in.real("left_bank_distance");
  shade.right_bank_distance = in.real("right_bank_distance");
  density("left_bank_density_window", shade.left_bank_density_window);
  density("left_bank_density", shade.left_bank_density);
  density("right_bank_density_window", shade.right_bank_density_window);
  density("right_bank_density", shade.right_bank_density);
  for (double& angle : shade.topographic_shade_angle) {
    angle = in.real("topographic_shade_angle");
    if (shade.dynamic_shading) checks.horizon.look_at(angle, in.place());
  }
  shade.density_window_start_day = in.real("density_window_start_day");
  shade.density_window_end_day = in.real("density_window_end_day");
  return shade;
}

// `count` is the number of values that were judged, so that the reason can set those beyond the
// bound against it.
void warn(Warnings& warnings, const natural::BeyondBound& check, int count,
          std::string_view items) {
  if (!check.any()) return;
  const std::string reason = check.reason(count, items);
  warnings.input.add_likely_cause(check.first(), reason);
}

}  // namespace

void read_shade_file(HeatState& heat, Warnings& warnings, const Directory& directory,
                     std::string_view file_name) {
  TextReader in(directory, file_name);
  in.skip_lines(3, "the header");
  ShadeChecks checks;
  for (const int I : heat.shade.numbers()) {
    heat.shade(I) = read_shade_line(in, checks);
    // A segment whose shade is computed starts with its negative factor here.
    heat.SHADE(I) = heat.shade(I).static_shade_factor;
  }
  warn(warnings, checks.factor, checks.segments, "segments");
  // Four densities are judged per computed segment, so 3 such segments give a count of 12.
  warn(warnings, checks.density, 4 * checks.computed,
       "densities of the segments whose shade is computed");
  warn(warnings, checks.horizon,
       static_cast<int>(SegmentShade{}.topographic_shade_angle.size()) * checks.computed,
       "horizon angles of the segments whose shade is computed");
}

}  // namespace pelmaridon
