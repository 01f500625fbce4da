/*
 * Computes reported variables of a column, such as organic and total nutrients, chlorophyll,
 * suspended solids, oxygen demand and oxygen saturation, from its concentrations. A short-lived
 * DerivedColumn holds the column and the output planes; its public methods each write a few planes
 * through `store`, which hands back what it wrote so that larger totals build on smaller ones.
 * Nutrient contents and algal rates come from LastingRates, so these must have been computed
 * before.
 */
#include "kinetics/derived_constituents.hpp"

#include "kinetics/nutrient.hpp"
#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

/// The planes in which the organic forms of an element are reported.
struct OrganicForms {
  int dissolved;
  int particulate;
  int total;
};

// Holds references to what its constructor is given, so it must not outlive them. The four organic
// matter concentrations are looked up once, as several methods use them.
class DerivedColumn {
 public:
  DerivedColumn(WaterColumn& column, const Processes& processes, const LastingRates& lasting,
                PerCellAndGroup& planes)
      : column_(column),
        processes_(processes),
        lasting_(lasting),
        planes_(planes),
        layout_(column.model.layout),
        matter_{column.concentration(layout_.ldom_index), column.concentration(layout_.rdom_index),
                column.concentration(layout_.lpom_index),
                column.concentration(layout_.rpom_index)} {}

  // Organic matter has one fixed carbon ratio, while each group brings its own. CBOD counts as
  // dissolved, and algae and zooplankton count as particulate.
  void carbon() {
    const double ratio = column_.waterbody.kinetics.organic_c_ratio;
    store_forms(
        {derived::dissolved_organic_carbon, derived::particulate_organic_carbon,
         derived::total_organic_carbon},
        ratio * (matter_.ldom + matter_.rdom) + held_by(processes_.cbod, &CbodGroup::cbod_c_ratio),
        ratio * (matter_.lpom + matter_.rpom) + held_by(processes_.algae, &AlgalGroup::c_ratio) +
            held_by(processes_.zooplankton, &ZooplanktonGroup::zooplankton_carbon_fraction));
  }

  // A chain of sums: organic nitrogen of 0.5 and ammonium of 0.2 give a Kjeldahl nitrogen of 0.7,
  // and nitrate of 1.3 brings the total to 2.0.
  void nitrogen() {
    const ConstColumn organic =
        organic_nutrient(nutrients::nitrogen,
                         {derived::dissolved_organic_nitrogen,
                          derived::particulate_organic_nitrogen, derived::total_organic_nitrogen});
    const ConstColumn kjeldahl = store(derived::total_kjeldahl_nitrogen,
                                       organic + column_.concentration(layout_.ammonium_index));
    store(derived::total_nitrogen, kjeldahl + column_.concentration(layout_.nitrate_index));
  }

  /// The phosphate constituent includes what is sorbed.
  void phosphorus() {
    const ConstColumn organic =
        organic_nutrient(nutrients::phosphorus, {derived::dissolved_organic_phosphorus,
                                                 derived::particulate_organic_phosphorus,
                                                 derived::total_organic_phosphorus});
    store(derived::TP, organic + column_.concentration(layout_.phosphate_index));
  }

  // Net production is growth less respiration; mortality and excretion are not taken off. The
  // factors after the sum turn a rate per volume and second into one per area and day.
  void algae() {
    const auto net_growth = [&](const AlgalGroup& group) {
      return (column_.of(lasting_.algae.growth_rate, group.number) -
              column_.of(lasting_.algae.respiration_rate, group.number)) *
             column_.concentration(group.constituent);
    };
    store(derived::algal_net_production,  // [g/m2/day]
          column_.sum(processes_.algae, net_growth) * column_.of(column_.model.surface.H2) *
              seconds_per_day);

    // The ratio may be 0 in a run that reports no chlorophyll.
    const auto chlorophyll = [&](const AlgalGroup& group) {
      const double ratio = group.algal_chlorophyll_ratio;
      // The ratio is algal mass per chlorophyll, hence the inverse: 3 of algae at a ratio of 0.1
      // give 30. A group with a ratio of 0 adds nothing instead of making the sum infinite.
      return column_.concentration(group.constituent) * (ratio != 0 ? 1.0 / ratio : 0.0);
    };
    store(derived::chlorophyll_a, column_.sum(processes_.algae, chlorophyll));
  }

