#include "transport/heat/heat_exchange.hpp"

#include <cmath>

#include "model/loop_cursors.hpp"
#include "support/last_result.hpp"
#include "support/record.hpp"
#include "transport/heat/atmosphere.hpp"
#include "transport/heat/shading.hpp"
#include "transport/heat/sun.hpp"

namespace pelmaridon {
namespace {

bool uses_equilibrium_temperature(const Waterbody& waterbody) {
  const bool simple_ice = waterbody.ice.waterbody_ice_computation && !waterbody.ice.detailed_ice_on;
  return !waterbody.heat.heat_exchange_off &&
         (!waterbody.heat.term_by_term_heat_exchange || simple_ice);
}

void follow_sun(Model& model, int JW) {
  Waterbody& waterbody = model.waterbodies(JW);
  const SunPosition sun = sun_position(waterbody.heat, model.time.JDAY);
  if (!waterbody.heat.solar_radiation_read) {
    waterbody.meteorology.SRON = solar_radiation(sun, waterbody.meteorology.CLOUD);
  }
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      if (!model.heat.shade(I).dynamic_shading) continue;
      model.heat.SHADE(I) = sunlit_share(model, sun, at.KT, I);
    }
  }
}

/// The bed that a layer touches: what the next layer does not cover [m].
double bed_width(const Model& model, int K, int I) {
  const PerCell& width = model.geometry.cell_width;
  return K < model.grid.segment_bottom_layer(I) ? width(K, I) - width(K + 1, I) : width(K, I);
}

// The three functions that follow add to the cells of segment I, and return the sum [deg C m3/s].

/// Gives the surface cell all that passes the surface of open water, the whole short wave included.
double add_surface_exchange(Model& model, const LoopCursors& at, int I, const Atmosphere& air) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  HeatState& heat = model.heat;
  const double T = heat.T2(at.KT, I);

  double flux = 0;  // [deg C m/s]
  if (waterbody.heat.term_by_term_heat_exchange) {
    const double gain = waterbody.meteorology.SRON * heat.SHADE(I) + air.longwave_radiation();
    const double loss = air.surface_heat_loss(T, model.wind.segment_wind_speed(I));
    flux = (gain - loss) / water_heat_capacity;
  } else {
    update_equilibrium(model, I, air);
    flux = (heat.ET(I) - T) * heat.CSHE(I);
  }
  const double rate = flux * model.geometry.cell_width(at.KT, I) * model.grid.segment_length(I);
  heat.cell_heat_source_sink(at.KT, I) += rate;
  return rate;
}

/// Moves the short wave that passes the surface cell to where it is absorbed. Of what reaches the
/// bed, a share warms the water above it and the rest is lost.
double add_shortwave_penetration(Model& model, const LoopCursors& at, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const CellGeometry& geometry = model.geometry;
  HeatState& heat = model.heat;

  // For each metre of width [deg C m2/s].
  double light = (1 - waterbody.light.surface_solar_fraction) * waterbody.meteorology.SRON *
                 heat.SHADE(I) / water_heat_capacity * model.grid.segment_length(I);
  if (light == 0) return 0;

  const double returned = waterbody.heat.sediment_solar_fraction;
  light *= std::exp(-heat.EXT(at.KT, I) * geometry.layer_bottom_depth(at.KT, I));
  double sum = light * (returned * bed_width(model, at.KT, I) - geometry.cell_width(at.KT, I));
  heat.cell_heat_source_sink(at.KT, I) += sum;

  // Without algae or silt all layers of one height let the same share through.
  LastResult transmission([](double optical_depth) { return std::exp(-optical_depth); });
  for (const int K : model.grid.wet_layers(at.KT + 1, I)) {
    const double passing = light * transmission(heat.EXT(K, I) * model.surface.H1(K, I));
    const double rate =
        (light - passing) * geometry.cell_width(K, I) + returned * passing * bed_width(model, K, I);
    heat.cell_heat_source_sink(K, I) += rate;
    sum += rate;
    light = passing;
  }
  return sum;
}

double add_sediment_exchange(Model& model, const LoopCursors& at, int I) {
  const SurfaceHeatParameters& parameters = model.waterbodies(at.JW).heat;
  const double conductance =  // for each metre of width [m2/s]
      parameters.bottom_heat_exchange_coefficient / water_heat_capacity *
      model.grid.segment_length(I);
  const double sediment_temperature = parameters.sediment_temperature;
  HeatState& heat = model.heat;

  const PerCell& width = model.geometry.cell_width;
  const int bottom = model.grid.segment_bottom_layer(I);
  double sum = 0;
  const auto add = [&](int K, double bed) {
    const double rate = conductance * (sediment_temperature - heat.T2(K, I)) * bed;
    heat.cell_heat_source_sink(K, I) += rate;
    sum += rate;
  };
  // The lowest layer, whose bed is all its width, apart from those above, whose beds are what the
  // next layer does not cover, so that the loop holds no test of the layer.
  for (const int K : Range{at.KT, bottom - 1}) add(K, width(K, I) - width(K + 1, I));
  if (at.KT <= bottom) add(bottom, width(bottom, I));
  return sum;
}

}  // namespace

HeatExchange::HeatExchange(Model& model) : ice_(model.dimensions.segment_count) {
  for (const int JW : model.waterbodies.numbers()) {
    const Waterbody& waterbody = model.waterbodies(JW);
    const double exponent = waterbody.heat.wind_function_exponent;
    if (!uses_equilibrium_temperature(waterbody) || equilibrium_method_knows(exponent)) continue;
    Record line;
    line.text("The equilibrium temperature of waterbody ").integer(JW);
    line.text(" leaves out the wind: wind_function_exponent is ").fixed(exponent, 0, 3);
    model.warnings.write_in_full(line.text(", not 1 or 2").str());
  }
}

void HeatExchange::add_sources(Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  if (waterbody.heat.heat_exchange_off) return;
  follow_sun(model, JW);
  const Atmosphere air(waterbody);

  for (const LoopCursors at : each_branch(model, JW)) {
    double through_surface = 0;
    double from_sediment = 0;
    for (const int I : at.segments()) {
      if (!model.heat.segment_ice_cover(I)) {
        through_surface += add_surface_exchange(model, at, I, air);
        through_surface += add_shortwave_penetration(model, at, I);
      }
      from_sediment += add_sediment_exchange(model, at, I);
    }
    EnergyBalance& budget = model.branches(at.JB).energies;
    budget.branch_solar_energy += through_surface * model.time.DLT;
    budget.branch_sediment_energy += from_sediment * model.time.DLT;
  }
  if (waterbody.ice.waterbody_ice_computation) ice_.advance(model, JW, air);
}

}  // namespace pelmaridon
