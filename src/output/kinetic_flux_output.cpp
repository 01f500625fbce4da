/*
 * Turns the kinetic flux integrals of one waterbody into mean rates and prints them as tables and
 * as a row of totals. The constructor plans both files with the judges that cut them on a restart.
 * On each date, write wraps the integral of a flux in a MeanRate, which feeds both the waterbody
 * total and the table, and writes the totals row once the loop is done. The judge of the tables
 * reads back the date line and the empty lines that write puts out, so the two must change
 * together.
 */
#include "output/kinetic_flux_output.hpp"

#include <algorithm>
#include <string>

#include "model/kinetic_flux_names.hpp"
#include "model/loop_cursors.hpp"
#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

constexpr std::string_view date_label = "New date ";
// The label takes nine characters, so the day that follows it starts in column 10; a label of
// another length needs another first column here, or a restart would not find the day.
constexpr DayField table_day{.first_column = 10, .width = 10, .decimals = 3};
constexpr DayField total_day{.width = 10, .decimals = 3};

/// The mean of one flux since the last output [kg/day].
struct MeanRate {
  const PerCell& integral;  ///< [g]; without storage where nothing computes the flux
  double interval;          ///< [s]

  // An interval of zero gives 0 instead of a division by zero. For example, 500 g gathered over
  // 43200 s is a mean rate of 1 kg/day.
  double operator()(int K, int I) const {
    if (integral.empty() || interval == 0) return 0.0;
    return integral(K, I) / interval * seconds_per_day / grams_per_kilogram;
  }
};

// Takes in every branch and segment that the cursors give for the waterbody, not just the segments
// listed for the tables, so a total need not equal the sum of the printed cells.
double waterbody_total(const Model& model, int JW, const MeanRate& rate) {
  double total = 0;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      for (const int K : model.grid.wet_layers(at.KT, I)) total += rate(K, I);
    }
  }
  return total;
}

Record total_header(const Model& model, const std::vector<int>& fluxes) {
  Record header;
  header.text("JDAY,  ELTM,");
  for (const int flux : fluxes) header.text(model.labels.kinetic_flux_short_name(flux)).text(",");
  return header;
}

Record date_line(const Model& model, int flux) {
  const double JDAY = model.time.JDAY;
  const Calendar& date = model.calendar;
  Record line = table_day.line(JDAY, date_label);
  line.skip(1).text(date.month_name()).skip(1).integer(date.GDAY).text(", ");
  line.integer(date.calendar_year).text("   Julian Date = ").whole_part(JDAY).text(" days ");
  return line.fixed(hours_of(JDAY), 0, 2).text(" hours           ").text(kinetic_flux_name(flux));
}

Record table(const Model& model, const std::vector<int>& segments, Range layers,
             const MeanRate& rate) {
  Record table;
  // The three blanks match the one blank and two-digit layer number that open each row below, so
  // that each segment number stands over its column of ten.
  add_values(table.skip(3), {integer_format(10)}, segments);
  for (const int K : layers) {
    table.new_line().skip(1).integer(K, 2);
    for (const int I : segments) {
      if (K <= model.grid.segment_bottom_layer(I)) {
        table.exponent(rate(K, I), 10, 3);
      } else {
        // Blanks of the full column width keep the values of the deeper segments to the right
        // under their own numbers.
        table.repeat(' ', 10);
      }
    }
  }
  return table;
}

/// A table runs from its date line over an empty line and the segment line to the next empty
/// line. What follows, a title perhaps, belongs to the table after it.
LineJudge judge_tables(double restart_day) {
  return [by_day = table_day.cut_after(restart_day), in_table = false,
          heading_lines_left = 0](std::string_view line) mutable {
    if (line.starts_with(date_label) && table_day.read(line)) {
      in_table = true;
      // The empty line right under the date line must not end the table, so it and the segment
      // line are counted off before an empty line is looked for.
      heading_lines_left = 2;
      return by_day(line);
    }
    if (heading_lines_left > 0) {
      --heading_lines_left;
    } else if (line.empty()) {
      in_table = false;
    }
    return in_table ? LineFate::keep : LineFate::undecided;
  };
}

}  // namespace

KineticFluxOutput::KineticFluxOutput(const Model& model, int JW, FileSet& files) : JW_(JW) {
  const WaterbodyOutputs& settings = model.waterbodies(JW).outputs;
  if (!settings.kinetic_flux_output_list.empty()) {
    first_bottom_layer_ = deepest_bottom_layer(model.grid, settings.snapshot.segments);
  }
  table_file_ =
      &files.add({.name = settings.kinetic_flux.file_name, .judge = judge_tables(model.time.JDAY)});
  // The header and each row of totals go through the same flux list in the same order, which keeps
  // every total under its name.
  total_file_ = &files.add({.name = "kflux_jw" + std::to_string(JW) + ".opt",
                            .header = total_header(model, settings.kinetic_flux_output_list),
                            .judge = total_day.cut_after(model.time.JDAY)});
}

void KineticFluxOutput::write(const Model& model, PageCounter& pages) const {
  const Waterbody& waterbody = model.waterbodies(JW_);
  const std::vector<int>& segments = waterbody.outputs.snapshot.segments;
  const int KT = waterbody.waterbody_surface_layer;
  const double interval = waterbody.outputs.flux_accumulation_time;

  Record totals = total_day.line(model.time.JDAY);
  totals.text(",").fixed(interval / seconds_per_day, 8, 3).text(",");
  for (const int flux : waterbody.outputs.kinetic_flux_output_list) {
    const MeanRate rate{model.fluxes.kinetic_flux_integrals(flux), interval};
    totals.exponent(waterbody_total(model, JW_, rate), 12, 4).text(",");

    Record lead;
    // Asked once for each table, since the counter is shared and decides from the tables so far
    // whether a title is due. With or without a title the lead begins with an empty line, which
    // ends the table before it for judge_tables.
    if (pages.begin_table(KT, model.dimensions.layer_count)) {
      add_title_lines(lead.new_line(), model.labels);
    }
    table_file_->write(lead);
    table_file_->write(date_line(model, flux).new_line());
    // The tables never end above the layer where they ended when the run began, but grow if a
    // listed segment becomes deeper: with 20 at the start and 18 now, rows still run to 20, the
    // last two blank.
    const int bottom = std::max(first_bottom_layer_, deepest_bottom_layer(model.grid, segments));
    table_file_->write(table(model, segments, {KT, bottom}, rate));
  }
  total_file_->write(totals);
}

}  // namespace pelmaridon
