#include "output/outflow/segment_outflow_output.hpp"

#include <array>
#include <cmath>
#include <string>

#include "output/listed_segments.hpp"
#include "output/value_list.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// The general form keeps four of its eight columns for an exponent. Where it prints none, a minus
/// sign may have one of them; otherwise the sign takes the place of the third digit.
std::string three_digits(double value) {
  constexpr FieldFormat general{FieldFormat::Form::general, 8, 3};
  const std::string magnitude(trim(general.print(std::abs(value))));
  if (!(value < 0)) return magnitude;
  if (std::ssize(magnitude) < general.width) return '-' + magnitude;
  return Record().exponent(value, general.width, general.digits - 1).str();
}

/// The fifth digit of a day takes the place of a decimal.
DayField day_field(double day) { return {.width = 8, .decimals = day < 10000 ? 3 : 2}; }

std::array<Record, 4> headings(int segment) {
  const auto heading = [&](std::string_view what, std::string_view note) {
    return Record().text(what).text(" file for segment ").integer(segment).new_line().text(note);
  };
  return {
      heading("Flow",
              "To the right of the sum of flows are individual flows starting with QWD then QSTR"),
      heading("Temperature",
              "To the right of the sum of temperatures are individual temperatures starting with "
              "QWD then QSTR"),
      heading("Concentration", ""),
      heading("Derived constituent", ""),
  };
}

Record row(Record day, double combined, const std::vector<double>& of_each_outlet) {
  return add_values(day.fixed(combined, 8, 2).skip(8), {fixed_format(8, 2)}, of_each_outlet);
}

}  // namespace

SegmentOutflowOutput::SegmentOutflowOutput(const Model& model, int segment, FileSet& files)
    : JW_(branch_around(model, segment).waterbody),
      combined_(plan_release_files(model, JW_, std::to_string(segment), headings(segment),
                                   day_field(model.time.JDAY), files)) {
  for (const ListedOutlet& outlet : outlets_at(model, segment)) {
    outlets_.emplace_back(model, outlet, segment, JW_, files);
  }
}

void SegmentOutflowOutput::write(const Model& model, const SegmentRelease& release) const {
  for (const OutletOutput& outlet : outlets_) outlet.write(model);

  const Record day = day_field(model.time.JDAY).line(model.time.JDAY);
  combined_.flow->write(row(day, release.flow, release.outlet_flows));
  combined_.temperature->write(row(day, release.mixed.temperature, release.outlet_temperatures));
  write_quality_rows(combined_, model, JW_, day, release.mixed, three_digits);
}

}  // namespace pelmaridon
