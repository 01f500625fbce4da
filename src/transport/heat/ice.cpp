#include "transport/heat/ice.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/natural_ranges.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

constexpr double ice_conductivity = 2.12;          ///< [W/m/K]
constexpr double ice_thickness_threshold = 0.005;  ///< of the detailed model [m]

/// `SRON` is what open water keeps of the sunlight: this share of it [-].
constexpr double water_absorptance = 0.94;

/// What one step does to a segment. The fluxes are for each square metre of the surface.
struct IceChange {
  double thickness = 0;        ///< the new one [m]
  double heat_flux = 0;        ///< into the water [deg C m/s]
  double through_surface = 0;  ///< into the ice and the water from above [deg C m/s]
};

/// [deg C]
double freezing_temperature(const Model& model, const LoopCursors& at, int I) {
  if (!model.waterbodies(at.JW).equation_of_state.salinity_density()) return 0;
  const double S = model.constituents.constituent_concentration(
      at.KT, I, ConstituentLayout::dissolved_solids_index);
  return natural::freezing_point(S);
}

/// What the ice does not reflect of the sunlight [W/m2].
double sunlight_into_ice(const Waterbody& waterbody, double SHADE) {
  return waterbody.meteorology.SRON / water_absorptance * SHADE * (1 - waterbody.ice.ice_albedo);
}

/// What the water gives to the underside of the ice [W/m2].
double heat_from_water(const Model& model, const LoopCursors& at, int I) {
  return model.waterbodies(at.JW).ice.water_ice_heat_coefficient *
         (model.heat.T2(at.KT, I) - freezing_temperature(model, at, I));
}

/// The ice and the air resist in series the heat's way from the freezing point to the equilibrium
/// temperature.
IceChange simple_ice(const Model& model, const LoopCursors& at, int I) {
  const HeatState& heat = model.heat;
  const double exchange = heat.CSHE(I) * 0.2367 / 5.65e-8;  // [W/m2/K]
  const double resistance = heat.ICETH(I) / ice_conductivity + 1 / exchange;
  const double to_air = (freezing_temperature(model, at, I) - heat.ET(I)) / resistance;
  const double from_water = heat_from_water(model, at, I);
  const double thickness = heat.ICETH(I) + (to_air - from_water) * model.time.DLT / ice_fusion_heat;
  if (thickness > 0) {
    return {thickness, -from_water / water_heat_capacity, -to_air / water_heat_capacity};
  }
  // The step would melt more than there is, and its fluxes do not act: the books take the last of
  // the cover as melted by heat from above.
  const double melted = heat.ICETH(I) * ice_fusion_heat;  // [J/m2]
  return {.through_surface = melted / (water_heat_capacity * model.time.DLT)};
}

/// Supercooled water freezes once that makes a cover, which brings it back to 0 deg C.
IceChange first_ice(const Model& model, const LoopCursors& at, int I) {
  const double deficit =  // [J/m2]
      -model.heat.T2(at.KT, I) * model.hydro.RHO(at.KT, I) * water_specific_heat *
      model.surface.H2(at.KT, I);
  const double formed = deficit / ice_fusion_heat;
  if (formed < ice_thickness_threshold) return {};
  return {model.heat.ICETH(I) + formed, deficit / (water_heat_capacity * model.time.DLT)};
}

}  // namespace

double supercooling_before_first_ice(double surface_layer_thickness) {
  return ice_thickness_threshold * ice_fusion_heat /
         (reference_water_density * water_specific_heat * surface_layer_thickness);
}

namespace {

/// The upper surface of a cover after its balance has been found.
struct IceSurface {
  double balance_temperature = 0;  ///< at which it loses what it gains [deg C]
  double absorbed = 0;             ///< sunlight and long wave taken up there [W/m2]
};

/// A cover takes the heat that reaches it, and changes its thickness by what that melts or what
/// the cold draws out of the water beneath.
///
/// A surface cannot be warmer than melting ice. Where its balance lies above 0 deg C it stays at
/// 0, and melts from above at the rate of what it gains there: what it absorbs and what the ice
/// conducts up to it, less what it loses at 0 deg C. The sunlight that passes the surface and is
/// absorbed inside the cover melts it too; the rest reaches the water.
IceChange detailed_ice(const Model& model, const LoopCursors& at, int I, const Atmosphere& air,
                       const IceSurface& surface) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const double thickness = model.heat.ICETH(I);
  const double freezing_point = freezing_temperature(model, at, I);

  // [W/m2]
  const double entering = sunlight_into_ice(waterbody, model.heat.SHADE(I)) *
                          (1 - waterbody.ice.ice_surface_absorption);
  const double transmitted = entering * std::exp(-waterbody.ice.ice_extinction * thickness);
  const double absorbed_inside = entering - transmitted;

  const double top = std::min(surface.balance_temperature, 0.0);  // of the surface [deg C]
  // What the ice conducts up to its surface, and what melts that surface [W/m2].
  const double conducted = ice_conductivity * (freezing_point - top) / thickness;
  double melting = 0;
  if (surface.balance_temperature > 0) {
    const double loss = air.surface_heat_loss(top, model.wind.segment_wind_speed(I));
    melting = std::max(0.0, surface.absorbed + conducted - loss);
  }
  const double from_water = model.heat.T2(at.KT, I) > 0 ? heat_from_water(model, at, I) : 0;

