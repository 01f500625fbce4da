/*
 * Prints how well the books of water, heat and mass close. For each balance a spatial sum (what is
 * there) meets a temporal one (what the flows over time say should be there); a compare function
 * turns the pair into a Comparison, and add_lines prints it with the labels of a BalanceLines. The
 * sums are only read here, so they must be up to date before the report is added.
 */
#include "output/snapshot/balance_report.hpp"

#include <string_view>

#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

// Turns a sum of temperature times volume into heat: 10 degrees in 1 m3 give 41840 kJ.
constexpr double kilojoules_per_degree_cubic_metre = 4184.0;

/// The four lines that compare what there is with what the books say.
struct BalanceLines {
  // The defaults here and for the format hold for any set of labels below that does not name its
  // own.
  int indent = 5;
  std::string_view spatial;
  std::string_view temporal;
  std::string_view error;
  std::string_view percent_error;
  FieldFormat format = exponent_format(15, 8);
};

constexpr BalanceLines waterbody_volume{
    .spatial = "Spatial change  [VOLSR]  = ",
    .temporal = "Temporal change [VOLTR]  = ",
    .error = "Volume error             = ",
    .percent_error = "Percent error            = ",
};
// The error labels are taken from the waterbody set, so a change of wording there shows in the
// branch lines too.
constexpr BalanceLines branch_volume{
    .spatial = "Spatial change  [VOLSBR] = ",
    .temporal = "Temporal change [VOLTBR] = ",
    .error = waterbody_volume.error,
    .percent_error = waterbody_volume.percent_error,
};
constexpr BalanceLines waterbody_energy{
    .spatial = "Spatially integrated energy   [ESR] = ",
    .temporal = "Temporally integrated energy  [ETR] = ",
    .error = "Energy error                        = ",
    .percent_error = "Percent error                       = ",
};
constexpr BalanceLines branch_energy{
    .spatial = "Spatially integrated energy  [ESBR] = ",
    .temporal = "Temporally integrated energy [ETBR] = ",
    .error = waterbody_energy.error,
    .percent_error = waterbody_energy.percent_error,
};
// Indented two further than the default, because these lines stand under the name of a
// constituent, which itself begins at 5.
constexpr BalanceLines constituent_mass{
    .indent = 7,
    .spatial = "Spatially integrated mass  [CMBRS] = ",
    .temporal = "Temporally integrated mass [CMBRT] = ",
    .error = "Mass error                         = ",
    .percent_error = "Percent error                      = ",
};
// Keeps the width and digits of the default format but spells it out in order to set scaled.
constexpr BalanceLines macrophyte_mass{
    .indent = 7,
    .spatial = "Spatially integrated mass [MACMBRS] = ",
    .temporal = "Temporally integrated mass [MACMBRT] = ",
    .error = constituent_mass.error,
    .percent_error = constituent_mass.percent_error,
    .format = {.form = FieldFormat::Form::exponent, .width = 15, .digits = 8, .scaled = true},
};

// Holds finished values: sign, unit and percentage are settled by the compare functions, and
// add_lines prints them as they are.
struct Comparison {
  double spatial = 0;
  double temporal = 0;
  double error = 0;
  double percent_error = 0;
};

