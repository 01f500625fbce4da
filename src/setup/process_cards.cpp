/*
 * Reads the control file's cards on decay, nutrients, oxygen ratios, bed sediment and reaeration
 * into the model, and lists the ranges for their numeric fields. read_process_cards calls one
 * reader for each group of cards. All of them draw on the same CardReader, which moves forward
 * through the file, so the order of the calls has to be the order of the cards. The lists in the
 * model decide how many lines a card has, so they need their sizes before this code runs.
 * Conditions that depend on the whole model are handed over as functions that take the model.
 */
#include <array>
#include <string>

#include "setup/coefficient_checks.hpp"
#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"

namespace pelmaridon {

// Each numeric field read below has its entry here under the same name, so a field has to be
// renamed in both places. The names of the curve fields do not appear whole in the readers,
// because read_limb puts them together. Limits are in the units of the card, not in those of the
// finished model: no3_sediment_uptake_rate may reach 10 m/day, which is about 0.000116 m/s.
FieldTable process_card_ranges() {
  using namespace bounds;
  // Being static, the table is built on the first call and lives until the program ends, so
  // nothing that refers to its entries is left dangling when the function returns.
  static const auto table = std::to_array<FieldRange>({
      {"reaeration_equation", option_number},
      {"ldom_decay_rate", decay_rate},
      {"rdom_decay_rate", refractory_rate},
      {"ldom_to_rdom_rate", refractory_rate},
      {"lpom_decay_rate", decay_rate},
      {"rpom_decay_rate", refractory_rate},
      {"lpom_to_rpom_rate", refractory_rate},
      {"cbod_decay_rate", decay_rate},
      {"nitrification_rate", decay_rate},
      {"denitrification_rate", decay_rate},
      {"pbsi_dissolution_rate", decay_rate},
      {"initial_sediment_decay_rate", bed_rate},
      {"sediment_burial_rate", bed_rate},
      {"sediment_downslope_rate", bed_rate},
      {"pom_settling_velocity", organic_settling},
      {"cbod_settling_velocity", organic_settling},
      {"pbsi_settling_velocity", organic_settling},
      {"fe_settling_velocity", solids_settling},
      {"organic_p_ratio", mass_ratio},
      {"organic_n_ratio", mass_ratio},
      {"organic_c_ratio", mass_ratio},
      {"organic_si_ratio", mass_ratio},
      {"cbod_p_ratio", mass_ratio},
      {"cbod_n_ratio", mass_ratio},
      {"cbod_c_ratio", mass_ratio},
      {"organic_decay_temperature_1", curve_temperature},
      {"organic_decay_temperature_2", curve_temperature},
      {"organic_decay_rate_fraction_1", share},
      {"organic_decay_rate_fraction_2", share},
      {"nitrification_temperature_1", curve_temperature},
      {"nitrification_temperature_2", curve_temperature},
      {"nitrification_rate_fraction_1", share},
      {"nitrification_rate_fraction_2", share},
      {"denitrification_temperature_1", curve_temperature},
      {"denitrification_temperature_2", curve_temperature},
      {"denitrification_rate_fraction_1", share},
      {"denitrification_rate_fraction_2", share},
      {"sediment_decay_temperature_1", curve_temperature},
      {"sediment_decay_temperature_2", curve_temperature},
      {"sediment_decay_rate_fraction_1", share},
      {"sediment_decay_rate_fraction_2", share},
      {"cbod_temperature_coefficient", temperature_coefficient},
      {"cbod_oxygen_factor", oxygen_ratio},
      {"po4_sod_release_fraction", release_fraction},
      {"nh4_sod_release_fraction", release_fraction},
      {"dsi_sod_release_fraction", release_fraction},
      {"fe_sod_release_fraction", release_fraction},
      {"tic_sod_release_fraction", release_fraction},
      {"po4_partition_coefficient",
       {.low = 0.0,
        .high = 1000.0,
        .unit = " m3/g",
        .reason = "no solid holds phosphate so fast; is it in l/kg?",
        .source =
            "partition coefficients of phosphate on suspended solids are some 0.001 to 1 m3/g"}},
      {"no3_sediment_uptake_rate",
       {.low = 0.0,
        .high = 10.0,
        .unit = " m/day",
        .reason = "no bed takes up nitrate so fast; is it per hour, or in another unit?",
        .source = "the beds of lakes and rivers take up nitrate at some 0.001 to 0.5 m a day, as "
                  "their denitrification draws it down"}},
      {"no3_sediment_fraction", share},
      {"dsi_settling_velocity", share},
      {"nitrification_oxygen_ratio", oxygen_ratio},
      {"organic_oxygen_ratio", oxygen_ratio},
      {"algal_respiration_oxygen_ratio", oxygen_ratio},
      {"algal_growth_oxygen_ratio", oxygen_ratio},
      {"epiphyton_respiration_oxygen_ratio", oxygen_ratio},
      {"epiphyton_growth_oxygen_ratio", oxygen_ratio},
      {"zooplankton_oxygen_ratio", oxygen_ratio},
      {"macrophyte_respiration_oxygen_ratio", oxygen_ratio},
      {"macrophyte_production_oxygen_ratio", oxygen_ratio},
      {"oxygen_half_saturation",
       {.low = 0.0,
        .high = 30.0,
        .unit = " g/m3",
        .reason = "water holds less oxygen; is it in percent of saturation?",
        .source = "water holds about twice its saturation, 14.6 g/m3 at 0 °C, at most"}},
      {"initial_sediment",
       {.low = 0.0,
        .high = 100000.0,
        .unit = " g/m2",
        .reason = "no bed holds so much organic matter in its active layer; is it in mg/m2?",
        .source = "the top 10 cm of the richest muds hold some 10,000 g/m2 of organic matter"},
       /*checked_later=*/true},
      {"segment_rate_multiplier", factor},
      {"initial_sediment_factor", factor},
      {"SOD", sediment_oxygen_demand},
      {"reaeration_user_coefficient", coefficient},
      {"reaeration_velocity_exponent", exponent},
      {"reaeration_depth_exponent", exponent},
      {"reaeration_slope_exponent", exponent},
  });
  return table;
}

namespace {

/// In the reals of the reaeration card alone, digits without a point are hundredths.
constexpr int reaeration_decimals = 2;

// Reads the line of one temperature curve. The names of the fields are `process` with a suffix, so
// "nitrification" gives "nitrification_temperature_1", and `process` has to match the entries of
// process_card_ranges. `uses` tells whether the model needs the curve for this waterbody.
void read_limb(Row row, const std::string& process, TemperatureLimb& limb,
               const Waterbody& waterbody, bool (*uses)(const Model&, const Waterbody&)) {
  // Both temperatures come before both fractions on the card, so the chain does not read the limb
  // as pairs of temperature and fraction.
  row.real(process + "_temperature_1", limb.lower_temperature)
      .real(process + "_temperature_2", limb.upper_temperature)
      .real(process + "_rate_fraction_1", limb.lower_fraction)
      .real(process + "_rate_fraction_2", limb.upper_fraction);
  // Runs after the four values are in `limb`, since it judges them together. The condition takes
  // the model as an argument because the switches that decide on the use of a curve need not be
  // known yet. It holds the waterbody by reference, so the waterbody must outlive whatever keeps
  // the condition.
  check_limb(row, limb, [uses, &waterbody](const Model& model) { return uses(model, waterbody); });
}

/// A card with a line of kinetic coefficients for each waterbody.
void kinetic_table(CardReader& cards, std::string_view card, Model& model, auto read) {
  // Hands `read` only the kinetics of the waterbody. A card whose checks need the whole waterbody,
  // as the curves do, has to call cards.table itself.
  cards.table(card, model.waterbodies, [&](Row row, Waterbody& w) { read(row, w.kinetics); });
}

using Coefficients = WaterbodyKineticParameters;

// The decay rates of dissolved and particulate matter stand on separate cards, but the composition
// and the decay curve that follow are read once for each waterbody and serve for organic matter as
// a whole.
void read_organic_matter(CardReader& cards, Model& model) {
  kinetic_table(cards, "dissolved organic matter", model, [](Row row, Coefficients& k) {
    row.rate("ldom_decay_rate", k.ldom_decay_rate)
        .rate("rdom_decay_rate", k.rdom_decay_rate)
        .rate("ldom_to_rdom_rate", k.ldom_to_rdom_rate);
  });
  kinetic_table(cards, "particulate organic matter", model, [](Row row, Coefficients& k) {
    row.rate("lpom_decay_rate", k.lpom_decay_rate)
        .rate("rpom_decay_rate", k.rpom_decay_rate)
        .rate("lpom_to_rpom_rate", k.lpom_to_rpom_rate)
        .per_day("pom_settling_velocity", k.pom_settling_velocity);
  });
  kinetic_table(cards, "organic composition", model, [](Row row, Coefficients& k) {
    row.amount("organic_p_ratio", k.organic_p_ratio)
        .amount("organic_n_ratio", k.organic_n_ratio)
        .amount("organic_c_ratio", k.organic_c_ratio)
        .amount("organic_si_ratio", k.organic_si_ratio);
  });
  // Goes past kinetic_table because uses_organic_decay is asked about the waterbody, not about its
  // kinetics alone.
  cards.table("organic decay curve", model.waterbodies, [](Row row, Waterbody& w) {
    read_limb(row, "organic_decay", w.kinetics.organic_decay_limb, w, uses_organic_decay);
  });
}

// Takes the list of groups instead of the model, as these cards have a line for each CBOD group
// and none for a waterbody. Each card runs through all the groups before the next begins: with two
// groups, the rates of 1 and 2 come first, then the compositions of 1 and 2.
void read_cbod(CardReader& cards, List<CbodGroupParameters>& groups) {
  cards.table("CBOD rates", groups, [](Row row, CbodGroupParameters& c) {
    row.rate("cbod_decay_rate", c.cbod_decay_rate)
        .real("cbod_temperature_coefficient", c.cbod_temperature_coefficient);
    // The check has to follow the reading of the coefficient, or it would judge the value from
    // before. It gives back a row, on which the chain goes on to the last two fields of the same
    // line.
    check_temperature_coefficient(row, c)
        .amount("cbod_oxygen_factor", c.cbod_oxygen_factor)
        .per_day("cbod_settling_velocity", c.cbod_settling_velocity);
  });
  cards.table("CBOD composition", groups, [](Row row, CbodGroupParameters& c) {
    row.amount("cbod_p_ratio", c.cbod_p_ratio)
        .amount("cbod_n_ratio", c.cbod_n_ratio)
        .amount("cbod_c_ratio", c.cbod_c_ratio);
  });
}

// The curves of nitrification and denitrification each come right after the card that holds their
// rate. Name, limb and condition have to belong to the same process in each call of read_limb; a
// condition taken from another process would tie the check of the curve to the wrong use.
void read_nutrients(CardReader& cards, Model& model) {
  kinetic_table(cards, "phosphate", model, [](Row row, Coefficients& k) {
    row.amount("po4_sod_release_fraction", k.po4_sod_release_fraction)
        .amount("po4_partition_coefficient", k.po4_partition_coefficient);
  });
  kinetic_table(cards, "ammonium", model, [](Row row, Coefficients& k) {
    row.amount("nh4_sod_release_fraction", k.nh4_sod_release_fraction)
        .rate("nitrification_rate", k.nitrification_rate);
  });
  cards.table("nitrification curve", model.waterbodies, [](Row row, Waterbody& w) {
    read_limb(row, "nitrification", w.kinetics.nitrification_limb, w, uses_nitrification);
  });
  kinetic_table(cards, "nitrate", model, [](Row row, Coefficients& k) {
    row.rate("denitrification_rate", k.denitrification_rate)
        .rate("no3_sediment_uptake_rate", k.no3_sediment_uptake_rate)
        .share("no3_sediment_fraction", k.no3_sediment_fraction);
  });
  cards.table("denitrification curve", model.waterbodies, [](Row row, Waterbody& w) {
    read_limb(row, "denitrification", w.kinetics.denitrification_limb, w, uses_denitrification);
  });
  kinetic_table(cards, "silica", model, [](Row row, Coefficients& k) {
    row.amount("dsi_sod_release_fraction", k.dsi_sod_release_fraction)
        .per_day("pbsi_settling_velocity", k.pbsi_settling_velocity)
        .rate("pbsi_dissolution_rate", k.pbsi_dissolution_rate)
        .real("dsi_settling_velocity", k.dsi_settling_velocity);
  });
  kinetic_table(cards, "iron", model, [](Row row, Coefficients& k) {
    row.amount("fe_sod_release_fraction", k.fe_sod_release_fraction)
        .per_day("fe_settling_velocity", k.fe_settling_velocity);
  });
  kinetic_table(cards, "inorganic carbon", model, [](Row row, Coefficients& k) {
    row.amount("tic_sod_release_fraction", k.tic_sod_release_fraction);
  });
}

// The cards run over different lists: waterbodies first, then the groups of algae, epiphyton,
// zooplankton and macrophytes, and last a single line for the whole run.
void read_oxygen_ratios(CardReader& cards, Model& model) {
  KineticGroups& groups = model.groups;
  cards.table("decay oxygen ratios", model.waterbodies, [](Row row, Waterbody& w) {
    row.amount("nitrification_oxygen_ratio", w.kinetics.nitrification_oxygen_ratio)
        .amount("organic_oxygen_ratio", w.kinetics.organic_oxygen_ratio);
    // Stands after both ratios so that the organic ratio in `w` is the one from this line.
    check_organic_oxygen_ratio(row, w);
  });
  cards.table("algal oxygen ratios", groups.algae, [](Row row, ProducerParameters& p) {
    row.amount("algal_respiration_oxygen_ratio", p.respiration_oxygen_ratio)
        .amount("algal_growth_oxygen_ratio", p.growth_oxygen_ratio);
  });
  // Epiphyton and algae share ProducerParameters, so the same members are filled as above. Only
  // the field names differ, which keeps the ranges of the two apart.
  cards.table("epiphyton oxygen ratios", groups.epiphyton, [](Row row, ProducerParameters& p) {
    row.amount("epiphyton_respiration_oxygen_ratio", p.respiration_oxygen_ratio)
        .amount("epiphyton_growth_oxygen_ratio", p.growth_oxygen_ratio);
  });
  cards.table("zooplankton oxygen ratio", groups.zooplankton,
              [](Row row, ZooplanktonParameters& z) {
                row.amount("zooplankton_oxygen_ratio", z.zooplankton_oxygen_ratio);
              });
  cards.table("macrophyte oxygen ratios", groups.macrophytes, [](Row row, MacrophyteParameters& m) {
    row.amount("macrophyte_respiration_oxygen_ratio", m.macrophyte_respiration_oxygen_ratio)
        .amount("macrophyte_production_oxygen_ratio", m.macrophyte_production_oxygen_ratio);
  });
  // One value serves the whole run, so it is kept beside the groups and not in any of them.
  cards.single("oxygen limit").amount("oxygen_half_saturation", groups.oxygen_half_saturation);
}

void read_sediment(CardReader& cards, Model& model) {
  // Runs over the numbers of the waterbodies, not the waterbodies themselves, because the
  // condition on the initial value needs the number.
  cards.table("sediment", model.waterbodies.numbers(), [&model](Row row, int JW) {
    Waterbody& w = model.waterbodies(JW);
    SedimentParameters& sediment = w.sediment;
    // One line fills three parts of the waterbody: its sediment, its outputs and its initial
    // state. The condition on initial_sediment copies JW and looks the waterbody up in the model
    // it is given, so it does not depend on the model being filled here staying in place. It makes
    // the value matter only where the sediment switch is on; the range of this field is marked as
    // checked later to match.
    row.word("sediment_switch", sediment.sediment_on)
        .word("sediment_print_switch", w.outputs.sediment_output_on)
        .initial_value("initial_sediment", w.initial.initial_sediment,
                       [JW](const Model& m) { return m.waterbodies(JW).sediment.sediment_on; })
        .rate("initial_sediment_decay_rate", sediment.initial_sediment_decay_rate)
        .per_day("sediment_downslope_rate", sediment.sediment_downslope_rate)
        .real("segment_rate_multiplier", sediment.segment_rate_multiplier)
        .real("initial_sediment_factor", sediment.initial_sediment_factor)
        .rate("sediment_burial_rate", sediment.sediment_burial_rate)
        .word("dynamic_sediment_decay_switch", sediment.dynamic_sediment_decay_on);
  });
  cards.table("sediment decay curve", model.waterbodies, [](Row row, Waterbody& w) {
    read_limb(row, "sediment_decay", w.sediment.sediment_decay_limb, w, uses_sediment_decay);
  });
  // Visits the elements that SOD already has and adds none, so the list must have its full length
  // by now.
  cards.list("sediment oxygen demand", model.sediment.SOD,
             [](Row row, double& demand) { row.rate("SOD", demand); });
}

void read_reaeration(Row row, Waterbody& w) {
  using enum WaterbodyType;
  ReaerationParameters& r = w.reaeration;
  // The word has to be one of the three listed for a family of formulas to be chosen. The four
  // reals pass reaeration_decimals, so 250 written without a point is read as 2.5; the equation
  // number is an integer and is not scaled.
  row.choice("waterbody_type", r.waterbody_type,
             {{"RIVER", river}, {"LAKE", lake}, {"ESTUARY", estuary}},
             {.otherwise = "so no family of reaeration formulas is chosen"})
      .integer("reaeration_equation", r.reaeration_equation)
      .real("reaeration_user_coefficient", r.reaeration_user_coefficient, reaeration_decimals)
      .real("reaeration_velocity_exponent", r.reaeration_velocity_exponent, reaeration_decimals)
      .real("reaeration_depth_exponent", r.reaeration_depth_exponent, reaeration_decimals)
      .real("reaeration_slope_exponent", r.reaeration_slope_exponent, reaeration_decimals);
}

}  // namespace

void read_process_cards(CardReader& cards, Model& model) {
  read_organic_matter(cards, model);
  read_cbod(cards, model.groups.cbod);
  read_nutrients(cards, model);
  read_oxygen_ratios(cards, model);
  read_sediment(cards, model);
  // read_reaeration goes in by name, without a lambda, so its parameters have to stay a row and a
  // waterbody.
  cards.table("reaeration", model.waterbodies, read_reaeration);
  cards.doubts_bear_on(SetupNotes::Bearing::any);
}

}  // namespace pelmaridon
