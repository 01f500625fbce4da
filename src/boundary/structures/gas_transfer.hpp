#pragma once

#include "model/structures.hpp"

namespace pelmaridon {

/// The oxygen [g/m3] below a spillway or a gate that passes `flow` [m3/s] of water with this
/// temperature [deg C] and `oxygen`, under `pressure_factor` times the air pressure at sea level.
double gas_transfer(const GasTransferCoefficients& gas, double flow, double pressure_factor,
                    double temperature, double oxygen);

}  // namespace pelmaridon
