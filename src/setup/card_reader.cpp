/*
 * Turns the fields of fixed-column data lines into settings and judges each value: it may be
 * rejected, warned of, or only noted as a likely cause of a later failure. CardReader passes over
 * a card's heading and hands out a Row for a data line. The copies of a Row that a chain passes
 * along share one reader, one queue of pending checks and one set of notes, so calls must follow
 * the order of the fields. Checks that need later cards or derived settings are queued with their
 * place until finish and check_used_values make them.
 */
#include "setup/card_reader.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "model/constants.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

OtherWords switch_words() {
  return {.otherwise = "so the switch stays off", .also_meant = {"OFF"}};
}

OtherWords off_switch_words() {
  return {.otherwise = "so what it would switch off stays on", .also_meant = {"ON"}};
}

std::string describe_card(std::string_view card) { return "card \"" + std::string(card) + '"'; }

// At -0.5 the first three tests fail and the source is none. A NaN ends there too, since it fails
// every comparison.
InitialValue::Source source_of(double code) {
  if (code >= 0) return InitialValue::Source::uniform;
  if (code == -1) return InitialValue::Source::vertical_profile;
  return code < -1 ? InitialValue::Source::longitudinal_profile : InitialValue::Source::none;
}

/// A keyword as it stands in its field.
std::string quoted(std::string_view keyword) {
  return '"' + right_justify(keyword, TextReader::field_width) + '"';
}

std::string quoted_list(const std::vector<std::string_view>& keywords) {
  std::string list;
  for (const std::string_view keyword : keywords) {
    list += (list.empty() ? "" : keywords.size() == 2 ? " or " : ", ") + quoted(keyword);
  }
  return list;
}

/// How a word that holds a keyword's letters differs from the keyword, such as "left-justified";
/// empty when it holds other letters.
std::string misspelling(std::string_view found, std::string_view keyword) {
  // `found` comes without its leading blanks, so blanks at its end mean that the word did not
  // reach the right edge of its field. For the keyword "ON", "on" followed by blanks gives "in
  // lower case and left-justified".
  const std::string_view letters = trim_right(found);
  if (to_upper(letters) != keyword) return "";
  std::string how = letters == keyword ? "" : "in lower case";
  if (found.size() != letters.size()) how += how.empty() ? "left-justified" : " and left-justified";
  return how;
}

/// Whether `word` comes from `keyword` by one slip of a finger: a letter changed, added or left
/// out, or two neighbours swapped.
bool one_slip_from(std::string_view word, std::string_view keyword) {
  // Equal words must leave here: with no differing letter, `same` would reach the end and
  // substr(same + 1) below would throw std::out_of_range.
  if (word == keyword) return false;
  // From here on `word` is the longer one, so a letter added and a letter left out are the same
  // case.
  if (word.size() < keyword.size()) std::swap(word, keyword);
  if (word.size() > keyword.size() + 1) return false;
  std::size_t same = 0;
  while (same < keyword.size() && word[same] == keyword[same]) ++same;
  // Drops the first letter that differs from the longer word and compares the rest: for "ABXC" and
  // "ABC", `same` is 2 and both rests are "C".
  if (word.size() > keyword.size()) return word.substr(same + 1) == keyword.substr(same);
  if (word.substr(same + 1) == keyword.substr(same + 1)) return true;
  // Two neighbours swapped: for "ACB" and "ABC", `same` is 1, the letters at 1 and 2 match
  // crosswise and both rests are empty. The size test comes first because it keeps the index same
  // + 1 inside the word.
  return same + 1 < word.size() && word[same] == keyword[same + 1] &&
         word[same + 1] == keyword[same] && word.substr(same + 2) == keyword.substr(same + 2);
}

/// Keywords this short are one letter from too many words to guess which was meant.
constexpr std::size_t shortest_guessed_keyword = 3;

/// A tab looks like blanks on the screen, but the columns count it as one character.
constexpr std::string_view tab_in_word =
    "holds a tab, which counts as one character of the word and not as blanks, so it is no "
    "keyword; type blanks instead";

constexpr std::string_view tab_in_name =
    "holds a tab, which is taken as one character of the file name; type blanks instead";

constexpr std::string_view no_initial_value =
    "is between -1 and 0, which asks for no initial value, so the quantity starts at 0: give 0 or "
    "more for a uniform value, -1 for a vertical profile or less for a longitudinal one";

