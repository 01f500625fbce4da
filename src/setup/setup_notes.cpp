/*
 * Stores three kinds of notes and renders them into messages. Doubtful values go into a short
 * list, merged by place and by reason, which doubts prints. Input names go into a map by the name
 * used to open them, so that explain can get from the file of an error back to the field that
 * named it. Named files are kept by name and role, and feed the ledger and the list of inputs.
 * Both maps keep the first place given for a key.
 */
#include "setup/setup_notes.hpp"

#include <cmath>

#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr std::size_t most_doubts = 10;
constexpr double huge = 1.0e7;
constexpr double tiny = 1.0e-15;

}  // namespace

void SetupNotes::doubt(const Place& place, std::string_view reason, Bearing bearing) {
  for (Doubt& doubt : doubts_) {
    // A second reason of one value says no more of where to look.
    if (doubt.place.file == place.file && doubt.place.line == place.line &&
        doubt.place.first_column == place.first_column) {
      return;
    }
    if (doubt.place.file == place.file && doubt.reason == reason) {
      ++doubt.more;
      return;
    }
  }
  // Once ten doubts are held a new reason is dropped, but a repeat of a held one in its file still
  // raises the count in the loop above.
  if (doubts_.size() < most_doubts) {
    doubts_.push_back({.place = place, .reason = std::string(reason), .bearing = bearing});
  }
}

std::string_view SetupNotes::odd_size(double value) {
  // The limits themselves count as odd and the sign is ignored: -2.0e7 is very large, 1.0e-15 very
  // small, while 0 gives an empty text.
  if (std::abs(value) >= huge) return "is very large";
  return value != 0 && std::abs(value) <= tiny ? "is very small" : "";
}

std::string SetupNotes::doubts(std::span<const std::string> first,
                               std::span<const std::string> last, bool of_the_flow) const {
  std::vector<const Doubt*> shown;
  for (const Doubt& doubt : doubts_) {
    // Without of_the_flow both Bearing::flow and Bearing::quality drop out.
    if (of_the_flow || doubt.bearing == Bearing::any) shown.push_back(&doubt);
  }
  if (first.empty() && shown.empty() && last.empty()) return "";
  std::string text = "Input values that may be the cause:\n";
  for (const std::string& doubt : first) text += "  " + doubt + '\n';
  for (const Doubt* shown_doubt : shown) {
    const Doubt& doubt = *shown_doubt;
    text += "  " + doubt.place.describe() + ": " + doubt.reason;
    if (doubt.more > 0) {
      text += ", and so " + std::string(doubt.more == 1 ? "is " : "are ") +
              std::to_string(doubt.more) + " more of " + doubt.place.file;
    }
    text += '\n';
  }
  for (const std::string& doubt : last) text += "  " + doubt + '\n';
  return text;
}

std::string SetupNotes::input_file(const std::string& name, const Place& place) {
  std::string key = name.empty() ? "<no name on line " + std::to_string(place.line) + '>' : name;
  input_files_.try_emplace(key, place);
  return key;
}

void SetupNotes::name_file(const std::string& name, FileRole role, std::string_view card,
                           const Place& place) {
  if (trim_right(name).empty()) return;
  // The role is part of the key, so a file named both as input and as output has two entries.
  file_places_.try_emplace({std::string(trim_right(name)), role}, std::string(card), place);
}

void SetupNotes::note_file_places(FileLedger& ledger) const {
  for (const auto& [key, named] : file_places_) {
    const auto& [card, place] = named;
    ledger.note_named(
        key.first, key.second,
        "card \"" + card + "\", " + place.file + " line " + std::to_string(place.line));
  }
}

std::vector<NamedInput> SetupNotes::named_inputs() const {
  std::vector<NamedInput> inputs;
  for (const auto& [key, named] : file_places_) {
    if (key.second == FileRole::input) inputs.push_back({.name = key.first, .place = named.second});
  }
  return inputs;
}

std::string SetupNotes::explain(const InputError& error, const Directory& directory) const {
  const auto found = input_files_.find(error.place().file);
  // Only a noted input that the directory cannot find gets more than the plain message.
  if (found == input_files_.end() || directory.find_input(found->first)) return error.what();

  Place naming = found->second;
  // Has to be taken before the text is cleared below.
  const bool blank = trim(naming.text).empty();
  naming.text.clear();
  return blank ? naming.describe() + ": must name a file"
               : error.what() + ("; it is named in " + naming.describe());
}

}  // namespace pelmaridon
