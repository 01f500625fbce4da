/*
 * Turns evaporation, precipitation and the distributed tributary into a flow for each surface cell
 * of one branch. Each is found per unit of area, multiplied by the cell's area, kept by segment
 * and booked in `cell_flow_source_sink`, where evaporation counts as negative. The bookings add to
 * what is there, so a second call in the same step would count the water twice.
 */
#include "boundary/surface_flows.hpp"

#include <algorithm>
#include <cmath>

#include "model/moist_air.hpp"
#include "support/last_result.hpp"

namespace pelmaridon {
namespace {

constexpr double evaporation_heat = 2450000000.0;  ///< [J/m3]

/// The slope of the vapour pressure curve between the dew point and the surface [mmHg/K].
double vapour_pressure_slope(double surface_temperature, double dew_point) {
  // At 20 and 10 degrees the mean is 15 and the slope 0.845, so the pressure difference is about
  // 8.45 mmHg.
  const double mean = (surface_temperature + dew_point) * 0.5;
  return 0.35 + 0.015 * mean + 0.0012 * mean * mean;
}

/// Heat lost by evaporation for each unit of vapour pressure difference, where air that the surface
/// has made lighter rises even in a calm [W/m2/mmHg].
double convective_wind_function(double wind, double surface_temperature, double virtual_air) {
  const double buoyancy =
      virtual_temperature(surface_temperature, saturation_vapour_pressure(surface_temperature)) -
      virtual_air;
  // The wind term keeps the base from going negative over a cool surface, where `pow` with a
  // fractional exponent would give NaN. In a calm the result is then 0.
  return 3.59 * std::pow(std::max(0.0084 * wind * wind * wind, buoyancy), 0.3333333) + 4.26 * wind;
}

double surface_area(const Model& model, int KT, int I) {
  return model.geometry.cell_width(KT, I) * model.grid.segment_length(I);
}

void evaporate(Model& model, const LoopCursors& at) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const double dew_point = waterbody.meteorology.TDEW;
  // Saturation at the dew point is the vapour pressure that the air really has.
  const double virtual_air =
      virtual_temperature(waterbody.meteorology.TAIR, saturation_vapour_pressure(dew_point));
  const SurfaceHeatParameters& heat = waterbody.heat;
  // Neighbours are mostly sheltered alike.
  LastResult forced_wind_function([&heat](double wind) {
    return heat.wind_function_slope * std::pow(wind, heat.wind_function_exponent) +
           heat.wind_function_intercept;
  });

  double total = 0;
  for (const int I : at.segments()) {
    // Stays 0 under ice and is still stored below, so that no flow from before the freeze remains.
    double flow = 0;
    if (!model.heat.segment_ice_cover(I)) {
      const double T = model.heat.T2(at.KT, I);
      const double wind = model.wind.segment_wind_speed(I);
      const double wind_function = heat.evaporation_convective_formula
                                       ? convective_wind_function(wind, T, virtual_air)
                                       : forced_wind_function(wind);
      // Negative when the surface is colder than the dew point.
      const double heat_flux =
          vapour_pressure_slope(T, dew_point) * (T - dew_point) * wind_function;
      // Dew adds no water.
      flow = std::max(heat_flux * surface_area(model, at.KT, I) / evaporation_heat, 0.0);
    }
    model.surface_flows.segment_evaporation(I) = flow;
    model.hydro.cell_flow_source_sink(at.KT, I) -= flow;
    total += flow;
  }
  model.branches(at.JB).flows.EV = total;
}

/// Lets `rate` [m/s] fall on every segment, and returns the flow onto the branch.
double spread_over_surface(Model& model, const LoopCursors& at, double rate,
                           PerSegment& segment_flow) {
  double total = 0;
  for (const int I : at.segments()) {
    segment_flow(I) = rate * surface_area(model, at.KT, I);
    model.hydro.cell_flow_source_sink(at.KT, I) += segment_flow(I);
    total += segment_flow(I);
  }
  return total;
}

void distribute_tributary(Model& model, const LoopCursors& at) {
  double area = 0;
  for (const int I : at.segments()) area += surface_area(model, at.KT, I);
  // Sharing by area brings in the whole inflow: 6 m3/s over cells of 1000, 2000 and 3000 m2 gives
  // 1, 2 and 3 m3/s. The total area must not be zero.
  spread_over_surface(model, at, model.branches(at.JB).inputs.QDTR / area,
                      model.surface_flows.segment_distributed_tributary);
}

}  // namespace

void add_surface_flows(Model& model, const LoopCursors& at) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  Branch& branch = model.branches(at.JB);
  if (waterbody.evaporation_on) evaporate(model, at);
  if (waterbody.precipitation_on) {
    // Ice is not looked at here, so precipitation on an ice-covered segment enters its surface
    // cell at once.
    branch.flows.branch_precipitation =
        spread_over_surface(model, at, branch.inputs.PR, model.surface_flows.segment_precipitation);
  }
  if (branch.inputs.distributed_tributary_on) distribute_tributary(model, at);
}

}  // namespace pelmaridon
