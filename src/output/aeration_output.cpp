/*
 * Plans a file with its header on construction, then adds one row for each call of `write`: the
 * day, followed by mass rate, cumulative mass and probe oxygen for each aerator in the order of
 * their numbers. The two masses are read from the aerator's state, while the oxygen is worked out
 * from the model as the row is written.
 */
#include "output/aeration_output.hpp"

#include "kinetics/aeration.hpp"
#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 9, .decimals = 3};

/// It names the columns of two aerators, however many there are.
Record header(int aerator_count) {
  return Record()
      .text("Output file for Aeration Input with")
      .integer(aerator_count, 3)
      .text(" input(s).")
      .new_line()
      .text("JDAY,InstMassRate#1(kgO2/d),CumMass#1(kgO2),DOProbe#1(mg/l),")
      .text("InstMassRate#2(kgO2/d),CumMass#2(kgO2),DOProbe#2(mg/l)");
}

}  // namespace

AerationOutput::AerationOutput(const Model& model, FileSet& files)
    : file_(files.add(
          {.name = model.aeration.aeration_output_name,
           .header = header(model.aeration.aerators.size()),
           .judge = day_field.cut_after_restart(model.time, model.outputs.time_series)})) {}

void AerationOutput::write(const Model& model) const {
  const Aeration& aeration = model.aeration;
  Record row = day_field.line(model.time.JDAY);
  for (const int number : aeration.aerators.numbers()) {
    // One number selects both an aerator's state and its settings.
    const AeratorState& state = aeration.states(number);
    row.skip(1).exponent(state.aerator_mass_rate, 12, 3);
    row.skip(1).exponent(state.aerator_cumulative_mass, 12, 3);
    row.skip(1).fixed(probe_oxygen(model, aeration.aerators(number)), 8, 3);
  }
  file_.write(row);
}

}  // namespace pelmaridon
