/*
 * Builds the first page of a snapshot as one Record, from the title down to the geometry. The
 * functions here append to a shared Page, and the flows and balances come from the two report
 * modules in between. Nothing is computed beyond splitting days into days and hours, so the page
 * shows the model as it stands at the call. The order of the calls in snapshot_header_page is the
 * order on the page.
 */
#include "output/snapshot/header_page.hpp"

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"
#include "output/snapshot/balance_report.hpp"
#include "output/snapshot/boundary_report.hpp"
#include "output/snapshot/page.hpp"
#include "support/version.hpp"

namespace pelmaridon {
namespace {

void add_title(Page& page, const OutputLabels& labels) {
  page.line(0, snapshot_first_word).text(version_label());
  // Prints no title lines past the tenth, whereas the layer tables print them all.
  for (const std::string& line : labels.title_lines.first(10)) page.line(1, line);
}

void add_time_parameters(Page& page, const Model& model, const Waterbody& waterbody) {
  // Splits a day into whole days and the hours left over: 12.25 becomes 12 days and 6.00 hours.
  const auto days = [&](std::string_view label, double day) {
    page.line(3, label).whole_part(day, 10).text(" days").fixed(hours_of(day), 6, 2).text(" hours");
  };
  // The return type must be spelled out. Left to deduction it would be Record, and text added by a
  // caller, as for the minimum timestep, would go to a copy and be lost. Only the whole seconds of
  // a step are printed.
  const auto seconds = [&](std::string_view label, double step) -> Record& {
    return page.line(3, label).whole_part(step, 10).text(" sec");
  };
  const auto cell = [&](std::string_view label, int K, int I) {
    // Closes the bracket that the labels passed in leave open.
    page.line(3, label).integer(K).text(",").integer(I).text(")");
  };
  const TimeControl& time = model.time;
  const Calendar& date = model.calendar;

  page.gap().line(1, "Time Parameters");
  Record& date_line = page.line(3, "Gregorian date      [GDAY] =").text(date.month_name(), 19);
  date_line.skip(1).integer(date.GDAY).text(", ").integer(date.calendar_year);
  days("Julian date         [JDAY] =", time.JDAY);
  days("Elapsed time      [ELTMJD] =", time.ELTMJD);
  seconds("Timestep             [DLT] =", time.step_start_dlt);
  cell("  at location  [KLOC,ILOC] = (", time.KLOC, time.ILOC);
  seconds("Minimum timestep  [MINDLT] =", time.MINDLT).text(" ");
  days("  at Julian day    [JDMIN] =", time.JDMIN);
  cell("  at location  [KMIN,IMIN] = (", time.KMIN, time.IMIN);
  if (waterbody.outputs.snapshot_limiting_step_on()) {
    page.line(3, "Limiting timestep");
    cell("  at location  [KMIN,IMIN] = (", time.KMIN, time.IMIN);
  }
  seconds("Average timestep   [DLTAV] =", time.DLTAV);
  // The label carries its own three blanks, so the indent is 0 where the neighbouring lines have
  // 3. The text is shared through the header; change it there and not here.
  page.line(0, snapshot_step_count_label).integer(time.NIT, 10);
  page.line(3, "Number of violations  [NV] =").integer(time.NV, 10);
}

void add_meteorology(Page& page, const Model& model, int JW) {
  const auto temperature = [&](int indent, std::string_view label, double value) {
    page.line(indent, label).fixed(value, 9, 2).skip(1).text(temperature_unit_text);
  };
  const MeteorologyInputs& weather = model.waterbodies(JW).meteorology;
  const HeatState& heat = model.heat;
  // Equilibrium temperature and heat exchange are kept by segment, so one segment speaks for the
  // whole waterbody. The layer tables take their depths from the same choice.
  const int I = reference_segment(model, JW);

  page.gap().line(1, "Meteorological Parameters");
  page.line(3, "Input");
  temperature(3, "  Air temperature          [TAIR] =", weather.TAIR);
  temperature(3, "  Dewpoint temperature     [TDEW] =", weather.TDEW);
  page.line(3, "  Wind direction            [PHI] =").fixed(weather.PHI, 9, 2).text(" rad");
  page.line(3, "  Cloud cover             [CLOUD] =").fixed(weather.CLOUD, 9, 2);
  page.line(3, "  Calculated");
  // The values above are inputs of the waterbody; this one and the exchange coefficient come from
  // the heat state at segment I.
  temperature(5, "  Equilibrium temperature    [ET] =", heat.ET(I));
  page.line(5, "  Surface heat exchange    [CSHE] =").exponent(heat.CSHE(I), 9, 2).text(" m/sec");
  page.line(5, "  Net short wave radiation [SRON] =").exponent(weather.SRON, 9, 2).text("  W/m^2");
}

void add_geometry(Page& page, const Model& model, const Waterbody& waterbody) {
  page.gap().line(1, "Geometry");
  page.line(3, "Surface layer [KT] = ").integer(waterbody.waterbody_surface_layer);
  page.line(3, "Elevation   [ELKT] =").fixed(waterbody.ELKT, 10, 3).text(" m");
  page.gap().line(3, "Current upstream segment [CUS]");
  // Listed by branch, since each has its own current upstream segment.
  for (const int JB : waterbody.branches()) {
    page.line(3, "  Branch ").integer(JB).text(" = ").integer(model.branches(JB).CUS);
  }
}

}  // namespace

Record snapshot_header_page(const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  Page page;
  add_title(page, model.labels);
  add_time_parameters(page, model, waterbody);
  add_meteorology(page, model, JW);
  add_boundary_report(page, model, waterbody);
  add_balance_report(page, model, JW);
  add_geometry(page, model, waterbody);
  // The Page is local, so the result must be taken from it before it goes.
  return page.record();
}

}  // namespace pelmaridon
