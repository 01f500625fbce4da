#include "model/warnings.hpp"

#include <algorithm>

#include "support/record.hpp"

namespace pelmaridon {

void Warnings::write(const std::string& topic, double day, std::string lines, WarningKind kind,
                     long times) {
  const auto [place, first] = repeats_.try_emplace(topic, Repeats{repeats_.size(), 0, day, day});
  Repeats& repeats = place->second;
  repeats.count += times;
  repeats.last_day = day;
  if (!first) return;
  pending_.push_back(std::move(lines));
  ++(kind == WarningKind::wide_value ? wide_value_count_ : computation_count_);
}

void Warnings::summarise_repeats() {
  std::vector<const std::pair<const std::string, Repeats>*> repeated;
  for (const auto& topic : repeats_) {
    if (topic.second.count > 1) repeated.push_back(&topic);
  }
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
