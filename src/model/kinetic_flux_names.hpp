#pragma once

#include <string>

#include "model/constants.hpp"

namespace pelmaridon {

/// The planes of `kinetic_fluxes`. The control file selects among the first 73; the exchange of
/// carbon dioxide goes with them wherever pH is computed. The numbers between only hold their
/// places in the restart file.
namespace flux {
enum : int {
  tiss_settling_in = 1,
  tiss_settling_out,
  po4_algal_respiration,
  po4_algal_growth,
  po4_algal_net,
  po4_epiphyton_respiration,
  po4_epiphyton_growth,
  po4_epiphyton_net,
  po4_pom_decay,
  po4_dom_decay,
  po4_om_decay,
  po4_sediment_decay,
  po4_sod_release,
  po4_net_settling,
  nh4_nitrification,
  nh4_algal_respiration,
  nh4_algal_growth,
  nh4_algal_net,
  nh4_epiphyton_respiration,
  nh4_epiphyton_growth,
  nh4_epiphyton_net,
  nh4_pom_decay,
  nh4_dom_decay,
  nh4_om_decay,
  nh4_sediment_decay,
  nh4_sod_release,
  no3_denitrification,
  no3_algal_growth,
  no3_epiphyton_growth,
  no3_sediment_uptake,
  dsi_algal_growth,
  dsi_epiphyton_growth,
  dsi_pbsi_decay,
  dsi_sediment_decay,
  dsi_sod_release,
  dsi_net_settling,
  pbsi_algal_mortality,
  pbsi_net_settling,
  pbsi_decay,
  fe_net_settling,
  fe_sediment_release,
  ldom_decay,
  ldom_to_rdom_decay,
  rdom_decay,
  ldom_algal_mortality,
  ldom_epiphyton_mortality,
  lpom_decay,
  lpom_to_rpom_decay,
  rpom_decay,
  lpom_algal_production,
  lpom_epiphyton_production,
  lpom_net_settling,
  rpom_net_settling,
  cbod_decay,
  do_algal_production,
  do_algal_respiration,
  do_epiphyton_production,
  do_epiphyton_respiration,
  do_pom_decay,
  do_dom_decay,
  do_om_decay,
  do_nitrification,
  do_cbod_uptake,
  do_reaeration,
  do_sediment_uptake,
  do_sod_uptake,
  tic_algal_uptake,
  tic_epiphyton_uptake,
  sediment_decay,
  sediment_algal_settling,
  sediment_lpom_settling,
  sediment_net_settling,
  sod_decay,
  co2_gas_exchange = kinetic_flux_count,
};
}  // namespace flux

/// The heading of a flux in the outputs, padded with blanks to 45 characters.
std::string kinetic_flux_name(int number);

}  // namespace pelmaridon
