#pragma once

#include "model/model.hpp"
#include "model/moist_air.hpp"
#include "support/powers.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {

inline constexpr double zero_celsius = 273.15;  ///< [K]

/// The temperature towards which the weather drives the surface, and how fast.
struct Equilibrium {
  double ET = 0;    ///< [deg C]
  double CSHE = 0;  ///< [m/s]
};

/// The weather over a waterbody at one moment, with what follows from it for every segment alike.
class Atmosphere {
 public:
  explicit Atmosphere(const Waterbody& waterbody);

  /// Absorbed from the sky [W/m2].
  double longwave_radiation() const { return longwave_radiation_; }

  /// What a surface at T loses by radiation, evaporation and conduction, in a wind at 2 m [W/m2].
  double surface_heat_loss(double T, double wind_speed) const {
    return convective() ? convective_heat_loss(T, wind_speed)
                        : heat_loss(T, forced_wind_function(wind_speed));
  }

  // The two cases of `surface_heat_loss`, for loops that must hold no test of the formula.

  /// Whether the wind function depends on the surface temperature.
  bool convective() const { return parameters_.evaporation_convective_formula; }

  /// The wind function when it does not [W/m2/mmHg].
  double forced_wind_function(double wind_speed) const;

  /// The loss with a given wind function [W/m2].
  double heat_loss(double T, double wind_function) const {
    constexpr double emissive_power = 5.51e-8;  // [W/m2/K4]
    constexpr double bowen_coefficient = 0.47;  // [mmHg/K]
    const double back_radiation = emissive_power * square(square(T + zero_celsius));
    const double evaporation = wind_function * (saturation_vapour_pressure(T) - vapour_pressure_);
    const double conduction = wind_function * bowen_coefficient * (T - TAIR_);
    return back_radiation + conduction + evaporation;
  }

  /// For a segment with the given factors on the wind and the sunlight.
  Equilibrium equilibrium_temperature(double wind_sheltering, double SHADE) const;

 private:
  double convective_heat_loss(double T, double wind_speed) const;

  const SurfaceHeatParameters& parameters_;
  double TAIR_;
  double TDEW_;
  double SRON_;
  double vapour_pressure_;     ///< of the air; a dew point refers to water, even in frost [mmHg]
  double longwave_radiation_;  ///< [W/m2]
  double wind_at_2m_;          ///< before sheltering [mph]
};

/// Sets `ET` and `CSHE` of segment I.
void update_equilibrium(Model& model, int I, const Atmosphere& air);

/// The equilibrium method can convert the wind term to its units only for these exponents.
inline bool equilibrium_method_knows(double wind_function_exponent) {
  return wind_function_exponent == 1 || wind_function_exponent == 2;
}

}  // namespace pelmaridon