constexpr std::string_view name_past_field =
    "runs on past column 80, where the field of a file name ends: the run takes the name as it "
    "stands in columns 9-80";

constexpr std::string_view backwards_rate =
    "is below 0, where a rate has no meaning: the run takes it as it stands, and the process runs "
    "backwards";
constexpr std::string_view below_zero =
    "is below 0, where it has no meaning; the run takes it as it stands";
constexpr std::string_view outside_share =
    "is not between 0 and 1, as a share must be; the run takes it as it stands";

}  // namespace

// Gives at most one warning, from the most particular cause to the most general: a tab, a keyword
// in the wrong case or place, a near miss, then any other word. A blank field arrives here empty
// and passes as the default.
void Row::check_keyword(std::string_view found, const std::vector<std::string_view>& keywords,
                        const OtherWords& other) const {
  const auto is = [found](std::string_view word) { return found == word; };
  if (found.empty() || std::ranges::any_of(keywords, is) ||
      std::ranges::any_of(other.also_meant, is)) {
    return;
  }
  const std::string then = other.otherwise.empty() ? "" : "; " + std::string(other.otherwise);
  if (found.find('\t') != std::string_view::npos) {
    in_->warn(std::string(tab_in_word) + then);
    return;
  }
  for (const std::string_view keyword : keywords) {
    const std::string how = misspelling(found, keyword);
    if (how.empty()) continue;
    in_->warn("is " + quoted(keyword) + ' ' + how + ", which is not that keyword: only " +
              quoted(keyword) + ", right-justified in capitals, counts" + then);
    return;
  }
  // Any other word is legitimate here, so only a near miss of a keyword of three letters or more
  // is warned of, and the rest passes in silence.
  if (other.any_word) {
    const std::string letters = to_upper(trim_right(found));
    for (const std::string_view keyword : keywords) {
      if (keyword.size() < shortest_guessed_keyword || !one_slip_from(letters, keyword)) continue;
      in_->warn("is one letter from " + quoted(keyword) + ", which it does not choose: only " +
                quoted(keyword) + ", right-justified in capitals, does" + then);
      return;
    }
    return;
  }
  in_->warn("matches no keyword of this field (" + quoted_list(keywords) + ')' + then);
}

std::string Row::field(std::string_view name) const {
  return describe_card(card_).append(", ").append(name);
}

// Only the leading blanks go. Blanks at the end stay, and so a left-justified word compares
// unequal to its keyword.
std::string Row::keyword(std::string_view name) const {
  return std::string(trim_left(in_->word(field(name))));
}

Row Row::integer(std::string_view name, int& value) const {
  value = in_->integer(field(name));
  check_range(name, value);
  return *this;
}

// Notes a value of odd size as a doubt but leaves out the range check, so that callers with a
// plainer warning of their own can give it first.
Row Row::read_real(std::string_view name, double& value, int implied_decimals) const {
  value = in_->real(field(name), TextReader::field_width, implied_decimals);
  const std::string_view oddity = SetupNotes::odd_size(value);
  return expect(oddity.empty(), oddity);
}

Row Row::real(std::string_view name, double& value, int implied_decimals) const {
  read_real(name, value, implied_decimals);
  check_range(name, value);
  return *this;
}

// An infinite bound counts as no bound. The words of the bound are used only when both ends are
// open, and "any" when there are none.
std::string range_text(const natural::Bound& bound) {
  const bool low = std::isfinite(bound.low);
  const bool high = std::isfinite(bound.high);
  if (low && high) return number_text(bound.low) + " to " + number_text(bound.high);
  if (low) return "from " + number_text(bound.low);
  if (high) return "up to " + number_text(bound.high);
  return bound.words.empty() ? "any" : std::string(bound.words);
}

// The first table that has the field wins. The result points into the caller's table, so it is
// valid only as long as the entries of that table are.
const FieldRange* find_field_range(std::span<const FieldTable> tables, std::string_view field) {
  for (const FieldTable table : tables) {
    const auto found = std::ranges::find(table, field, &FieldRange::field);
    if (found != table.end()) return &*found;
  }
  return nullptr;
}

const FieldRange& range_of_field(std::span<const FieldTable> tables, std::string_view field,
                                 std::string_view whose) {
  const FieldRange* const range = find_field_range(tables, field);
  if (range == nullptr) {
    throw std::logic_error("the field " + std::string(field) + " " + std::string(whose) +
                           " has no range");
  }
  return *range;
}

