/*
 * Cuts input lines into values on demand. Each reading method gets its item through next_item,
 * which repeats the last one, scans a new one or, once a "/" has ended the record, goes on
 * reporting none; the target is written only when an item is given. The scan position, the pending
 * comma and the repeats left carry over between calls, so values have to be asked for in the order
 * in which they stand.
 */
#include "support/free_record.hpp"

#include <algorithm>
#include <optional>

#include "support/number_parser.hpp"

namespace pelmaridon {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view separators = " \t,/";
constexpr std::size_t none = std::string_view::npos;

}  // namespace

// The reader moves on before its place is copied, since reader_ is declared, and so initialised,
// ahead of place_.
FreeRecord::FreeRecord(TextReader& reader, std::string_view what)
    : reader_(reader.next_line(what)), place_(reader.place()) {}

FreeRecord& FreeRecord::integer(std::string_view name, int& value) {
  if (next_item(name)) {
    const std::optional<int> parsed = parse_integer(item_);
    // Reading *parsed below relies on reject throwing.
    if (!parsed) place_.reject("expected a whole number");
    value = *parsed;
  }
  return *this;
}

FreeRecord& FreeRecord::real(std::string_view name, double& value) {
  if (next_item(name)) {
    const std::optional<double> parsed = parse_real(item_);
    if (!parsed) place_.reject("expected a finite number");
    value = *parsed;
  }
  return *this;
}

FreeRecord& FreeRecord::text(std::string_view name, std::string& value) {
  if (next_item(name)) value = item_;
  return *this;
}

FreeRecord& FreeRecord::skip(std::string_view name) {
  next_item(name);
  return *this;
}

FreeRecord& FreeRecord::require(bool condition, std::string_view reason) {
  place_.require(condition, reason);
  return *this;
}

/// Brings the next value into item_, and tells whether there is one or the item is empty.
bool FreeRecord::next_item(std::string_view name) {
  place_.field = name;
  // For "3*1.5" the scan leaves 2 here, so the next two calls return the same item_ without moving
  // on the line.
  if (repeats_left_ > 0) {
    --repeats_left_;
  } else if (!ended_) {
    move_to_item(name);
    scan_item();
  }
  return item_given_;
}

/// Passes over blanks, line ends and the comma that closes the item before.
void FreeRecord::move_to_item(std::string_view name) {
  while (true) {
    position_ = reader_.line().find_first_not_of(blanks, position_);
    if (position_ == none) {
      reader_.next_line(name);
      position_ = 0;
    } else if (comma_due_ && reader_.line()[position_] == ',') {
      comma_due_ = false;
      ++position_;
    } else {
      return;
    }
  }
}

void FreeRecord::scan_item() {
  const std::string_view line = reader_.line();
  const std::size_t start = position_;
  const std::size_t bare_end = std::min(line.find_first_of(separators, start), line.size());
  // Located before the count and quotes are scanned, so that their errors name this item.
  locate(start, bare_end);

  ended_ = line[start] == '/';
  comma_due_ = true;
  scan_repeat_count();
  item_given_ = position_ < bare_end;
  if (item_given_ && (line[position_] == '"' || line[position_] == '\'')) {
    scan_quoted();
    // Quoted text may hold separators, so its end can lie beyond bare_end.
    locate(start, position_);
  } else {
    item_ = line.substr(position_, bare_end - position_);
    position_ = bare_end;
  }
}

void FreeRecord::scan_repeat_count() {
  const std::string_view rest = reader_.line().substr(position_);
  const std::size_t star = rest.find_first_not_of("0123456789");
  // Digits count as a repeat only with a "*" right after them; otherwise they are the value
  // itself.
  if (star == 0 || star == none || rest[star] != '*') return;

  // A count too large for an int becomes 0 and is rejected with it.
  const int count = parse_integer(rest.substr(0, star)).value_or(0);
  place_.require(count > 0, "expected a repeat count of at least 1 before the \"*\"");
  repeats_left_ = count - 1;
  position_ += star + 1;
}

/// Inside the quotes, a doubled quote stands for one.
void FreeRecord::scan_quoted() {
  const std::string_view line = reader_.line();
  const char quote = line[position_];
  item_.clear();
  while (true) {
    const std::size_t closing = line.find(quote, position_ + 1);
    place_.require(closing != none, "the closing quote is missing");
    item_ += line.substr(position_ + 1, closing - position_ - 1);
    position_ = closing + 1;
    // For 'it''s' the first pass takes "it" and stops at the second of the doubled quotes, which
    // is added and opens the next pass, giving "it's".
    if (!line.substr(position_).starts_with(quote)) return;
    item_ += quote;
  }
}

/// Notes that the current item takes the characters from `start` to before `end`.
void FreeRecord::locate(std::size_t start, std::size_t end) {
  place_.line = reader_.line_number();
  // Columns count from 1 and include the last: start 4 and end 7 give columns 5 to 7.
  place_.first_column = static_cast<int>(start) + 1;
  place_.last_column = static_cast<int>(end);
  place_.text = reader_.line().substr(start, end - start);
}

}  // namespace pelmaridon
