#include "kinetics/carbonate.hpp"

#include <cmath>
#include <numbers>

namespace pelmaridon {
namespace {

constexpr double carbon_per_mole = 12000.0;            // [g/m3 per mol/l]
constexpr double alkalinity_per_equivalent = 50000.0;  // as CaCO3 [g/m3 per eq/l]

constexpr double ph_step = 0.01;
constexpr double activity_per_step = 1.023292992280754;  // 10^0.01
constexpr double first_ph = 14.0;
constexpr int most_steps_up = 210;
constexpr int steps_searched = 1221;  // downward from the highest pH that a call can reach

double power_of_ten(double x) { return exponential(x * std::numbers::ln10); }

/// The chemistry of one cell. Its constants hold for concentrations, and for the activity of H+.
struct CarbonateSystem {
  double carbon;           // [mol/l]
  double alkalinity;       // [eq/l]
  double water;            // the dissociation constant of water
  double first;            // that of carbonic acid
  double second;           // that of bicarbonate
  double hydrogen_factor;  // concentration of H+ per activity

  /// In proportion to CO2, bicarbonate and carbonate together, at an activity h of H+.
  double species(double h) const { return h * h + first * h + first * second; }

  /// Positive when h is too low: the alkalinity at h less the given one, times positive factors
  /// that clear its fractions.
  double excess(double h) const {
    return carbon * first * (h + 2.0 * second) * h +
           (water - (alkalinity + h * hydrogen_factor) * h) * species(h);
  }
};

/// The same for all cells of a column.
struct CarbonateColumn {
  ConstColumn tic;
  ConstColumn alkalinity;
  Column water;
  Column first;
  Column second;
  Column hydrogen_factor;

  CarbonateSystem operator()(int K) const {
    return {tic(K) * (1.0 / carbon_per_mole),
            alkalinity(K) * (1.0 / alkalinity_per_equivalent),
            water(K),
            first(K),
            second(K),
            hydrogen_factor(K)};
  }
};

/// [mol/l]
ConstColumn ionic_strength(WaterColumn& column) {
  const EquationOfState& water = column.waterbody.equation_of_state;
  const ConstColumn S = column.concentration(ConstituentLayout::dissolved_solids_index);
  if (water.salinity_density()) return column.evaluate(0.00147 + 0.019885 * S + 3.8e-5 * S * S);
  return water.dissolved_solids_density() ? column.evaluate(2.5e-5 * S) : column.zeros();
}

CarbonateColumn equilibrium_constants(WaterColumn& column) {
  const ConstituentLayout& layout = column.model.layout;
  const CarbonateColumn cells{column.concentration(layout.tic_index),
                              column.concentration(layout.alkalinity_index),
                              column.scratch(),
                              column.scratch(),
                              column.scratch(),
                              column.scratch()};
  const ConstColumn strength = ionic_strength(column);
  const auto kelvin = column.of(column.model.heat.T1) + 273.15;
  // The library's logarithm takes one number at a time, which a loop in vectors would only unpack.
  const Column log_kelvin = column.scratch();
  for (const int K : column.layers()) log_kelvin(K) = std::log(kelvin(K)) * std::numbers::log10e;

  // The constants from their logarithms. The activity coefficients follow Debye and Hueckel.
  column.each_layer([=](int K) {
    const double s = strength(K);
    const double r = std::sqrt(s);
    const double neutral = 0.0755 * s;
    const double monovalent =
        0.004745694 - 0.5085 * r / (1.3124 * r + 1.0) + 0.04160762 * s - 0.009284843 * s * s;
    const double divalent =
        0.01205665 - 2.034 * r / (1.4765 * r + 1.0) + 0.09715745 * s - 0.02067746 * s * s;
    const double T = kelvin(K);
    const double per_T = 1.0 / T;
    cells.water(K) =
        power_of_ten(-283.971 - 0.05069842 * T + 13323.0 * per_T + 102.24447 * log_kelvin(K) -
                     1119669.0 * per_T * per_T - monovalent);
    cells.first(K) = power_of_ten(14.8435 - 3404.71 * per_T - 0.032786 * T + neutral - monovalent);
    cells.second(K) = power_of_ten(6.498 - 2902.39 * per_T - 0.02379 * T + monovalent - divalent);
    cells.hydrogen_factor(K) = power_of_ten(-monovalent);
  });
  return cells;
}

/// Bisects the steps under the highest pH within reach; the excess falls along them.
double search_ph(const CarbonateSystem& system, double last_ph) {
  const double anchor = last_ph > 0 ? last_ph : first_ph - most_steps_up * ph_step;
  const auto ph_at = [anchor](int step) { return anchor + (most_steps_up - step) * ph_step; };
  int above = 0;
  int under = steps_searched + 1;
  const auto probe = [&](int step) {
    if (step <= above || step >= under) return;
    (system.excess(power_of_ten(-ph_at(step))) > 0 ? above : under) = step;
  };
  // The answer is nearly always next to the last one.
  probe(most_steps_up + 2);
  probe(most_steps_up - 1);
  while (under - above > 1) probe((above + under) / 2);
  return ph_at(above);
}

}  // namespace

void ph_speciation(WaterColumn& column, PerCellAndGroup& derived_constituents) {
  const CarbonateColumn cells = equilibrium_constants(column);
  const Column ph = column.of(derived_constituents, derived::pH);

  // In most cells the true value still lies within the step under the last pH.
  const Column hydrogen = column.scratch();
  const Column moved = column.scratch();
  column.each_layer([=](int K) {
    hydrogen(K) = power_of_ten(-ph(K));
    const bool above = cells(K).excess(hydrogen(K)) > 0;
    const bool next_under = cells(K).excess(hydrogen(K) * activity_per_step) <= 0;
    moved(K) = above && next_under ? 0.0 : 1.0;
  });
  for (const int K : column.layers()) {
    if (moved(K) == 0 && ph(K) > 0) continue;
    ph(K) = search_ph(cells(K), ph(K));
    hydrogen(K) = power_of_ten(-ph(K));
  }

  const Column co2 = column.of(derived_constituents, derived::CO2);
  const Column bicarbonate = column.of(derived_constituents, derived::bicarbonate);
  const Column carbonate = column.of(derived_constituents, derived::carbonate);
  column.each_layer([=](int K) {
    const double h = hydrogen(K);
    const double scale = cells.tic(K) / cells(K).species(h);
    co2(K) = scale * h * h;
    bicarbonate(K) = scale * cells.first(K) * h;
    carbonate(K) = scale * cells.first(K) * cells.second(K);
  });
}

}  // namespace pelmaridon
