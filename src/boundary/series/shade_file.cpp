#include "boundary/series/shade_file.hpp"

#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

SegmentShade read_shade_line(TextReader& in) {
  SegmentShade shade;
  in.next_line("the shade of a segment").skip(TextReader::field_width);
  shade.static_shade_factor = in.real("static_shade_factor");
  shade.dynamic_shading = shade.static_shade_factor < 0.0;
  shade.left_bank_tree_top_elevation = in.real("left_bank_tree_top_elevation");
  shade.right_bank_tree_top_elevation = in.real("right_bank_tree_top_elevation");
  shade.left_bank_distance = in.real("left_bank_distance");
  shade.right_bank_distance = in.real("right_bank_distance");
  shade.left_bank_density_window = in.real("left_bank_density_window");
  shade.left_bank_density = in.real("left_bank_density");
  shade.right_bank_density_window = in.real("right_bank_density_window");
  shade.right_bank_density = in.real("right_bank_density");
  for (double& angle : shade.topographic_shade_angle) angle = in.real("topographic_shade_angle");
  shade.density_window_start_day = in.real("density_window_start_day");
  shade.density_window_end_day = in.real("density_window_end_day");
  return shade;
}

}  // namespace

void read_shade_file(HeatState& heat, const Directory& directory, std::string_view file_name) {
  TextReader in(directory, file_name);
  in.skip_lines(3, "the header");
  for (const int I : heat.shade.numbers()) {
    heat.shade(I) = read_shade_line(in);
    heat.SHADE(I) = heat.shade(I).static_shade_factor;
  }
}

}  // namespace pelmaridon
