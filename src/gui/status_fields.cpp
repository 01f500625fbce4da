/*
 * Converts the model's state into texts for the fields of the status window, and its clock into a
 * percentage. model_fields joins three groups: the clock, one waterbody, and the flows of the
 * whole model, all formatted by the small helpers at the top. Nothing here touches the window; the
 * result is a plain list that fits a single call of Dialog::set_texts.
 */
#include "gui/status_fields.hpp"

#include <algorithm>
#include <functional>

#include "endrun/run_statistics.hpp"
#include "gui/status_template.hpp"
#include "output/day_field.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

using Fields = std::vector<FieldText>;

std::string integer(int value) { return std::to_string(value); }
// Formats through a Record, as the run statistics do, so that both show the same value alike.
std::string whole(double value) { return Record().whole_part(value).str(); }
std::string fixed(double value, int decimals) { return Record().fixed(value, 0, decimals).str(); }
std::string hours(double days) { return fixed(hours_of(days), 2); }
// The layer comes before the segment, to match the "(k,i)" labels of the window: K 3 and I 12 give
// "(3,12)".
std::string cell(int K, int I) { return '(' + integer(K) + ',' + integer(I) + ')'; }

// Two blanks follow each number, the last one too; the dialog trims those at the end and cuts the
// text at 1000 columns. std::invoke lets `value_of` be either a lambda or a pointer to member.
std::string list(const auto& items, auto value_of, int decimals = 2) {
  Record line;
  for (const auto& item : items) line.fixed(std::invoke(value_of, item), 0, decimals).text("  ");
  return line.str();
}

std::string date(const Calendar& calendar) {
  return std::string(calendar.month_name()) + ' ' + integer(calendar.GDAY) + ", " +
         integer(calendar.calendar_year);
}

// Days and hours of one time must come from the same value, as each pair of fields shows a single
// moment. A minimum step below one second keeps three decimals, since 0.25 would otherwise lose
// all its digits.
Fields time_fields(const TimeControl& time, const Calendar& calendar) {
  return {
      {field::gregorian_date, date(calendar)},
      {field::julian_day, whole(time.JDAY)},
      {field::julian_hours, hours(time.JDAY)},
      {field::elapsed_days, whole(time.ELTMJD)},
      {field::elapsed_hours, hours(time.ELTMJD)},
      {field::step, whole(time.step_start_dlt)},
      {field::step_cell, cell(time.KLOC, time.ILOC)},
      {field::minimum_step, time.MINDLT < 1.0 ? fixed(time.MINDLT, 3) : whole(time.MINDLT)},
      {field::minimum_step_cell, cell(time.KMIN, time.IMIN)},
      {field::minimum_step_day, whole(time.JDMIN)},
      {field::minimum_step_hours, hours(time.JDMIN)},
      {field::average_step, whole(time.DLTAV)},
      {field::iterations, integer(time.NIT)},
      {field::violations, integer(time.NV)},
      {field::violation_percent, fixed(violation_percent(time), 2)},
  };
}

Fields waterbody_fields(const Model& model, const Waterbody& waterbody) {
  const MeteorologyInputs& weather = waterbody.meteorology;
  // ET and CSHE are indexed by segment, so the downstream segment of the downstream branch stands
  // for the whole waterbody.
  const int I = model.branches(waterbody.waterbody_downstream_branch).branch_downstream_segment;
  return {
      {field::air_temperature, fixed(weather.TAIR, 2)},
      {field::dew_point, fixed(weather.TDEW, 2)},
      {field::wind_speed, fixed(weather.wind_speed, 2)},
      {field::wind_direction, fixed(weather.PHI, 2)},
      {field::cloud_cover, fixed(weather.CLOUD, 2)},
      {field::equilibrium_temperature, fixed(model.heat.ET(I), 1)},
      {field::heat_exchange, fixed(model.heat.CSHE(I) * water_heat_capacity, 1)},
      {field::solar_radiation, fixed(weather.SRON, 1)},
      {field::surface_layer, integer(waterbody.waterbody_surface_layer)},
      {field::surface_elevation, fixed(waterbody.ELKT, 2)},
      {field::minimum_deviation, fixed(waterbody.minimum_deviation, 2)},
      {field::deviation_segment, integer(waterbody.IZMIN)},
  };
}

// Branch values need lambdas because they lie in a member of a member, which one pointer to member
// cannot reach. Tributary flows have three decimals, the other lists two.
Fields flow_fields(const Model& model) {
  const List<Branch>& branches = model.branches;
  const HydraulicStructures& structures = model.structures;
  return {
      {field::branch_flow, list(branches, [](const Branch& b) { return b.flows.QIN; })},
      {field::branch_temperature, list(branches, [](const Branch& b) { return b.flows.TIN; })},
      {field::distributed_flow, list(branches, [](const Branch& b) { return b.inputs.QDTR; })},
      {field::distributed_temperature,
       list(branches, [](const Branch& b) { return b.inputs.TDTR; })},
      {field::tributary_flow, list(model.tributaries, &Tributary::QTR, 3)},
      {field::tributary_temperature, list(model.tributaries, &Tributary::TTR)},
      {field::outlet_flow, list(branches, [](const Branch& b) { return b.flows.outflow.flow; })},
      {field::withdrawal_flow, list(model.withdrawals, &Withdrawal::QWD)},
      {field::pump_flow, list(structures.pumps, &Pump::pump_flow)},
      {field::spillway_flow, list(structures.spillways, &Spillway::flow)},
      {field::pipe_flow, list(structures.pipes, &Pipe::flow)},
      {field::gate_flow, list(structures.gates, &Gate::flow)},
  };
}

}  // namespace

// JW selects only the weather and surface fields; the clock and the flows are the same for every
// waterbody.
std::vector<FieldText> model_fields(const Model& model, int JW) {
  Fields fields = time_fields(model.time, model.calendar);
  for (const Fields& more : {waterbody_fields(model, model.waterbodies(JW)), flow_fields(model)}) {
    fields.insert(fields.end(), more.begin(), more.end());
  }
  return fields;
}

// A run without length would divide by zero, so it reports 0. Days outside the run are clamped,
// and the cast drops the fraction: from day 10 to day 30, day 25.5 is 77.5 percent and gives 77.
int progress_percent(const TimeControl& time) {
  const double length = time.end_day - time.start_day;
  if (length == 0) return 0;
  return static_cast<int>(std::clamp((time.JDAY - time.start_day) / length * 100.0, 0.0, 100.0));
}

}  // namespace pelmaridon