  const double drawn = conducted - melting - absorbed_inside - from_water;  // out of the ice
  const double grown = thickness + drawn * model.time.DLT / ice_fusion_heat;
  IceChange change{grown, (transmitted - from_water) / water_heat_capacity,
                   (melting - conducted + entering) / water_heat_capacity};
  if (grown < ice_thickness_threshold) {
    // The water melts what is left of a cover too thin to last, and takes the heat that the last
    // of it did not need.
    change.heat_flux -= grown * ice_fusion_heat / (water_heat_capacity * model.time.DLT);
    change.thickness = 0;
  }
  return change;
}

/// A cover that has widened with the level holds more ice, at its thickness, and one that has
/// narrowed holds less: the books take the difference of its latent heat as brought or taken.
void apply(Model& model, const LoopCursors& at, int I, const IceChange& change) {
  HeatState& heat = model.heat;
  EnergyBalance& budget = model.branches(at.JB).energies;
  const double width = model.geometry.cell_width(at.KT, I);
  const double length = model.grid.segment_length(I);
  if (heat.segment_ice_cover(I)) {
    budget.branch_ice_energy +=
        ice_heat_deficit(heat.ICETH(I), (width - heat.ice_cover_width(I)) * length);
  }
  heat.ice_cover_width(I) = width;

  heat.ICETH(I) = change.thickness;
  heat.segment_ice_cover(I) = change.thickness > 0;
  const double rate = change.heat_flux * width * length;
  heat.cell_heat_source_sink(at.KT, I) += rate;
  budget.branch_ice_energy += change.through_surface * width * length * model.time.DLT;
}

void advance_simple_ice(Model& model, int JW, const Atmosphere& air) {
  const bool term_by_term = model.waterbodies(JW).heat.term_by_term_heat_exchange;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      // Open water under the equilibrium method has the values of this step already.
      if (term_by_term || model.heat.segment_ice_cover(I)) update_equilibrium(model, I, air);
      apply(model, at, I, simple_ice(model, at, I));
    }
  }
}

int whole_vectors(int count) { return (count + vector_width - 1) / vector_width * vector_width; }

}  // namespace

IceCover::IceCover(int segment_count) {
  temperature_ = radiation_ = freezing_point_ = conductance_ = wind_speed_ = wind_function_ =
      Array<double, 1>(whole_vectors(segment_count));
}

/// Each pass moves a surface by a small share of its imbalance, so that about a hundred are needed.
/// A cover in balance keeps its temperature, and so its imbalance, in every later pass, and the
/// covers do not depend on each other: the covers of a vector take their passes together until all
/// of them are in balance, and the next vector starts anew.
template <class HeatLoss>
void IceCover::balance_surfaces(int covers, const HeatLoss& heat_loss) {
  constexpr int most_passes = 499;
  constexpr double tolerance = 1;             // [W/m2]
  constexpr double relaxation = 1.0 / 500.0;  // [K m2/W]
  const auto unbalanced = [](double imbalance) { return std::abs(imbalance) > tolerance; };

  for (int first = 1; first <= covers; first += vector_width) {
    // The lanes past the last cover work out numbers that nobody reads.
    const int last = std::min(covers, first + vector_width - 1);
    for (int pass = 0; pass < most_passes; ++pass) {
      std::array<double, vector_width> imbalances;
      one_vector(first, [&](int n) {
        const double T = temperature_(n);
        const double conducted = (freezing_point_(n) - T) * conductance_(n);
        const double imbalance = radiation_(n) + conducted - heat_loss(T, n);
        temperature_(n) = unbalanced(imbalance) ? T + imbalance * relaxation : T;
        imbalances[n - first] = imbalance;
      });
      if (std::none_of(imbalances.begin(), imbalances.begin() + (last - first + 1), unbalanced))
        break;
    }
  }
}

void IceCover::find_surface_temperatures(const Model& model, int JW, const Atmosphere& air) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const HeatState& heat = model.heat;
  int covers = 0;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      if (!heat.segment_ice_cover(I)) continue;
      const int n = ++covers;
      temperature_(n) = waterbody.meteorology.TAIR;
      radiation_(n) =
          sunlight_into_ice(waterbody, heat.SHADE(I)) * waterbody.ice.ice_surface_absorption +
          air.longwave_radiation();
      freezing_point_(n) = freezing_temperature(model, at, I);
      // Thinner ice conducts so well that each pass would overshoot by more than the last.
      conductance_(n) = ice_conductivity / std::max(heat.ICETH(I), ice_thickness_threshold);
      wind_speed_(n) = model.wind.segment_wind_speed(I);
      wind_function_(n) = air.forced_wind_function(wind_speed_(n));
    }
  }

  if (air.convective()) {
    balance_surfaces(covers,
                     [&](double T, int n) { return air.surface_heat_loss(T, wind_speed_(n)); });
  } else {
    balance_surfaces(covers, [&](double T, int n) { return air.heat_loss(T, wind_function_(n)); });
  }
}

void IceCover::advance(Model& model, int JW, const Atmosphere& air) {
  if (!model.waterbodies(JW).ice.detailed_ice_on) return advance_simple_ice(model, JW, air);

  find_surface_temperatures(model, JW, air);
  int cover = 0;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      IceChange change;
      if (model.heat.segment_ice_cover(I)) {
        ++cover;
        change = detailed_ice(model, at, I, air, {temperature_(cover), radiation_(cover)});
      } else {
        change = first_ice(model, at, I);
      }
      apply(model, at, I, change);
    }
  }
}

}  // namespace pelmaridon
