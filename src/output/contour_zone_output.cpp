/*
 * Writes a waterbody's results as a point mesh for plotting, one zone for each date. The
 * constructor lays the segments along a distance axis once and registers the file. `write` then
 * announces the size of the mesh, writes the points column by column from the surface down, and
 * ends with two captions tied to the zone by its number. The size in the zone line and the points
 * that `write_column` produces are worked out separately and must agree.
 */
#include "output/contour_zone_output.hpp"

#include "model/loop_cursors.hpp"
#include "output/day_field.hpp"
#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

// The label takes eight columns and leaves a quotation mark open, so that the day in columns 9 to
// 17 becomes the zone's title. `zone_line` closes the quotation.
constexpr std::string_view zone_label = "ZONE T=\"";
constexpr DayField day_field{.first_column = 9, .width = 9, .decimals = 3};
// Wide enough to keep a point on one line: seven fixed values leave room for 93 constituents.
constexpr ListLayout point_layout{.format = exponent_format(13, 6), .per_line = 100, .gap = 1};

PerSegment segment_distances(const Model& model) {
  const PerSegment& length = model.grid.segment_length;
  PerSegment distance(model.dimensions.shape());
  double running = 0;
  // Runs over the branches of the whole model, from their fixed upstream ends rather than `CUS`,
  // so a segment keeps its distance when the water's upstream end moves.
  for (const LoopCursors at : each_branch(model)) {
    const int US = model.branches(at.JB).branch_upstream_segment;
    distance(US) = running + length(US) * 0.5;
    for (const int I : Range{US + 1, at.DS}) {
      running += (length(I - 1) + length(I)) * 0.5;
      distance(I) = running;
    }
    running += length(at.DS);
    // The extra column past the end of a branch needs a distance too, and the next branch goes on
    // from the same value.
    distance(at.DS + 1) = running;
  }
  return distance;
}

// The names must stand in the order in which `point` adds the values, constituents included.
Record header(const Model& model) {
  Record header;
  header.item(R"(TITLE="PELMARIDON")").new_line();
  header.text(R"(VARIABLES="Distance, m","Elevation, m","U","W","T","RHO", "HABITAT" )");
  for (const PrintedQuantity& each : active_constituents(model)) {
    header.text(",\"").text(each.labels->label).text("\"");
  }
  return header;
}

// A column has a point for the surface, one for each layer from the surface layer to `layer_count`
// - 1, and one for the bed. With 6 layers and surface layer 2 that is 1 + 4 + 1 = 6, as 6 - 2 + 2
// gives. Each branch adds one column beyond its segments.
Record zone_line(const Model& model, int JW) {
  const int rows = model.dimensions.layer_count - model.waterbodies(JW).waterbody_surface_layer + 2;
  int columns = 0;
  for (const LoopCursors at : each_branch(model, JW)) columns += at.segments().size() + 1;

  Record line = day_field.line(model.time.JDAY, zone_label);
  return line.text("\" I=").integer(rows, 3).text(" J=").integer(columns, 3).text(" F=POINT");
}

/// A point with the values of cell (K, I), unscaled and with upward velocities positive, or with
/// none when it lies outside the water.
Record point(const Model& model, double distance, double elevation, bool in_water, int K, int I) {
  Record line;
  ValueList values(line, point_layout);
  values.add(distance);
  values.add(elevation);
  const auto add = [&](double value) { values.add(in_water ? value : missing_value); };
  add(model.hydro.U(K, I));
  add(-model.hydro.W(K, I));
  add(model.heat.T1(K, I));
  add(model.hydro.RHO(K, I));
  add(model.habitat_species_index(K, I));
  for (const int JC : model.constituents.active_constituent_list) {
    add(model.constituents.constituent_concentration(K, I, JC));
  }
  return line;
}

/// The surface, the middle of every layer, and the bed. Points outside the water only keep the
/// mesh rectangular, and take their elevations from the segment before.
void write_column(OutputFile& file, const Model& model, const LoopCursors& at, int I,
                  double distance) {
  const PerSegment& ELWS = model.surface.ELWS;
  const bool in_branch = I <= at.DS;
  const int KB = model.grid.segment_bottom_layer(I);
  const Range layers{at.KT, model.dimensions.layer_count - 1};

  file.write(point(model, distance, ELWS(I), in_branch, at.KT, I));
  // A bed above the surface layer still owes the mesh its point.
  if (!layers.contains(KB)) file.write(point(model, distance, ELWS(I), false, at.KT, I));
  // Layers below the bed are written as well, since all columns need the same number of points.
  for (const int K : layers) {
    const bool in_water = in_branch && K <= KB;
    const int under = in_water ? I : I - 1;
    const auto write_at = [&](const PerCell& depth) {
      file.write(point(model, distance, ELWS(under) - depth(K, under), in_water, K, I));
    };
    write_at(model.geometry.layer_middle_depth);
    // The bed point repeats the values of the bottom layer at that layer's lower edge, and comes
    // straight after its middle to keep the elevations in order.
    if (K == KB) write_at(model.geometry.layer_bottom_depth);
  }
}

/// The start of a text that the plot shows over zone `number`, at a height given as a fraction.
Record caption(std::string_view height, int number) {
  // Leaves the quotation open for the caller to add the text and close it.
  Record line;
  line.text("TEXT X=0.75, y=").text(height).text(", H=2.8,ZN=").integer(number, 4);
  return line.text(", C=BLACK,T= \"");
}

}  // namespace

ContourZoneOutput::ContourZoneOutput(const Model& model, int JW, FileSet& files)
    : JW_(JW),
      segment_distance_(segment_distances(model)),
      file_(files.add({
          .name = model.waterbodies(JW).outputs.contour.file_name,
          .header = header(model),
          .judge = judge_lines_beginning(
              zone_label,
              day_field.cut_after_restart(model.time, model.waterbodies(JW).outputs.contour)),
      })) {}

void ContourZoneOutput::write(Model& model) const {
  // The count lives in the model, not in this object, which is why `write` changes the model. It
  // is raised first, so a count of 0 gives zone 1.
  const int zone = ++model.waterbodies(JW_).outputs.contour_zone_count;
  file_.write(zone_line(model, JW_));
  for (const LoopCursors at : each_branch(model, JW_)) {
    // `DS` + 1 is the extra column that `zone_line` has counted; it holds no water.
    for (const int I : Range{at.CUS, at.DS + 1}) {
      write_column(file_, model, at, I, segment_distance_(I));
    }
  }

  const Calendar& date = model.calendar;
  Record day_of_month = caption("0.85", zone);
  day_of_month.integer(date.calendar_month, 2).text("/").integer(date.GDAY, 2).text("/");
  file_.write(day_of_month.integer(date.calendar_year, 4).text("\""));
  Record julian_day = caption("0.90", zone);
  file_.write(julian_day.text("Julian Day ").fixed(model.time.JDAY, 9, 3).text("\""));
}

}  // namespace pelmaridon
