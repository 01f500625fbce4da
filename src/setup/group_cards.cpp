/*
 * Reads the cards for light extinction, generic constituents, suspended solids, algae, epiphyton,
 * zooplankton and macrophytes into the model, and supplies the ranges for their numeric fields.
 * The readers hand callbacks to CardReader, which passes them a Row and the record or numbers that
 * the row belongs to; the chained calls on the Row follow the order of the fields. A field's name
 * ties its reader to its entry in the range table, so both must change together. One shared reader
 * takes the temperature curves of the four living families. The presence of epiphyton and
 * macrophytes is stored per waterbody, apart from the coefficients of their groups.
 */
#include <array>
#include <string>

#include "setup/coefficient_checks.hpp"
#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"
#include "setup/storage.hpp"

namespace pelmaridon {

namespace {

/// Plants in a cell, as dry mass in a volume of water.
constexpr natural::Bound plant_mass{
    .low = 0.0,
    .high = 100000.0,
    .unit = " g/m3",
    .reason = "no stand of water plants is so dense; is it in mg/m3?",
    .source =
        "the densest stands of water plants hold some 2000 g/m2 of dry mass, some 1000 g/m3 "
        "of the water they fill (Wetzel, Limnology, 2001)"};

}  // namespace

// The keys are the full field names that the readers below pass to Row. Some of those names are
// put together there from a family and a suffix: `algal_p_ratio` is read as "algal" + "_p_ratio",
// so a search for the full name leads here but not to its reader. Switches that are read as words
// have no entry, since they hold no number to bound.
FieldTable group_card_ranges() {
  using namespace bounds;
  // Static, so the array is built once and a result that refers to it stays valid after the
  // return. `initial_epiphyton` is the one entry marked checked_later: its reader passes along a
  // condition, that the group is active in the waterbody, which decides whether the value matters.
  static const auto table = std::to_array<FieldRange>({
      {"suspended_solids_transfer_order", option_number},
      {"algal_ammonium_preference_option", option_number},
      {"epiphyton_ammonium_preference_option", option_number},
      {"water_extinction", water_extinction},
      {"solids_extinction", specific_extinction},
      {"organic_extinction", specific_extinction},
      {"surface_solar_fraction", share},
      {"algal_extinction", specific_extinction},
      {"zooplankton_light_extinction", specific_extinction},
      {"macrophyte_light_extinction", specific_extinction},
      {"generic_temperature_coefficient", temperature_coefficient},
      {"generic_zero_order_decay", generic_source},
      {"generic_first_order_decay", generic_rate},
      {"generic_settling_velocity", solids_settling},
      {"solids_settling_velocity", solids_settling},
      {"solids_critical_shear",
       {.low = 0.0,
        .high = 1000.0,
        .unit = " dyn/cm2",
        .reason = "no bed that water can scour holds so fast; is it in another unit?",
        .source = "fine sediment is scoured at some 0.5 to 5 dyn/cm2, gravel of 5 cm at some 400 "
                  "(Shields' curve; van Rijn, 1993)"}},
      {"solids_coagulation_rate", decay_rate},
      {"algal_growth_coefficient", growth_rate},
      {"algal_respiration_coefficient", growth_rate},
      {"algal_excretion_coefficient", growth_rate},
      {"algal_mortality_coefficient", growth_rate},
      {"algal_p_half_saturation", phosphorus_half_saturation},
      {"algal_n_half_saturation", nutrient_half_saturation},
      {"algal_si_half_saturation", nutrient_half_saturation},
      {"algal_nh4_preference_half_saturation", nutrient_half_saturation},
      {"algal_light_saturation", light_saturation},
      {"algal_temperature_1", curve_temperature},
      {"algal_temperature_2", curve_temperature},
      {"algal_temperature_3", curve_temperature},
      {"algal_temperature_4", curve_temperature},
      {"algal_rate_fraction_1", share},
      {"algal_rate_fraction_2", share},
      {"algal_rate_fraction_3", share},
      {"algal_rate_fraction_4", share},
      {"algal_p_ratio", mass_ratio},
      {"algal_n_ratio", mass_ratio},
      {"algal_c_ratio", mass_ratio},
      {"algal_si_ratio", mass_ratio},
      {"algal_pom_fraction", share},
      {"epiphyton_growth_coefficient", growth_rate},
      {"epiphyton_respiration_coefficient", growth_rate},
      {"epiphyton_excretion_coefficient", growth_rate},
      {"epiphyton_mortality_coefficient", growth_rate},
      {"epiphyton_p_half_saturation", phosphorus_half_saturation},
      {"epiphyton_n_half_saturation", nutrient_half_saturation},
      {"epiphyton_si_half_saturation", nutrient_half_saturation},
      {"epiphyton_nh4_preference_half_saturation", nutrient_half_saturation},
      {"epiphyton_light_saturation", light_saturation},
      {"epiphyton_temperature_1", curve_temperature},
      {"epiphyton_temperature_2", curve_temperature},
      {"epiphyton_temperature_3", curve_temperature},
      {"epiphyton_temperature_4", curve_temperature},
      {"epiphyton_rate_fraction_1", share},
      {"epiphyton_rate_fraction_2", share},
      {"epiphyton_rate_fraction_3", share},
      {"epiphyton_rate_fraction_4", share},
      {"epiphyton_p_ratio", mass_ratio},
      {"epiphyton_n_ratio", mass_ratio},
      {"epiphyton_c_ratio", mass_ratio},
      {"epiphyton_si_ratio", mass_ratio},
      {"epiphyton_pom_fraction", share},
      {"algal_settling_velocity", algal_settling},
      {"algal_chlorophyll_ratio",
       {.low = 0.0,
        .high = 10.0,
        .unit = " mg/ug",
        .reason = "no alga holds so little chlorophyll; is it in g/g, which is 1000 times larger?",
        .source = "algae hold some 0.5 to 5 % of their dry mass as chlorophyll a, 0.02 to 0.2 mg "
                  "of biomass for a ug of chlorophyll (Reynolds, 2006)"}},
      {"epiphyton_rate_value5", organic_settling},
      {"initial_epiphyton",
       {.low = 0.0,
        .high = 10000.0,
        .unit = " g/m2",
        .reason = "no bed carries so much attached algae; is it in mg/m2?",
        .source = "the densest mats of attached algae hold some hundreds of g/m2 of dry mass "
                  "(Biggs, 2000)"},
       /*checked_later=*/true},
      {"epiphyton_biomass_half_saturation",
       {.low = 0.0,
        .high = 10000.0,
        .unit = " g/m2",
        .reason = "no bed carries so much attached algae; is it in mg/m2?",
        .source = "the densest mats of attached algae hold some hundreds of g/m2 of dry mass "
                  "(Biggs, New Zealand Periphyton Guideline, 2000)"}},
      {"zooplankton_rising_lower_temperature", curve_temperature},
      {"zooplankton_rising_upper_temperature", curve_temperature},
      {"zooplankton_falling_lower_temperature", curve_temperature},
      {"zooplankton_falling_upper_temperature", curve_temperature},
      {"zooplankton_rising_lower_fraction", share},
      {"zooplankton_rising_upper_fraction", share},
      {"zooplankton_falling_lower_fraction", share},
      {"zooplankton_falling_upper_fraction", share},
      {"zooplankton_phosphorus_fraction", share},
      {"zooplankton_nitrogen_fraction", share},
      {"zooplankton_carbon_fraction", share},
      {"zooplankton_respiration_coefficient", growth_rate},
      {"zooplankton_mortality_coefficient", growth_rate},
      {"macrophyte_rising_lower_temperature", curve_temperature},
      {"macrophyte_rising_upper_temperature", curve_temperature},
      {"macrophyte_falling_lower_temperature", curve_temperature},
      {"macrophyte_falling_upper_temperature", curve_temperature},
      {"macrophyte_rising_lower_fraction", share},
      {"macrophyte_rising_upper_fraction", share},
      {"macrophyte_falling_lower_fraction", share},
      {"macrophyte_falling_upper_fraction", share},
      {"macrophyte_phosphorus_fraction", share},
      {"macrophyte_nitrogen_fraction", share},
      {"macrophyte_carbon_fraction", share},
      {"macrophyte_respiration_coefficient", growth_rate},
      {"macrophyte_mortality_coefficient", growth_rate},
      {"zooplankton_max_ingestion_rate", growth_rate},
      {"zooplankton_assimilation_efficiency", share},
      {"zooplankton_pom_preference", factor},
      {"zooplankton_food_threshold", half_saturation},
      {"zooplankton_half_saturation", half_saturation},
      {"zooplankton_algae_preference", factor},
      {"zooplankton_zooplankton_preference", factor},
      {"macrophyte_max_growth_rate", growth_rate},
      {"macrophyte_light_saturation", light_saturation},
      {"macrophyte_phosphorus_half_saturation", half_saturation},
      {"macrophyte_nitrogen_half_saturation", half_saturation},
      {"macrophyte_carbon_half_saturation", half_saturation},
      {"macrophyte_mortality_particulate_fraction", share},
      {"macrophyte_mortality_labile_fraction", share},
      {"macrophyte_sediment_phosphorus_fraction", share},
      {"macrophyte_sediment_nitrogen_fraction", share},
      {"macrophyte_shoot_threshold", plant_mass},
      {"macrophyte_max_concentration", plant_mass},
      {"macrophyte_initial_concentration", plant_mass},
      {"macrophyte_drag_coefficient",
       {.low = 0.0,
        .high = 100.0,
        .reason = "no plant drags the flow so hard; is it in another column?",
        .source = "the drag coefficients of stems and leaves are some 0.5 to 3 (Nepf, Water "
                  "Resources Research, 1999)"}},
      {"macrophyte_tissue_density",
       {.low = 0.0,
        .high = 2000000.0,
        .unit = " g/m3",
        .reason = "no plant tissue is so dense; is it in another unit?",
        .source = "plant tissue holds some 50,000 to 200,000 g of dry mass in a m3, and wood "
                  "weighs less than 1,500,000 g/m3"}},
      {"macrophyte_frontal_divisor",
       {.low = 0.0,
        .high = 100000.0,
        .unit = " g/m2",
        .reason = "no leaf weighs so much for its area; is it in another unit?",
        .source = "leaves and stems of water plants weigh some 10 to 200 g of dry mass for a m2 of "
                  "their area"}},
      {"macrophyte_frontal_factor", factor},
  });
  return table;
}

namespace {

// Rows of preferences can be longer than a line, so they go on after eight values: ten food groups
// take one line of eight and a second of two.
constexpr Wrap preference_wrap{.per_line = 8};

// Runs before read_group_cards narrows the bearing of doubts to water quality, so doubts about
// these values are not filed under that bearing. Moving the call below that line would change how
// they are reported.
void read_light_extinction(CardReader& cards, Model& model) {
  cards.table("light extinction", model.waterbodies, [](Row row, Waterbody& w) {
    row.real("water_extinction", w.light.water_extinction)
        .real("solids_extinction", w.light.solids_extinction)
        .real("organic_extinction", w.light.organic_extinction)
        .share("surface_solar_fraction", w.light.surface_solar_fraction)
        .word("extinction_input_switch", w.light.extinction_input_on)
        .word("extinction_interpolation_switch", w.light.interpolate_extinction_on);
  });
  KineticGroups& groups = model.groups;
  // The waterbodies above have six fields to a row, but a group has a single extinction value, so
  // these three cards are read as lists with one field for each group.
  cards.list("algal extinction", groups.algae, [](Row row, AlgalGroupParameters& a) {
    row.real("algal_extinction", a.algal_extinction);
  });
  cards.list("zooplankton extinction", groups.zooplankton, [](Row row, ZooplanktonParameters& z) {
    row.real("zooplankton_light_extinction", z.zooplankton_light_extinction);
  });
  cards.list("macrophyte extinction", groups.macrophytes, [](Row row, MacrophyteParameters& m) {
    row.real("macrophyte_light_extinction", m.macrophyte_light_extinction);
  });
}

// `g` holds the coefficients, while `constituent` is the group's index in the layout of the whole
// model. The two numberings differ, and the index is needed here just for the check.
void read_generic_constituent(Row row, GenericConstituentParameters& g, int constituent) {
  row.real("generic_temperature_coefficient", g.generic_temperature_coefficient);
  // The check needs the coefficient already stored in `g`, so it comes after the field is read and
  // before the next one. It returns the Row, which lets the chain go on with the remaining three
  // fields.
  check_temperature_coefficient(row, g, constituent)
      .per_day("generic_zero_order_decay", g.generic_zero_order_decay)
      .rate("generic_first_order_decay", g.generic_first_order_decay)
      .per_day("generic_settling_velocity", g.generic_settling_velocity);
}

// Handed to cards.table by name as the callback, so its parameters must stay a Row and a reference
// to the group's record.
void read_suspended_solids(Row row, SolidsGroupParameters& s) {
  row.per_day("solids_settling_velocity", s.solids_settling_velocity)
      .word("solids_resuspension_switch", s.suspended_solids_resuspension_on)
      .real("solids_critical_shear", s.solids_critical_shear)
      .rate("solids_coagulation_rate", s.solids_coagulation_rate)
      .integer("suspended_solids_transfer_order", s.suspended_solids_transfer_order);
}

// What floating and attached algae have in common. The field names begin with the `family`.

Row read_life_rates(Row row, const std::string& family, ProducerParameters& p) {
  // The family completes the field names: "algal" gives "algal_growth_coefficient", "epiphyton"
  // gives "epiphyton_growth_coefficient", and both must be in the range table. The Row is returned
  // so that the caller can add the fifth field, which differs: a settling velocity for algae,
  // `epiphyton_rate_value5` for epiphyton.
  return row.rate(family + "_growth_coefficient", p.growth_coefficient)
      .rate(family + "_respiration_coefficient", p.respiration_coefficient)
      .rate(family + "_excretion_coefficient", p.excretion_coefficient)
      .rate(family + "_mortality_coefficient", p.mortality_coefficient);
}

// Algae go on from the returned Row with their light saturation, on the same card. Epiphyton stops
// here and reads its light saturation on the limitation card, which is why that field is not part
// of the shared code.
Row read_half_saturations(Row row, const std::string& family, ProducerParameters& p) {
  return row.amount(family + "_p_half_saturation", p.p_half_saturation)
      .amount(family + "_n_half_saturation", p.n_half_saturation)
      .amount(family + "_si_half_saturation", p.si_half_saturation);
}

// Carbon stands between nitrogen and silica here, though the half saturations have no carbon at
// all; the two sequences cannot be merged. After these four ratios the algal card holds the
// chlorophyll ratio, and the epiphyton card has an unused field in that place.
Row read_composition(Row row, const std::string& family, ProducerParameters& p) {
  return row.amount(family + "_p_ratio", p.p_ratio)
      .amount(family + "_n_ratio", p.n_ratio)
      .amount(family + "_c_ratio", p.c_ratio)
      .amount(family + "_si_ratio", p.si_ratio);
}

// Closes the composition card of the algae but the limitation card of the epiphyton. Both callers
// drop the returned Row because no field follows.
Row read_ammonium_preference(Row row, const std::string& family, ProducerParameters& p) {
  return row.integer(family + "_ammonium_preference_option", p.ammonium_preference_option)
      .amount(family + "_nh4_preference_half_saturation", p.nh4_preference_half_saturation);
}

/// The fields of a temperature curve, without the name of the family.
using CurveFields = std::array<const char*, 8>;
// The position of a suffix gives its meaning in read_curves: 0 and 1 are the temperatures of the
// rising limb, 2 and 3 those of the falling limb, 4 and 5 the fractions of the rising limb, 6 and
// 7 those of the falling limb. So "_rate_fraction_3" is the lower fraction of the falling limb. A
// suffix left out would leave a null pointer at the end of the array, which cannot be added to a
// std::string.
constexpr CurveFields numbered_fields{"_temperature_1",   "_temperature_2",   "_temperature_3",
                                      "_temperature_4",   "_rate_fraction_1", "_rate_fraction_2",
                                      "_rate_fraction_3", "_rate_fraction_4"};
// The same eight meanings in the same order as in `numbered_fields`, for zooplankton and
// macrophytes, whose fields are named after the limb. Reordering one array without the other would
// put values into the wrong limb.
constexpr CurveFields named_fields{"_rising_lower_temperature",  "_rising_upper_temperature",
                                   "_falling_lower_temperature", "_falling_upper_temperature",
                                   "_rising_lower_fraction",     "_rising_upper_fraction",
                                   "_falling_lower_fraction",    "_falling_upper_fraction"};

// Serves any list of groups whose records have a `temperature_curve` with a rising and a falling
// limb. `fields` supplies the suffixes, and `limbs` finds the curve of a group again in a model
// that is given later, so the checks do not depend on references into the present row.
void read_curves(CardReader& cards, const std::string& family, const CurveFields& fields,
                 auto& groups, LimbsOfGroup limbs) {
  const std::string card = family + " temperature curves";
  // Goes through the numbers of the groups and not their records, because the checks below have to
  // keep the number.
  cards.table(card, groups.numbers(), [&](Row row, int g) {
    // Bound by reference, so the fields are stored in the group itself; a copy would lose them at
    // the end of the row. The names go by position: the first member of the curve is taken as the
    // rising limb, the second as the falling one.
    auto& [rising, falling] = groups(g).temperature_curve;
    row.real(family + fields[0], rising.lower_temperature)
        .real(family + fields[1], rising.upper_temperature)
        .real(family + fields[2], falling.lower_temperature)
        .real(family + fields[3], falling.upper_temperature)
        .real(family + fields[4], rising.lower_fraction)
        .real(family + fields[5], rising.upper_fraction);
    // The row gives four temperatures before the first fraction, so the rising limb is complete
    // only after the sixth field. Its check stands here, ahead of the last two fractions, and
    // hands back the Row to read them. The lambda copies `limbs` and `g`, and so stays usable
    // after this callback has returned.
    check_limb(row, rising, [limbs, g](const Model& model) { return limbs(model, g).rising; })
        .real(family + fields[6], falling.lower_fraction)
        .real(family + fields[7], falling.upper_fraction);
    // Has to wait for the eighth field: the temperatures of the falling limb came third and
    // fourth, but its fractions come last.
    check_limb(row, falling, [limbs, g](const Model& model) { return limbs(model, g).falling; });
  });
}

// The shared readers supply most of a row and the algal fields are chained on behind them. The
// rates card has nine fields: four life rates, the settling velocity, three half saturations and
// the light saturation.
void read_algae(CardReader& cards, List<AlgalGroupParameters>& groups) {
  cards.table("algal rates", groups, [](Row row, AlgalGroupParameters& a) {
    read_life_rates(row, "algal", a).per_day("algal_settling_velocity", a.algal_settling_velocity);
    // Goes on where the line above stopped, although `row` was passed there by value. The readers
    // rely on copies of a Row sharing their place in the line; with a place of its own, this copy
    // would start again at the first field.
    read_half_saturations(row, "algal", a).amount("algal_light_saturation", a.light_saturation);
  });
  read_curves(cards, "algal", numbered_fields, groups, algal_limbs);
  cards.table("algal composition", groups, [](Row row, AlgalGroupParameters& a) {
    read_composition(row, "algal", a).amount("algal_chlorophyll_ratio", a.algal_chlorophyll_ratio);
    // The chlorophyll ratio must be stored before it can be checked, and the check returns the Row
    // for the particulate fraction. With the two fields of the ammonium preference the row comes
    // to eight fields.
    check_chlorophyll_ratio(row, a).share("algal_pom_fraction", a.pom_fraction);
    read_ammonium_preference(row, "algal", a);
  });
}

// These values belong to a pair of a group and a waterbody, so they are kept in the waterbody and
// read as matrices: two groups in three waterbodies make six values on each of the three cards.
void read_epiphyton_presence(CardReader& cards, Model& model) {
  const Range groups = model.groups.epiphyton.numbers();
  cards.matrix("epiphyton groups", groups, model.waterbodies, [](Row row, int g, Waterbody& w) {
    row.word("epiphyton_group_word", w.epiphyton(g).epiphyton_group_active);
  });
  cards.matrix("epiphyton output", groups, model.waterbodies, [](Row row, int g, Waterbody& w) {
    row.word("epiphyton_output_word", w.epiphyton(g).epiphyton_output_switch);
  });
  // Takes the numbers of the waterbodies where the two cards above take the records, because the
  // condition below must find the waterbody again by its number.
  cards.matrix(
      "initial epiphyton", groups, model.waterbodies.numbers(), [&model](Row row, int g, int JW) {
        // An initial value comes with a condition, here that the group is active in that
        // waterbody, as read from the first card.
        row.initial_value("initial_epiphyton", model.waterbodies(JW).epiphyton(g).initial_epiphyton,
                          [g, JW](const Model& m) {
                            // Looks in the model it is given, not in the captured one, and holds
                            // copies of both numbers, so it can be asked after this callback has
                            // ended.
                            return m.waterbodies(JW).epiphyton(g).epiphyton_group_active;
                          });
      });
}

// The same shared readers as for algae, but spread over the cards in another way: eight fields of
// rates, four of limitation, eight for the temperature curve and six of composition.
void read_epiphyton(CardReader& cards, List<EpiphytonGroupParameters>& groups) {
  cards.table("epiphyton rates", groups, [](Row row, EpiphytonGroupParameters& e) {
    read_life_rates(row, "epiphyton", e).per_day("epiphyton_rate_value5", e.epiphyton_rate_value5);
    read_half_saturations(row, "epiphyton", e);
  });
  cards.table("epiphyton limitation", groups, [](Row row, EpiphytonGroupParameters& e) {
    row.amount("epiphyton_light_saturation", e.light_saturation)
        .amount("epiphyton_biomass_half_saturation", e.epiphyton_biomass_half_saturation);
    read_ammonium_preference(row, "epiphyton", e);
  });
  read_curves(cards, "epiphyton", numbered_fields, groups, epiphyton_limbs);
  cards.table("epiphyton composition", groups, [](Row row, EpiphytonGroupParameters& e) {
    // The unused field fills the column where algae have their chlorophyll ratio. Without it the
    // particulate fraction would be read from the wrong column.
    read_composition(row, "epiphyton", e)
        .unused_real()
        .share("epiphyton_pom_fraction", e.pom_fraction);
  });
}

// Takes all the kinetic groups, not just the zooplankton, because the number of algal groups sets
// the width of the first preference matrix.
void read_zooplankton(CardReader& cards, KineticGroups& groups) {
  List<ZooplanktonParameters>& grazers = groups.zooplankton;
  cards.table("zooplankton rates", grazers, [](Row row, ZooplanktonParameters& z) {
    row.rate("zooplankton_max_ingestion_rate", z.zooplankton_max_ingestion_rate)
        .rate("zooplankton_respiration_coefficient", z.zooplankton_respiration_coefficient)
        .rate("zooplankton_mortality_coefficient", z.zooplankton_mortality_coefficient)
        .share("zooplankton_assimilation_efficiency", z.zooplankton_assimilation_efficiency)
        .real("zooplankton_pom_preference", z.zooplankton_pom_preference)
        .real("zooplankton_food_threshold", z.zooplankton_food_threshold)
        .amount("zooplankton_half_saturation", z.zooplankton_half_saturation);
  });

  // One field name, and so one range, covers the whole matrix; the grazer picks the record and the
  // food picks the place in its preferences. Those arrays must already have room for all algal
  // groups.
  const auto read_algal_food = [&](Row row, int grazer, int food) {
    row.real("zooplankton_algae_preference", grazers(grazer).zooplankton_algae_preference(food));
  };
  cards.matrix("zooplankton preference for algae", grazers.numbers(), groups.algae.numbers(),
               read_algal_food, preference_wrap);
  const auto read_prey = [&](Row row, int grazer, int prey) {
    row.real("zooplankton_zooplankton_preference",
             grazers(grazer).zooplankton_zooplankton_preference(prey));
  };
  // Grazers stand on both sides, so a group's preference for itself is among the values: three
  // groups make nine.
  cards.matrix("zooplankton preference for zooplankton", grazers.numbers(), grazers.numbers(),
               read_prey, preference_wrap);

  read_curves(cards, "zooplankton", named_fields, grazers, zooplankton_limbs);
  cards.table("zooplankton composition", grazers, [](Row row, ZooplanktonParameters& z) {
    row.share("zooplankton_phosphorus_fraction", z.zooplankton_phosphorus_fraction)
        .share("zooplankton_nitrogen_fraction", z.zooplankton_nitrogen_fraction)
        .share("zooplankton_carbon_fraction", z.zooplankton_carbon_fraction);
  });
}

// Settles which macrophyte groups are present before read_macrophytes takes their coefficients,
// and refuses a group for which the model would outgrow the memory.
void read_macrophyte_presence(CardReader& cards, Model& model) {
  const Range groups = model.groups.macrophytes.numbers();
  // Depends on the dimensions alone, so it is worked out once and not for each group and
  // waterbody. With the constituents off, the first operand is true and no memory is counted;
  // otherwise the bytes of the model and those of the macrophytes must fit together.
  const bool room_for_plants =
      !model.options.constituents_active ||
      fits_in_memory(model_bytes(model.dimensions) + macrophyte_bytes(model.dimensions));

  cards.matrix("macrophyte groups", groups, model.waterbodies, [&](Row row, int g, Waterbody& w) {
    bool& on = w.macrophytes(g).macrophyte_group_on;
    // A group that is off passes whatever the memory; one that is on fails when there is no room.
    // `on` refers to the stored switch, and the condition sees its new value because C++ evaluates
    // the call of short_word before the arguments of the call chained to it.
    row.short_word("macrophyte_group_word", on).require(!on || room_for_plants, too_large);
  });
  cards.matrix("macrophyte output", groups, model.waterbodies, [](Row row, int g, Waterbody& w) {
    row.short_word("macrophyte_output_word", w.macrophytes(g).macrophyte_output_on);
  });
  cards.matrix("initial macrophytes", groups, model.waterbodies, [](Row row, int g, Waterbody& w) {
    row.real("macrophyte_initial_concentration", w.macrophytes(g).macrophyte_initial_concentration);
  });
}

// Macrophytes share just the curve reader with the other families. Their rates card has nine
// fields, with light and carbon among the limits on growth, and mortality split by two shares at
// the end.
void read_macrophytes(CardReader& cards, List<MacrophyteParameters>& groups) {
  cards.table("macrophyte rates", groups, [](Row row, MacrophyteParameters& m) {
    row.rate("macrophyte_max_growth_rate", m.macrophyte_max_growth_rate)
        .rate("macrophyte_respiration_coefficient", m.macrophyte_respiration_coefficient)
        .rate("macrophyte_mortality_coefficient", m.macrophyte_mortality_coefficient)
        .amount("macrophyte_light_saturation", m.macrophyte_light_saturation)
        .amount("macrophyte_phosphorus_half_saturation", m.macrophyte_phosphorus_half_saturation)
        .amount("macrophyte_nitrogen_half_saturation", m.macrophyte_nitrogen_half_saturation)
        .amount("macrophyte_carbon_half_saturation", m.macrophyte_carbon_half_saturation)
        .share("macrophyte_mortality_particulate_fraction",
               m.macrophyte_mortality_particulate_fraction)
        .share("macrophyte_mortality_labile_fraction", m.macrophyte_mortality_labile_fraction);
  });
  cards.table("macrophyte root uptake", groups, [](Row row, MacrophyteParameters& m) {
    row.share("macrophyte_sediment_phosphorus_fraction", m.macrophyte_sediment_phosphorus_fraction)
        .share("macrophyte_sediment_nitrogen_fraction", m.macrophyte_sediment_nitrogen_fraction);
  });
  cards.table("macrophyte thresholds", groups, [](Row row, MacrophyteParameters& m) {
    row.real("macrophyte_shoot_threshold", m.macrophyte_shoot_threshold)
        .real("macrophyte_max_concentration", m.macrophyte_max_concentration);
  });
  // The checks below want the number of the group as well as its record, so the table runs over
  // numbers and looks up the record itself.
  cards.table("macrophyte drag", groups.numbers(), [&](Row row, int g) {
    MacrophyteParameters& m = groups(g);
    row.real("macrophyte_drag_coefficient", m.macrophyte_drag_coefficient)
        .real("macrophyte_tissue_density", m.macrophyte_tissue_density);
    // Each of the two checks on this card follows the field it is named for and precedes the next
    // one. Both return the Row, so the four fields are still read in one sequence: drag, density,
    // divisor, factor.
    check_tissue_density(row, m, g).real("macrophyte_frontal_divisor",
                                         m.macrophyte_frontal_divisor);
    check_frontal_divisor(row, m, g).real("macrophyte_frontal_factor", m.macrophyte_frontal_factor);
  });
  read_curves(cards, "macrophyte", named_fields, groups, macrophyte_limbs);
  cards.table("macrophyte composition", groups, [](Row row, MacrophyteParameters& m) {
    row.share("macrophyte_phosphorus_fraction", m.macrophyte_phosphorus_fraction)
        .share("macrophyte_nitrogen_fraction", m.macrophyte_nitrogen_fraction)
        .share("macrophyte_carbon_fraction", m.macrophyte_carbon_fraction);
  });
}

}  // namespace

// The order of the calls matters, since the bearing set after the light cards holds for what is
// read afterwards. Nothing here sets it back, so it still stands when this function returns.
void read_group_cards(CardReader& cards, Model& model) {
  KineticGroups& groups = model.groups;
  read_light_extinction(cards, model);
  // The kinetics of what the water carries, to the end of its processes: their values neither warm
  // nor cool the water, nor salt it.
  cards.doubts_bear_on(SetupNotes::Bearing::quality);
  // Passes two numbers for a group: `g` finds its coefficients, and generic_index turns it into
  // the number of a constituent for the temperature check.
  cards.table("generic constituents", groups.generic.numbers(), [&](Row row, int g) {
    read_generic_constituent(row, groups.generic(g), model.layout.generic_index(g));
  });
  cards.table("suspended solids", groups.solids, read_suspended_solids);
  read_algae(cards, groups.algae);
  read_epiphyton_presence(cards, model);
  read_epiphyton(cards, groups.epiphyton);
  read_zooplankton(cards, groups);
  read_macrophyte_presence(cards, model);
  read_macrophytes(cards, groups.macrophytes);
}

}  // namespace pelmaridon
