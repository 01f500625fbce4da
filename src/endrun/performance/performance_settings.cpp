/*
 * Reads the control file of the performance reports card by card, in the order of the file: the
 * class count and window, the three physical quantities, then the tables of constituents and
 * derived variables. The settings go back to the caller, while the class count also sizes the sums
 * in `model.envrprf`.
 */
#include "endrun/performance/performance_settings.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "setup/card_reader.hpp"
#include "setup/field_bounds.hpp"
#include "setup/storage.hpp"

namespace pelmaridon {
namespace {

/// The classes of a quantity are set by the modeller, in its own unit; only their place in time is
/// held to a range.
constexpr natural::Bound class_bound{
    .low = -natural::none,
    .high = natural::none,
    .reason = "",
    .source = "the classes are the modeller's own, in the unit of their quantity",
    .words = "any"};

// Entries are named as the readers below name their fields, some of which are put together from a
// stem: "envrprf_depth" and "_top" make "envrprf_depth_top". Renaming a stem means renaming its
// entries here.
const auto performance_ranges = std::to_array<FieldRange>({
    {"envrprf_class_count", bounds::least_one},
    {"envrprf_first_segment", bounds::segment_number},
    {"envrprf_last_segment", bounds::segment_number},
    {"envrprf_start_day", bounds::julian_day},
    {"envrprf_end_day", bounds::julian_day},
    {"envrprf_velocity_step", class_bound},
    {"envrprf_velocity_top", class_bound},
    {"envrprf_temperature_step", class_bound},
    {"envrprf_temperature_top", class_bound},
    {"envrprf_depth_step", class_bound},
    {"envrprf_depth_top", class_bound},
    {"envrprf_constituent_interval", class_bound},
    {"envrprf_constituent_top", class_bound},
    {"envrprf_derived_interval", class_bound},
    {"envrprf_derived_top", class_bound},
});

/// A weight and a bound for each class of every quantity that could be selected.
double class_bytes(const Model& model, int class_count) {
  // The 3 stands for velocity, temperature and depth. With 50 quantities in all and 100 classes,
  // 8-byte numbers give 2 * 8 * 50 * 100 = 80000 bytes. The product is formed in `double`, so a
  // huge class count cannot overflow an `int` before it is refused.
  const double quantities = model.layout.constituent_count + derived_constituent_count + 3;
  return 2.0 * sizeof(double) * quantities * class_count;
}

void read_window(Row row, const Model& model, PerformanceSettings& settings) {
  int& class_count = settings.envrprf_class_count;
  // Read first, since both checks below use the value it leaves in the settings.
  row.integer("envrprf_class_count", class_count);
  row.require(class_count >= 1, "must be at least 1")
      .require(fits_in_memory(class_bytes(model, class_count)), too_large)
      .short_word("envrprf_window_switch", settings.envrprf_window_switch)
      .real("envrprf_start_day", settings.envrprf_start_day)
      .real("envrprf_end_day", settings.envrprf_end_day)
      .integer("envrprf_first_segment", settings.envrprf_first_segment)
      .integer("envrprf_last_segment", settings.envrprf_last_segment);
}

ClassSettings read_physical_classes(Row row, const std::string& stem) {
  constexpr int implied_decimals = 3;
  ClassSettings classes;
  row.short_word(stem + "_switch", classes.on)
      .real(stem + "_step", classes.width, implied_decimals)
      .real(stem + "_top", classes.top, implied_decimals);
  return classes;
}

std::vector<ClassSettings> read_selection(CardReader& cards, std::string_view card,
                                          const std::string& stem, int count) {
  std::vector<ClassSettings> selected;
  // The table has a row for each possible number, switched on or not. Rows that are off are read
  // and dropped, and `number` keeps the place of the others: with 2 and 5 on, the list holds two
  // entries numbered 2 and 5.
  cards.table(card, one_to(count), [&](Row row, int number) {
    ClassSettings classes{.number = number};
    row.short_word(stem + "_switch", classes.on)
        .real(stem + "_interval", classes.width)
        .real(stem + "_top", classes.top);
    if (classes.on) selected.push_back(classes);
  });
  return selected;
}

}  // namespace

FieldTable performance_file_ranges() { return performance_ranges; }

PerformanceSettings read_performance_settings(Model& model, const Directory& directory) {
  TextReader file(directory, "hm_envirprf.npt");
  // Has to precede the next line, which moves the reader away.
  file.warn_to(&model.warnings.input);
  CardReader cards(std::move(file), {performance_ranges});
  PerformanceSettings settings;
  read_window(cards.single("classes and window"), model, settings);

  const Row physical = cards.single("velocity, temperature and depth");
  settings.velocity = read_physical_classes(physical, "envrprf_velocity");
  settings.temperature = read_physical_classes(physical, "envrprf_temperature");
  settings.depth = read_physical_classes(physical, "envrprf_depth");

  const int constituents = model.layout.constituent_count;
  settings.envrprf_constituent_list =
      read_selection(cards, "constituents", "envrprf_constituent", constituents);
  settings.envrprf_derived_list =
      read_selection(cards, "derived variables", "envrprf_derived", derived_constituent_count);

  // Replaces the whole state, sums included. `EnvironmentalPerformance` holds references, views
  // and pointers into it, so it must be built after this, and this must not run again while it is
  // in use.
  model.envrprf = {constituents, settings.envrprf_class_count};
  return settings;
}

}  // namespace pelmaridon