std::optional<std::string> beyond_range(const FieldRange& range, double value) {
  const natural::Bound& bound = range.bound;
  // Both bounds belong to the range. A NaN fails both comparisons and so counts as beyond it.
  if (value >= bound.low && value <= bound.high) return std::nullopt;
  return "is " + natural::bounds_text(bound) + ": " + std::string(bound.reason) +
         "; the run takes it as it stands";
}

// The range is looked up before anything else, so a field without an entry throws even when its
// value is ordinary or its check is left for later.
void Row::check_range(std::string_view name, double value) const {
  const FieldRange& range = range_of_field(ranges_, name, "of card \"" + std::string(card_) + "\"");
  if (range.checked_later) return;
  if (const std::optional<std::string> reason = beyond_range(range, value)) {
    // The warning may be held back because the field has one already; the doubt is noted all the
    // same.
    warn_unless(false, *reason).expect(false, *reason);
  }
}

Row Row::count(std::string_view name, int& value) const {
  // The condition reads `value` after integer has filled it, because since C++17 the object of a
  // call is evaluated before the arguments. Other chains here rely on the same order.
  return integer(name, value).require(value >= 0, "must not be negative");
}

// `extent` is passed by value, so it must have been read already. A limit that stands on a later
// card needs require_later.
Row Row::count(std::string_view name, int& value, std::string_view extent_name, int extent) const {
  return count(name, value)
      .require(value <= extent, "must not exceed " + std::string(extent_name) + ", which is " +
                                    std::to_string(extent));
}

// The range is in the unit of the file, so it is checked in real, before the division.
Row Row::per_day(std::string_view name, double& per_second) const {
  real(name, per_second);
  per_second /= seconds_per_day;
  return *this;
}

Row Row::per_day_unchecked(std::string_view name, double& per_second) const {
  read_real(name, per_second);
  per_second /= seconds_per_day;
  return *this;
}

// A coefficient without meaning is also a likely cause of a run that then fails: a backwards
// decay or mortality grows a concentration until it is no longer finite.

// The particular warnings of a kind of field come before that of its range, which they say more
// plainly.

Row Row::rate(std::string_view name, double& per_second) const {
  per_day_unchecked(name, per_second);
  // Must come before check_range: warn_unless keeps silent once the field has a warning, so the
  // first one given is the one shown.
  warn_unless(per_second >= 0, backwards_rate).expect(per_second >= 0, backwards_rate);
  // Multiplied back to a rate per day, the unit in which the range is given.
  check_range(name, per_second * seconds_per_day);
  return *this;
}

Row Row::amount(std::string_view name, double& value) const {
  read_real(name, value);
  warn_unless(value >= 0, below_zero).expect(value >= 0, below_zero);
  check_range(name, value);
  return *this;
}

Row Row::share(std::string_view name, double& value) const {
  read_real(name, value);
  const bool within = value >= 0 && value <= 1;
  warn_unless(within, outside_share).expect(within, outside_share);
  check_range(name, value);
  return *this;
}

// At -1 or below the number is a code and not a quantity, so the range is not applied, but the
// code still stays in initial.value.
Row Row::initial_value(std::string_view name, InitialValue& initial, UseOfValue used) const {
  read_real(name, initial.value);
  // Only a uniform value is a quantity; the others ask for profiles.
  if (initial.value >= 0) check_range(name, initial.value);
  initial.source = source_of(initial.value);
  initial.place = place();
  if (initial.source != InitialValue::Source::none) return *this;
  // With `used` given, the warning waits until the settings are derived; an empty function warns
  // at once.
  return used ? warn_if(std::move(used), no_initial_value) : warn_unless(false, no_initial_value);
}

// Reading the field also moves the reader past it; without this call the next field would be taken
// from these columns.
Row Row::unused_integer() const {
  in_->integer(field("unused field"));
  return *this;
}

Row Row::unused_real() const {
  // Nothing takes it, so no value of it is wrong.
  in_->real(field("unused field"));
  return *this;
}

Row Row::word(std::string_view name, bool& matches, std::string_view keyword,
              OtherWords other) const {
  const std::string found = this->keyword(name);
  matches = found == keyword;
  // This replaces `other` as a whole, so for "ON" and "OFF" a caller that sets also_meant or
  // any_word must set `otherwise` too.
  if (keyword == "ON" && other.otherwise.empty()) other = switch_words();
  if (keyword == "OFF" && other.otherwise.empty()) other = off_switch_words();
  check_keyword(found, {keyword}, other);
  return *this;
}

