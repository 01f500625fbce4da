/*
 * Words the messages about blending groups and passes them to the model's warnings.
 */
#include "withdrawal/selective/blend.hpp"

#include "support/record.hpp"

namespace pelmaridon {

std::string outlet_word(OutletKind kind) {
  return kind == OutletKind::structure ? "structure" : "withdrawal";
}

void warn_of_group(Model& model, const BlendingGroup& group, const std::string& text) {
  Record line;
  line.text(text).text(" group ").integer(group.number);
  // Taken before the day is added, so that repeats on later days fall under one topic.
  const std::string topic = line.str();
  line.text(" at day ").fixed(model.time.JDAY, 0, 3);
  model.warnings.write_first_then_count(topic, model.time.JDAY, line.str());
}

}  // namespace pelmaridon
