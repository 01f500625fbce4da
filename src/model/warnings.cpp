/*
 * Sends a topic's first warning to the pending lines in full and raises the count of its kind,
 * while later ones only update its entry in `repeats_`. Wide values take the same path.
 * `summarise_repeats` turns the entries into closing lines, so the pending lines must be collected
 * once more after it.
 */
#include "model/warnings.hpp"

#include <algorithm>

#include "support/record.hpp"

namespace pelmaridon {

void Warnings::write_first_then_count(const std::string& topic, double day, std::string lines,
                                      WarningKind kind, long times) {
  // The size before insertion gives new topics the order 0, 1, 2; the count starts at 0 because
  // `times` is added below.
  const auto [place, first] = repeats_.try_emplace(topic, Repeats{repeats_.size(), 0, day, day});
  Repeats& repeats = place->second;
  repeats.count += times;
  repeats.last_day = day;
  if (!first) return;
  pending_.push_back(std::move(lines));
  ++(kind == WarningKind::wide_value ? wide_value_count_ : computation_count_);
}

void Warnings::write_wide_value(double day, const std::string& file, const WideValue& value) {
  Record field;
  field.text(file).text(", columns ").integer(value.first_column).text("-");
  field.integer(value.last_column);
  if (!value.quantity.empty()) field.text(", ").text(value.quantity);
  Record line = field;
  line.text(": ").text(value.value.empty() ? "a value" : value.value);
  line.text(" is too wide for its field, which reads as asterisks, first on day ");
  line.fixed(day, 0, 3);
  // The topic leaves out day and value, so later values too wide for the same field find the same
  // entry.
  write_first_then_count("Values too wide for their field in " + field.str(), day, line.str(),
                         WarningKind::wide_value);
}

void Warnings::summarise_repeats() {
  std::vector<const std::pair<const std::string, Repeats>*> repeated;
  for (const auto& topic : repeats_) {
    if (topic.second.count > 1) repeated.push_back(&topic);
  }
  // The map runs by topic name; this restores the order of first arrival.
  std::ranges::sort(repeated, {}, [](const auto* topic) { return topic->second.order; });
  for (const auto* topic : repeated) {
    const Repeats& repeats = topic->second;
    Record line;
    line.text(topic->first).text(": ").integer(repeats.count).text(" times from day ");
    line.fixed(repeats.first_day, 0, 3).text(" to day ").fixed(repeats.last_day, 0, 3);
    pending_.push_back(line.str());
  }
  // A topic that comes again after this is told anew.
  repeats_.clear();
}

}  // namespace pelmaridon