Row Row::word(std::string_view name, bool& on, std::string& as_written) const {
  as_written = in_->word(field(name));
  // A view into as_written, which keeps its leading blanks and must not change before the check
  // below.
  const std::string_view found = trim_left(as_written);
  on = found == "ON";
  check_keyword(found, {"ON"}, switch_words());
  return *this;
}

Row Row::short_word(std::string_view name, bool& on) const {
  const std::string found = in_->word(field(name));
  // The blank is part of the test: a field ending in "X ON" sets the switch, one ending in "XON"
  // does not.
  on = found.ends_with(" ON");
  // Only the last three columns count, so "ON" with a blank before it is right.
  check_keyword(on ? "ON" : trim_left(found), {"ON"}, switch_words());
  return *this;
}

Row Row::selection(std::string_view name, std::vector<int>& selected, int number) const {
  const std::string found = keyword(name);
  // Only appends: entries already in the list stay, and the order follows the calls.
  if (found == "ON") selected.push_back(number);
  check_keyword(found, {"ON"}, switch_words());
  return *this;
}

Row Row::label(std::string_view name, std::string& value) const {
  constexpr int width = CardReader::label_width;
  // next_row has already skipped the label, so this goes back to column 1. The reader then stands
  // at the first field again, which is why a label read after a field would make the fields start
  // over.
  value = right_justify(in_->tab(1).word(field(name), width), width);
  return *this;
}

Row Row::text(std::string_view name, std::string& value) const {
  value = in_->text(field(name), CardReader::text_width);
  return *this;
}

Row Row::file_name(std::string_view name, std::string& file_name) const {
  text(name, file_name).warn_unless(file_name.find('\t') == std::string::npos, tab_in_name);
  const std::string_view line = in_->line();
  constexpr auto last = static_cast<std::size_t>(CardReader::label_width + CardReader::text_width);
  // With `last` at 80, these are columns 80 and 81. Only when both are filled does a name cross
  // the edge; a blank in either means that it ended in time. The size test makes both indexes
  // valid.
  const bool runs_on = line.size() > last && line[last - 1] != ' ' && line[last] != ' ';
  return warn_unless(!runs_on, name_past_field);
}

Row Row::input_file(std::string_view name, std::string& file_name) const {
  this->file_name(name, file_name);
  // Registers the name as it was read, before the next line replaces it with what the notes return
  // for it.
  notes_->name_file(file_name, FileRole::input, card_, place());
  file_name = notes_->input_file(file_name, place());
  return *this;
}

Row Row::output_file(std::string_view name, std::string& file_name) const {
  this->file_name(name, file_name);
  notes_->name_file(file_name, FileRole::output, card_, place());
  return *this;
}

Row Row::expect(bool condition, std::string_view reason) const {
  return expect(condition, reason, bearing_);
}

Row Row::expect(bool condition, std::string_view reason, SetupNotes::Bearing bearing) const {
  if (!condition) notes_->doubt(place(), reason, bearing);
  return *this;
}

// One warning says where to look; a second of the same field would only repeat the place.
bool Row::warned_of() const {
  // Compares with the latest warning only, which is enough while a field's checks follow its
  // reading directly. Warnings queued by warn_if are not seen here.
  const InputWarnings* warnings = in_->warnings();
  if (warnings == nullptr || warnings->all().empty()) return false;
  const Place& last = warnings->latest_place();
  const Place here = place();
  return last.file == here.file && last.line == here.line && last.first_column == here.first_column;
}

Row Row::warn_unless(bool condition, std::string_view reason) const {
  if (!condition && in_->warnings() != nullptr && !warned_of()) in_->warn(reason);
  return *this;
}

Row Row::warn_if(UseOfValue applies, std::string_view reason) const {
  if (!warned_of())
    pending_->warnings.push_back({in_->place(), std::move(applies), std::string(reason)});
  return *this;
}

Row Row::require(bool condition, std::string_view reason) const {
  in_->require(condition, reason);
  return *this;
}

// The place is stored now because the reader will have moved on. The condition runs in finish, so
// whatever it refers to must live until then and be captured by reference to show later values.
Row Row::require_later(std::function<bool()> condition, std::string_view reason) const {
  pending_->deferred.push_back({in_->place(), std::move(condition), std::string(reason)});
  return *this;
}

