/*
 * Sets up a small lake with every output switched on and moves its clock by hand, with no
 * hydrodynamics behind it. The constructor edits the scenario, and `start` makes the model from it
 * and numbers the cells only after the initialisation, which would otherwise overwrite them. The
 * files open at their first use from the model as it then stands, so `start` has to come before
 * stepping or reading.
 */
#include "printed_lake.hpp"

#include <algorithm>
#include <vector>

#include "fixtures/output_dates.hpp"
#include "init/init_model_state.hpp"
#include "setup/name_table.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr Basin basin{.segments = 3, .layers = 3, .layer_height = 2, .level = 106.5, .bottom = 100};

std::string title_line(int number) { return pad_right("Title " + std::to_string(number), 72); }

}  // namespace

PrintedLake::PrintedLake(const GroupCounts& groups) : scenario(basin, groups) {
  scenario.widths([](int K, int I) { return K == 4 && I == 2 ? 0.0 : 100.0; });
  scenario.simulate({{1, 0.0}, {2, 0.0}});

  Model& given = scenario.model;
  given.time.end_day = 40;
  given.labels.constituents(1).output_scale = 1000;
  given.labels.constituents(1).output_format = {.width = 8, .digits = 1};
  given.labels.derived(derived::TP).output_scale = 2;
  name_derived_variable(given.labels.derived(derived::TP), "Total P, g/m^3");
  wanted().constituent_output_switch(1) = true;
  wanted().derived_output_switch(derived::TP) = true;
  wanted().constituent_output_word(1) = wanted().derived_output_word(derived::TP) = "      ON";
  wanted().snapshot.segments = wanted().profile.segments = wanted().spreadsheet.segments = {2, 4};
  switch_on_all_outputs(given, 1, 0.125);
}

void PrintedLake::start() {
  model = scenario.finish();
  init_model_state(model, scenario.directory());
  for (const int n : one_to(11)) model.labels.title_lines(n) = title_line(n);

  number_cells(model.heat.T1, 1, 0.25);
  number_cells(model.heat.T2, 1, 0.25);
  number_cells(model.hydro.U, 0.01);
  number_cells(model.hydro.W, 0.001);
  number_cells(model.constituents.constituent_concentration.slice(1), 1e-4);
  number_cells(model.constituents.constituent_concentration.slice(2));
  number_cells(model.constituents.derived_constituents.slice(derived::TP), 0.01);
}

OutputFiles& PrintedLake::files() {
  // Opening waits for the first call, so whatever a test changes in the model before that still
  // counts, `restart_input_on` among it.
  if (!files_) files_.emplace(model, scenario.directory());
  return *files_;
}

void PrintedLake::step_to(double day) {
  TimeControl& time = model.time;
  // The step is measured from the old clock, so this has to precede the update below: from 86400 s
  // to day 1.5 it is 129600 - 86400 = 43200 s.
  time.DLT = day * seconds_per_day - time.elapsed_seconds;
  files().write_flow_balance(model);

  model.waterbodies(1).outputs.flux_accumulation_time += time.DLT;
  ++time.NIT;
  time.elapsed_seconds += time.DLT;
  time.JDAY = day;
  time.ELTMJD = day - time.start_day;
  // The periodic outputs find the same 60 s however far the clock jumped.
  time.DLT = 60;
  advance_calendar(model.calendar, day);
  files().write_periodic_outputs(model);
}

void PrintedLake::restart_from(const Model& state) {
  // The old files are let go before the same names are opened again.
  files_.reset();
  model = state;
  model.options.restart_input_on = true;
  files();
}

std::string PrintedLake::text(std::string_view name, int first, int count) {
  files().flush();
  std::string text;
  int number = 0;
  for (const std::string& line : scenario.files().read_lines(name)) {
    if (++number >= first && (count < 0 || number < first + count)) text += line + '\n';
  }
  return text;
}

std::string PrintedLake::text_from(std::string_view name, std::string_view part, int count) {
  const std::string all = text(name);
  // If `part` does not occur, `before` is the whole text, the start lies past the last line and
  // the result is empty.
  const std::string before = all.substr(0, all.find(part));
  return text(name, 1 + static_cast<int>(std::ranges::count(before, '\n')), count);
}

void number_cells(Plane field, double factor, double offset) {
  for (const int I : one_to(field.extent(2))) {
    // The numbers differ between cells as long as K stays below 10.
    for (const int K : one_to(field.extent(1))) field(K, I) = factor * (10 * I + K) + offset;
  }
}

std::string title_text(int first, int last, std::string_view lead) {
  std::string text;
  for (const int n : Range{first, last}) text += std::string(lead) + title_line(n) + '\n';
  return text;
}

}  // namespace pelmaridon
