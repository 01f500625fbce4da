#pragma once

#include "kinetics/processes.hpp"

namespace pelmaridon {

/// Phosphorus and nitrogen take the same paths through living and dead matter. This says where the
/// coefficients and the constituents of one of them are found.
struct Nutrient {
  bool is_phosphorus;
  double ProducerParameters::*producer_ratio;
  double ZooplanktonParameters::*zooplankton_fraction;
  double MacrophyteParameters::*macrophyte_fraction;
  double MacrophyteParameters::*macrophyte_sediment_fraction;
  double CbodGroupParameters::*cbod_ratio;
  bool CbodGroupParameters::*cbod_pool_active;
  double WaterbodyKineticParameters::*organic_ratio;
  double WaterbodyKineticParameters::*sod_release_fraction;

  /// Its member of a record that has one for each nutrient.
  template <class Record>
  auto& of(Record& record) const {
    return is_phosphorus ? record.phosphorus : record.nitrogen;
  }

  /// The constituents that carry it in organic matter.
  OrganicPools<int> pools(const ConstituentLayout& layout) const {
    if (is_phosphorus) {
      return {layout.ldom_p_index, layout.rdom_p_index, layout.lpom_p_index, layout.rpom_p_index};
    }
    return {layout.ldom_n_index, layout.rdom_n_index, layout.lpom_n_index, layout.rpom_n_index};
  }

  /// The constituent that carries it in a CBOD group.
  int cbod_pool(const ConstituentLayout& layout, int group) const {
    return is_phosphorus ? layout.cbod_phosphorus_index(group) : layout.cbod_nitrogen_index(group);
  }
};

namespace nutrients {

inline constexpr Nutrient phosphorus{
    true,
    &ProducerParameters::p_ratio,
    &ZooplanktonParameters::zooplankton_phosphorus_fraction,
    &MacrophyteParameters::macrophyte_phosphorus_fraction,
    &MacrophyteParameters::macrophyte_sediment_phosphorus_fraction,
    &CbodGroupParameters::cbod_p_ratio,
    &CbodGroupParameters::cbod_p_active,
    &WaterbodyKineticParameters::organic_p_ratio,
    &WaterbodyKineticParameters::po4_sod_release_fraction,
};

inline constexpr Nutrient nitrogen{
    false,
    &ProducerParameters::n_ratio,
    &ZooplanktonParameters::zooplankton_nitrogen_fraction,
    &MacrophyteParameters::macrophyte_nitrogen_fraction,
    &MacrophyteParameters::macrophyte_sediment_nitrogen_fraction,
    &CbodGroupParameters::cbod_n_ratio,
    &CbodGroupParameters::cbod_n_active,
    &WaterbodyKineticParameters::organic_n_ratio,
    &WaterbodyKineticParameters::nh4_sod_release_fraction,
};

}  // namespace nutrients
}  // namespace pelmaridon
