/*
 * Turns the number of a kinetic flux into the fixed-width text that heads it in the outputs. The
 * table is in the order of the `flux` numbers, so a flux put in or moved in the enum needs its
 * text at the same place here. Its declared size comes from the last selectable flux: a text too
 * many does not compile, while a missing one leaves an empty entry at the end.
 */
#include "model/kinetic_flux_names.hpp"

#include <array>
#include <string_view>

namespace pelmaridon {
namespace {

// The longest text, that of carbon dioxide, has 44 characters, so each heading ends in at least
// one blank.
constexpr std::size_t label_length = 45;

// Users' scripts match these texts, so their irregular blanks stay.
constexpr std::array<std::string_view, flux::sod_decay> labels{
    "TISS settling in - source, kg/day",
    "TISS settling out - sink, kg/day",
    "PO4 algal respiration - source, kg/day",
    "PO4 algal growth - sink, kg/day",
    "PO4 algal net- source/sink, kg/day",
    "PO4 epiphyton respiration - source, kg/day",
    "PO4 epiphyton growth - sink, kg/day",
    "PO4 epiphyton net- source/sink, kg/day",
    "PO4 POM decay - source, kg/day",
    "PO4 DOM decay - source, kg/day",
    "PO4 OM decay - source, kg/day",
    "PO4 sediment decay - source, kg/day",
    "PO4 SOD release - source, kg/day",
    "PO4 net settling  - source/sink, kg/day",
    "NH4 nitrification - sink, kg/day",
    "NH4 algal respiration - source, kg/day",
    "NH4 algal growth - sink, kg/day",
    "NH4 algal net - source/sink, kg/day",
    "NH4 epiphyton respiration - source, kg/day",
    "NH4 epiphyton growth - sink, kg/day",
    "NH4 epiphyton net - source/sink, kg/day",
    "NH4 POM decay - source, kg/day",
    "NH4 DOM decay  - source, kg/day",
    "NH4 OM decay - source, kg/day",
    "NH4 sediment decay - source, kg/day",
    "NH4 SOD release - source, kg/day",
    "NO3 denitrification - sink, kg/day",
    "NO3 algal growth - sink, kg/day",
    "NO3 epiphyton growth - sink, kg/day",
    "NO3 sediment uptake - sink, kg/day",
    "DSi algal growth - sink, kg/day",
    "DSi epiphyton growth - sink, kg/day",
    "DSi PBSi decay - source, kg/day",
    "DSi sediment decay - source, kg/day",
    "DSi SOD release  - source, kg/day",
    "DSi net settling - source/sink, kg/day",
    "PBSi algal mortality  - source, kg/day",
    "PBSi net settling - source/sink, kg/day",
    "PBSi decay - sink, kg/day",
    "Fe net settling - source/sink, kg/day",
    "Fe sediment release - source, kg/day",
    "LDOM decay - sink, kg/day",
    "LDOM decay to RDOM - sink, kg/day",
    "RDOM decay - sink, kg/day",
    "LDOM algal mortality - source, kg/day",
    "LDOM epiphyton mortality - source, kg/day",
    "LPOM decay - sink, kg/day",
    "LPOM decay to RPOM - sink, kg/day",
    "RPOM decay - sink, kg/day",
    "LPOM algal production - source, kg/day",
    "LPOM epiphyton production - source, kg/day",
    "LPOM net settling - source/sink, kg/day",
    "RPOM net settling - source/sink, kg/day",
    "CBOD decay - sink, kg/day",
    "DO algal production  - source, kg/day",
    "DO algal respiration - sink, kg/day",
    "DO epiphyton production  - source, kg/day",
    "DO epiphyton respiration - sink, kg/day",
    "DO POM decay - sink, kg/day",
    "DO DOM decay - sink, kg/day",
    "DO OM decay - sink, kg/day",
    "DO nitrification - sink, kg/day",
    "DO CBOD uptake - sink, kg/day",
    "DO reaeration - source, kg/day",
    "DO sediment uptake - sink, kg/day",
    "DO SOD uptake - sink, kg/day",
    "TIC algal uptake - sink, kg/day",
    "TIC epiphyton uptake - sink, kg/day",
    "Sediment decay - sink, kg/day",
    "Sediment algal settling - sink, kg/day",
    "Sediment LPOM settling - source,kg/day",
    "Sediment net settling - source/sink, kg/day",
    "SOD decay - sink, kg/day",
};
// Kept out of the table because its number is `kinetic_flux_count` and does not follow
// `sod_decay`; the numbers between have no text.
constexpr std::string_view co2_label = "CO2 gas exchange across air/water interface,";

}  // namespace

std::string kinetic_flux_name(int number) {
  // Fluxes count from 1 and the table from 0: number 15, `nh4_nitrification`, reads entry 14. For
  // 0 or a number without a text, `at` throws `std::out_of_range`.
  std::string name(number == flux::co2_gas_exchange ? co2_label : labels.at(number - 1));
  // Pads a short text and would cut a long one: "NH4 nitrification - sink, kg/day" has 32
  // characters and gains 13 blanks.
  name.resize(label_length, ' ');
  return name;
}

}  // namespace pelmaridon