/// `part` in percent of `whole`, and 0 of nothing.
double percent(double part, double whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

// A positive error means that the books hold more than the grid: 200 m3 spatial and 201 m3
// temporal give 1 m3 and 0.5 percent.
Comparison compare_volumes(double spatial, double temporal) {
  return {spatial, temporal, temporal - spatial, percent(temporal - spatial, spatial)};
}

/// The error of heat has the opposite sign to those of water and mass.
Comparison compare_energies(double spatial, double temporal) {
  constexpr double kJ = kilojoules_per_degree_cubic_metre;
  // The percentage uses the unscaled sums, as the factor would cancel. Sums of 200 and 199 give an
  // error of 4184 kJ and 0.5 percent.
  return {spatial * kJ, temporal * kJ, (spatial - temporal) * kJ,
          percent(spatial - temporal, spatial)};
}

Comparison compare_masses(double spatial, double temporal) {
  constexpr double trace = 1e-20;  ///< [g]
  const double error = temporal - spatial;
  // The trace matters only for masses near its own size: a spatial sum and an error of 1e-20 each
  // give 50 percent, while 5 g plus the trace is still 5 in a double. A spatial sum of exactly 0
  // gives 0 percent, however large the error.
  return {spatial, temporal, error, spatial == 0 ? 0.0 : percent(error, spatial + trace)};
}

void add_lines(Page& page, const BalanceLines& lines, const Comparison& values,
               std::string_view unit) {
  const auto add = [&](std::string_view label, double value, std::string_view its_unit) {
    page.line(lines.indent, label).number(value, lines.format).skip(1).text(its_unit);
  };
  add(lines.spatial, values.spatial, unit);
  add(lines.temporal, values.temporal, unit);
  add(lines.error, values.error, unit);
  // The unit of the caller belongs to the three sums only; the last line is always in percent.
  add(lines.percent_error, values.percent_error, "%");
}

void add_water_balance(Page& page, const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const WaterbodyBalance& sums = waterbody.balance;
  page.gap().line(0, "Water Balance");
  page.line(3, "Waterbody ").integer(JW);
  add_lines(page, waterbody_volume, compare_volumes(sums.VOLSR, sums.VOLTR), "m^3");
  // The branches follow their waterbody with sums of their own; nothing is added up here, so the
  // two levels can be checked against each other on the page.
  for (const int JB : waterbody.branches()) {
    const VolumeBalance& volumes = model.branches(JB).volumes;
    page.line(3, "Branch ").integer(JB);
    add_lines(page, branch_volume, compare_volumes(volumes.VOLSBR, volumes.VOLTBR), "m^3");
  }
}

void add_energy_balance(Page& page, const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const WaterbodyBalance& sums = waterbody.balance;
  page.gap().line(1, "Energy Balance");
  page.line(3, "Waterbody ").integer(JW);
  add_lines(page, waterbody_energy, compare_energies(sums.ESR, sums.ETR), "kJ");
  for (const int JB : waterbody.branches()) {
    const EnergyBalance& energies = model.branches(JB).energies;
    page.line(3, "Branch ").integer(JB);
    add_lines(page, branch_energy, compare_energies(energies.ESBR, energies.ETBR), "kJ");
  }
}

// Has no lines for the waterbody as a whole, unlike water and energy, and so takes the waterbody
// itself and not its number.
void add_mass_balance(Page& page, const Model& model, const Waterbody& waterbody) {
  page.gap().line(1, "Mass Balance");
  for (const int JB : waterbody.branches()) {
    const MassBalance& masses = model.branches(JB).masses;
    page.line(3, "Branch ").integer(JB);
    // The list holds constituent numbers, which index the labels and both mass sums alike.
    for (const int JC : model.constituents.active_constituent_list) {
      const ConstituentLabels& labels = model.labels.constituents(JC);
      page.line(5, labels.short_name);
      add_lines(page, constituent_mass, compare_masses(masses.CMBRS(JC), masses.CMBRT(JC)),
                labels.mass_tag);
    }
    for (const int group : waterbody.macrophytes.numbers()) {
      // Groups are switched on per waterbody, so the same group may appear in the report of one
      // and not of another.
      if (!waterbody.macrophytes(group).macrophyte_group_on) continue;
      // The label shortens "species"; readers of the page match it as it stands.
      page.line(5, "Macrophyte spec ").integer(group, 2);
      add_lines(page, macrophyte_mass, compare_masses(masses.MACMBRS(group), masses.MACMBRT(group)),
                "g ");
    }
  }
}

}  // namespace

// The three switches are independent. With all of them off the page gets nothing, not even a
// heading.
void add_balance_report(Page& page, const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  if (waterbody.balance.volume_balance_on) add_water_balance(page, model, JW);
  if (waterbody.balance.energy_balance_on) add_energy_balance(page, model, JW);
  if (waterbody.balance.mass_balance_on) add_mass_balance(page, model, waterbody);
}

}  // namespace pelmaridon
