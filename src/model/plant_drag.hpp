#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Manning's n [s/m^(1/3)] of cell (K, I), raised by the form drag of the stems in it. Only for a
/// run with macrophytes.
double macrophyte_manning(const Model& model, double hydraulic_radius, double n, int KT, int K,
                          int I);

}  // namespace pelmaridon