// The condition is settled now, and only the question of use waits. `used` must hold a function,
// since calling an empty one throws std::bad_function_call.
Row Row::require_if_used(bool condition, UseOfValue used, std::string_view reason) const {
  if (!condition)
    pending_->unusable.push_back({in_->place(), std::move(used), std::string(reason)});
  return *this;
}

// Stores the line and the card without columns, for messages about the whole line.
Row Row::keep_place(Place& place) const {
  place = {.file = in_->file_name(), .line = in_->line_number(), .field = describe_card(card_)};
  return *this;
}

void CardReader::heading(std::string_view card) {
  card_ = card;
  // Both lines are kept because check_name_line judges from their shape whether the cards and
  // lines still agree.
  for (std::string& line : heading_text_) line = in_.next_line(describe_card(card_)).line();
  first_row_ = true;
}

TextReader& CardReader::next_line() {
  in_.next_line(describe_card(card_));
  if (name_lines_) check_name_line();
  return in_;
}

Row CardReader::next_row() {
  // The Row views card_ and points into this reader, so it must not be used after the next heading
  // or outlive the reader.
  return {next_line().skip(label_width), card_, pending_, notes_, ranges_, bearing_};
}

// By custom a card begins with a blank line and a heading, and its data lines hold the name in
// columns 9-80. A line left out makes the last name of its card be read from the blank line, and
// the next card's heading from its heading and its first name; a line too many makes the next
// card's heading be read from that line and the blank one.
void CardReader::check_name_line() {
  const auto blank = [](std::string_view line) { return trim(line).empty(); };
  const auto holds_name = [&](std::string_view line) {
    return blank(columns(line, 1, label_width)) && !blank(line);
  };
  const int line = in_.line_number();
  // The heading is judged once, at the first data line of its card; later lines of the card skip
  // both tests.
  const bool first = std::exchange(first_row_, false);
  // Say a card asks for two names but has one. Its second is read from the blank line, and the
  // next card then takes its heading as the blank line and its first name as the heading. The
  // refusal points at the blank line, where the shift began to show.
  if (first && blank_name_line_ && !blank(heading_text_[0]) && holds_name(heading_text_[1])) {
    blank_name_line_->reject(
        "is blank where the card's last name is read, and the next card begins on the line below "
        "with its heading and a name, not with a blank line and its heading: a line is missing "
        "from this card or one before it, or a count asks for one line more than there is");
  }
  if (first && holds_name(heading_text_[0]) && blank(heading_text_[1])) {
    const Place start{
        .file = in_.file_name(), .line = line - heading_lines, .field = describe_card(card_)};
    start.reject(
        "holds a name where the card's blank line should stand, and the blank line stands below "
        "it: a card before it has a line more than is read, or a count asks for one line less "
        "than there is");
  }
  // Only the data line directly before counts, so the memory is renewed at each line. heading
  // leaves it alone, which lets it reach from the last line of one card to the first of the next.
  blank_name_line_.reset();
  if (blank(in_.line())) {
    blank_name_line_ = Place{.file = in_.file_name(), .line = line, .field = describe_card(card_)};
  }
}

// Must be called before the fields are read, as matrix does, because a long row moves the reader
// on to continuation lines.
void CardReader::note_row_label(int number) {
  const int column = in_.line_number() > 0 ? 1 : 0;
  Place place{.file = in_.file_name(), .line = in_.line_number(), .field = describe_card(card_)};
  place.first_column = column;
  place.last_column = label_width;
  // Padded so that the text fills all 8 columns even when the line is shorter.
  place.text = pad_right(columns(in_.line(), 1, label_width), label_width);
  row_labels_.push_back({card_, number, std::move(place)});
}

// Call it once all cards are read: the conditions are evaluated here, in the order in which they
// were queued.
void CardReader::finish() const {
  for (const DeferredCheck& check : pending_.deferred)
    check.place.require(check.holds(), check.reason);
}

// Needs a model whose settings are derived, since `used` and `applies` ask it. The queues are not
// emptied, so a second call would give the warnings again.
void CardReader::check_used_values(const Model& model) const {
  for (const UnusableValue& value : pending_.unusable) {
    value.place.require(!value.used(model), value.reason);
  }
  InputWarnings* const sink = in_.warnings();
  // Without a place for warnings these are dropped, but the checks above have been made by then.
  if (sink == nullptr) return;
  for (const DeferredWarning& warning : pending_.warnings) {
    if (warning.applies(model)) sink->add(warning.place, warning.reason);
  }
}

}  // namespace pelmaridon
