#pragma once

#include <limits>

#include "support/field_format.hpp"
#include "support/range.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// The formats in which the outputs print their lists.
constexpr FieldFormat integer_format(int width) { return {FieldFormat::Form::integer, width, 1}; }
constexpr FieldFormat fixed_format(int width, int decimals) {
  return {FieldFormat::Form::fixed, width, decimals};
}
constexpr FieldFormat exponent_format(int width, int decimals) {
  return {FieldFormat::Form::exponent, width, decimals};
}

/// How a list of numbers runs over lines.
struct ListLayout {
  FieldFormat format;
  int per_line = std::numeric_limits<int>::max();
  int gap = 0;     ///< blanks between two values of a line
  int indent = 0;  ///< of every line but the first
};

/// Adds numbers to a record one by one, from where the record stands.
class ValueList {
 public:
  ValueList(Record& record, const ListLayout& layout) : record_(record), layout_(layout) {}

  /// One more number.
  void add(double value) {
    if (count_ > 0 && count_ % layout_.per_line == 0) {
      record_.new_line().skip(layout_.indent);
    } else if (count_ > 0) {
      record_.skip(layout_.gap);
    }
    record_.number(value, layout_.format);
    ++count_;
  }

 private:
  Record& record_;
  ListLayout layout_;
  int count_ = 0;
};

/// Adds `value_of(item)` for every item, and stays on the last line.
template <class Items, class ValueOf>
Record& add_values(Record& record, const ListLayout& layout, const Items& items,
                   const ValueOf& value_of) {
  ValueList list(record, layout);
  for (const auto& item : items) list.add(value_of(item));
  return record;
}

/// Adds the numbers themselves.
template <class Numbers>
Record& add_values(Record& record, const ListLayout& layout, const Numbers& numbers) {
  return add_values(record, layout, numbers, [](double number) { return number; });
}

}  // namespace pelmaridon