  // Zooplankton counts towards the oxygen demand but not towards the suspended solids. `TISS` is
  // read from the planes and has to be there already.
  void totals() {
    const ConstColumn algae = store(derived::total_algae, total(processes_.algae));
    const auto particles = matter_.lpom + matter_.rpom;
    store(derived::total_suspended_solids, algae + column_.of(planes_, derived::TISS) + particles);
    const auto organic =
        matter_.ldom + matter_.rdom + particles + algae + total(processes_.zooplankton);
    // CBOD is already expressed as oxygen, so it is added without the ratio that converts organic
    // matter.
    store(derived::total_oxygen_demand,
          column_.waterbody.kinetics.organic_oxygen_ratio * organic + total(processes_.cbod));
  }

  // Without simulated oxygen the plane is left as it is. Otherwise 8 of oxygen at a saturation of
  // 10 gives 80 percent, and supersaturated water exceeds 100.
  void oxygen() {
    const Model& model = column_.model;
    if (!model.options.oxygen_active) return;
    const double pressure_factor = model.grid.altitude_pressure_factor(column_.I);
    const bool salt = column_.waterbody.equation_of_state.salinity_density();
    const auto saturation = layerwise(
        [=](double T, double S) { return oxygen_saturation(T, S, pressure_factor, salt); },
        column_.of(model.heat.T1),
        column_.concentration(ConstituentLayout::dissolved_solids_index));
    store(derived::do_percent_saturation,
          column_.concentration(layout_.dissolved_oxygen_index) / saturation * 100.0);
  }

 private:
  ConstColumn store(int variable, Profile auto values) {
    return column_.store(column_.of(planes_, variable), values);
  }

  /// Returns their total.
  ConstColumn store_forms(OrganicForms forms, Profile auto dissolved, Profile auto particulate) {
    // The total is the sum of the two stored columns, so the three reported planes agree. The
    // inner stores may run in either order, as they write to different planes.
    return store(forms.total,
                 store(forms.dissolved, dissolved) + store(forms.particulate, particulate));
  }

  ConstColumn total(const auto& groups) {
    return column_.sum(groups,
                       [&](const auto& group) { return column_.concentration(group.constituent); });
  }

  /// How much of an element some groups hold, given its share of their mass.
  ConstColumn held_by(const auto& groups, auto share) {
    // `share` is a pointer to a member, which lets group types with differently named ratios use
    // one function. A concentration of 2 with a share of 0.4 adds 0.8.
    return column_.sum(groups, [&](const auto& group) {
      return column_.concentration(group.constituent) * (group.*share);
    });
  }

  // Organic matter is multiplied by the contents that nutrient_content stored, whether simulated
  // or fixed. The nutrient in CBOD has a concentration of its own and is added without a ratio.
  ConstColumn organic_nutrient(const Nutrient& nutrient, OrganicForms forms) {
    const OrganicPools<PerCell>& content = nutrient.of(lasting_.content);
    const ConstColumn cbod = column_.sum(processes_.cbod, [&](const CbodGroup& group) {
      return column_.concentration(nutrient.cbod_pool(layout_, group.number));
    });
    return store_forms(
        forms,
        matter_.ldom * column_.of(content.ldom) + matter_.rdom * column_.of(content.rdom) + cbod,
        matter_.lpom * column_.of(content.lpom) + matter_.rpom * column_.of(content.rpom) +
            held_by(processes_.algae, nutrient.producer_ratio) +
            held_by(processes_.zooplankton, nutrient.zooplankton_fraction));
  }

  WaterColumn& column_;
  const Processes& processes_;
  const LastingRates& lasting_;
  PerCellAndGroup& planes_;
  // Must stay declared ahead of `matter_`, whose initializer uses it: members are initialized in
  // the order of their declaration.
  const ConstituentLayout& layout_;
  OrganicPools<ConstColumn> matter_;
};

}  // namespace

void clear_derived_totals(PerCellAndGroup& derived_constituents) {
  for (const int variable :
       {derived::algal_net_production, derived::chlorophyll_a, derived::total_algae,
        derived::total_suspended_solids, derived::total_oxygen_demand}) {
    // Clears the plane for every cell, so a call after derive_constituents would wipe the columns
    // already filled.
    derived_constituents.slice(variable).fill(0.0);
  }
}

// The methods do not read each other's planes, so their order is free.
void derive_constituents(WaterColumn& column, const Processes& processes,
                         const LastingRates& lasting, PerCellAndGroup& derived_constituents) {
  DerivedColumn derived(column, processes, lasting, derived_constituents);
  derived.carbon();
  derived.nitrogen();
  derived.phosphorus();
  derived.algae();
  derived.totals();
  derived.oxygen();
}

}  // namespace pelmaridon
