#pragma once

// The layout of the control file. Nothing but its position identifies a card: two lines of
// heading, then data lines that hold a label of 8 columns and fields of 8 columns.

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/natural_ranges.hpp"
#include "model/waterbody.hpp"
#include "setup/setup_notes.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {

/// The range of a field, in the unit of its file: a value beyond it is no rare event but most
/// likely another unit, and is warned of at start; the run still takes it as read. The tables of
/// ranges stand beside the cards that read the fields, and the documents of the cards show them.
struct FieldRange {
  std::string_view field;
  natural::Bound bound;
  /// Held to its range where it is taken up, with what other inputs give of the same quantity,
  /// such as an initial value with the profiles.
  bool checked_later = false;
};

/// The ranges of the fields of a stretch of cards.
using FieldTable = std::span<const FieldRange>;

/// The range as the documents of the cards give it, in the unit of the field: for example "0 to 1",
/// "up to 10", or words where the bounds have no numbers.
std::string range_text(const natural::Bound& bound);

/// The range of `field` among `tables`; none if no table has it.
const FieldRange* find_field_range(std::span<const FieldTable> tables, std::string_view field);

/// The range of `field` among `tables`. A field read without one is a fault of the program, which
/// throws std::logic_error naming the field and `whose`, such as "of the aerators".
const FieldRange& range_of_field(std::span<const FieldTable> tables, std::string_view field,
                                 std::string_view whose);

/// The warning of a value beyond its field's range, which the run takes as it stands; none
/// within it.
std::optional<std::string> beyond_range(const FieldRange& range, double value);

/// A check of a field against cards that come after it.
struct DeferredCheck {
  Place place;
  std::function<bool()> holds;
  std::string reason;
};

struct Model;

/// Whether a run, with all its settings derived, uses some value.
using UseOfValue = std::function<bool(const Model&)>;

/// A value that is an error only in a run that uses it.
struct UnusableValue {
  Place place;
  UseOfValue used;
  std::string reason;
};

/// The label columns of a row of a table, kept to be compared with the name of what the row is read
/// for once the name table is known. Only they show where a line is missing or extra.
struct RowLabel {
  std::string card;
  int number = 0;  ///< of the row
  Place place;     ///< of the label, with its text
};

/// A warning that holds only if the run, with all its settings derived, turns out as `applies`
/// says.
struct DeferredWarning {
  Place place;
  UseOfValue applies;
  std::string reason;
};

struct PendingChecks {
  std::vector<DeferredCheck> deferred;
  std::vector<UnusableValue> unusable;
  std::vector<DeferredWarning> warnings;
};

/// What a word field means when it holds none of its keywords, for the warning that says so.
struct OtherWords {
  /// What the run does then, such as "the switch stays off".
  std::string_view otherwise;
  /// Words that name that default on purpose, like "OFF" beside "ON". A blank field is one too.
  std::vector<std::string_view> also_meant = {};
  /// Every other word names that default, as for a choice between methods in which the default
  /// is a method of its own: then only a keyword typed out of place or in lower case is warned of.
  bool any_word = false;
};

/// The data line in hand. Each call reads the next field, so a chain reads like the card:
///
///     row.word("ice_switch", ice.on).real("ice_albedo", ice.albedo);
///
/// A word counts only when it is right-justified and in capitals.
class Row {
 public:
  Row(TextReader& in, std::string_view card, PendingChecks& pending, SetupNotes& notes,
      std::span<const FieldTable> ranges, SetupNotes::Bearing bearing = SetupNotes::Bearing::any)
      : in_(&in),
        card_(card),
        pending_(&pending),
        notes_(&notes),
        ranges_(ranges),
        bearing_(bearing) {}

  /// A whole number, held to the range of its field as a real is.
  Row integer(std::string_view name, int& value) const;

  /// A real, held to the range of its field in the tables of the cards. A field that no table
  /// has is a fault of the program, not of the input.
  Row real(std::string_view name, double& value, int implied_decimals = 0) const;

  /// A whole number from 0 on.
  Row count(std::string_view name, int& value) const;

  /// A count that may not exceed another, which is called `extent_name`.
  Row count(std::string_view name, int& value, std::string_view extent_name, int extent) const;

  /// A rate or a velocity that the file gives per day, and the model holds per second.
  Row per_day(std::string_view name, double& per_second) const;

  /// A rate of growth, respiration, mortality or decay, given per day. Below 0 it runs its process
  /// backwards, which is warned of.
  Row rate(std::string_view name, double& per_second) const;

  /// A half-saturation, a stoichiometric ratio or another real that means nothing below 0, which
  /// is warned of.
  Row amount(std::string_view name, double& value) const;

  /// A share of a whole, which means nothing outside 0 to 1; a value there is warned of.
  Row share(std::string_view name, double& value) const;

  /// A value from 0 on, -1 for a vertical profile, or less for a longitudinal one. A value
  /// between -1 and 0 asks for nothing, which is warned of if the run simulates the quantity, as
  /// `used` says; without it, always.
  Row initial_value(std::string_view name, InitialValue& initial, UseOfValue used = {}) const;

  /// A number that nothing uses; it has to be a number all the same.
  Row unused_integer() const;
  Row unused_real() const;

  /// A switch that is set by `keyword`, and cleared by any other word. A word that is no keyword
  /// of the field is warned of, unless `other` names it as a word for the default.
  Row word(std::string_view name, bool& matches, std::string_view keyword = "ON",
           OtherWords other = {}) const;

  /// A switch that "ON" sets, whose word is also kept as it stands.
  Row word(std::string_view name, bool& on, std::string& as_written) const;

  /// Like `word`, but blind to all except the last three columns of the field.
  Row short_word(std::string_view name, bool& on) const;

  /// Appends `number` to a list when the word is "ON".
  Row selection(std::string_view name, std::vector<int>& selected, int number) const;

  /// One of several words; any other leaves `value` as it is, which `other` describes.
  template <class Enum>
  Row choice(std::string_view name, Enum& value,
             std::initializer_list<std::pair<std::string_view, Enum>> keywords,
             const OtherWords& other = {}) const {
    const std::string found = keyword(name);
    std::vector<std::string_view> texts;
    for (const auto& [text, meaning] : keywords) {
      texts.push_back(text);
      if (found == text) value = meaning;
    }
    check_keyword(found, texts, other);
    return *this;
  }

  /// The label columns, right-justified. Read them before any field.
  Row label(std::string_view name, std::string& value) const;

  /// The 72 columns after the label, without their trailing blanks.
  Row text(std::string_view name, std::string& value) const;

  /// The same columns as the name of a file. A name that runs on past them is warned of.
  Row file_name(std::string_view name, std::string& file_name) const;

  /// The same as the name of an input file, which the run may or may not need.
  Row input_file(std::string_view name, std::string& file_name) const;

  /// The same as the name of an output file.
  Row output_file(std::string_view name, std::string& file_name) const;

  /// Notes the field read last as a likely cause of a failure, unless the condition holds, with
  /// the bearing of its card.
  Row expect(bool condition, std::string_view reason) const;
  Row expect(bool condition, std::string_view reason, SetupNotes::Bearing bearing) const;

  /// Warns of the field read last unless the condition holds, or the field is warned of already.
  Row warn_unless(bool condition, std::string_view reason) const;

  /// Warns of the field read last once the settings of the model are derived, if they are as
  /// `applies` says, unless the field is warned of already.
  Row warn_if(UseOfValue applies, std::string_view reason) const;

  /// Rejects the field read last unless the condition holds.
  Row require(bool condition, std::string_view reason) const;

  /// The same, once all cards have been read.
  Row require_later(std::function<bool()> condition, std::string_view reason) const;

  /// The same, but only if the run turns out to use the field.
  Row require_if_used(bool condition, UseOfValue used, std::string_view reason) const;

  /// Where the field read last stands.
  Place place() const { return in_->place(); }

  /// Notes where the field read last stands, for the warnings of later stages.
  Row keep_field_place(Place& place) const {
    place = in_->place();
    return *this;
  }

  /// Notes where this line stands, for the messages of later stages.
  Row keep_place(Place& place) const;

 private:
  std::string field(std::string_view name) const;
  Row read_real(std::string_view name, double& value, int implied_decimals = 0) const;
  Row per_day_unchecked(std::string_view name, double& per_second) const;
  std::string keyword(std::string_view name) const;
  /// Warns when `found`, the word without its leading blanks, is none of the `keywords`.
  void check_keyword(std::string_view found, const std::vector<std::string_view>& keywords,
                     const OtherWords& other) const;
  /// Whether the field read last carries a warning already.
  [[nodiscard]] bool warned_of() const;
  /// Warns of the value of the field read last if it lies beyond the field's range.
  void check_range(std::string_view name, double value) const;

  TextReader* in_;
  std::string_view card_;
  PendingChecks* pending_;
  SetupNotes* notes_;
  std::span<const FieldTable> ranges_;
  SetupNotes::Bearing bearing_;
};

/// Reads cards one after the other. A card takes at least one data line, even with no items.
/// Its name serves only the messages.
class CardReader {
 public:
  static constexpr int label_width = 8;
  /// By custom a blank one and a heading.
  static constexpr int heading_lines = 2;
  /// A file name, or another text, after the label.
  static constexpr int text_width = 72;

  /// `ranges` hold the range of every numeric field that the cards read.
  explicit CardReader(TextReader in, std::vector<FieldTable> ranges = {})
      : in_(std::move(in)), ranges_(std::move(ranges)) {}

  /// What has been noted about the cards so far.
  SetupNotes& notes() { return notes_; }

  /// What the doubtful values of the cards from here on can bring about.
  void doubts_bear_on(SetupNotes::Bearing bearing) { bearing_ = bearing; }

  /// The lines of the cards, standing where the cards have brought them.
  TextReader& reader() { return in_; }

  /// Passes over the free lines with which a file begins.
  void skip_lines(int count) { in_.skip_lines(count, "opening lines"); }

  /// Passes over the heading of a card.
  void heading(std::string_view card);

  /// From here on, the cards hold a file name on each data line. A line left out of one, or one
  /// too many, shifts every later name onto the wrong card; it is refused where the lines stop
  /// having the shape of the cards.
  void expect_name_lines() { name_lines_ = true; }

  /// The next data line of the card in hand.
  Row next_row();

  /// A card of one data line.
  Row single(std::string_view card) {
    heading(card);
    return next_row();
  }

  /// A card with a line for each item, which `read(row, item)` reads.
  template <class Items, class Read>
  void table(std::string_view card, Items&& items, Read read) {
    list(card, items, read, {.per_line = 1});
  }

  /// A card with a field for each item, which `read(row, item)` reads.
  template <class Items, class Read>
  void list(std::string_view card, Items&& items, Read read, Wrap wrap = {}) {
    heading(card);
    fields(next_row(), items, read, wrap);
  }

  /// A card with a list for each of `rows`, in which `read(row, number, item)` reads a field for
  /// each of `items`. With no rows, one list still stands in the file and is passed over.
  template <class Items, class Read>
  void matrix(std::string_view card, Range rows, Items&& items, Read read, Wrap wrap = {}) {
    heading(card);
    if (rows.empty()) fields(next_row(), items, ignore_field, wrap);
    for (const int number : rows) {
      const auto read_field = [&](Row row, auto&& item) { read(row, number, item); };
      Row row = next_row();
      note_row_label(number);
      fields(row, items, read_field, wrap);
    }
  }

  /// Reads a field for each item, from where `row` stands, over as many lines as they need.
  template <class Items, class Read>
  void fields(Row row, Items&& items, Read read, Wrap wrap = {}) {
    int items_before = 0;
    for (auto&& item : items) {
      if (wrap.breaks_after(items_before++)) next_line().skip(wrap.indent);
      read(row, item);
    }
  }

  /// Where the warnings of the cards go; none when they are not given.
  [[nodiscard]] InputWarnings* warnings() const { return in_.warnings(); }

  /// Keeps the label columns of the line in hand as those of row `number` of the card in hand.
  void note_row_label(int number);

  /// The labels that `note_row_label` has kept, in file order.
  [[nodiscard]] const std::vector<RowLabel>& row_labels() const { return row_labels_; }

  /// Makes the checks that had to wait for later cards.
  void finish() const;

  /// Makes those that had to wait until the settings of the model were derived, and gives the
  /// warnings that waited for them.
  void check_used_values(const Model& model) const;

 private:
  static constexpr auto ignore_field = [](Row /*row*/, const auto& /*item*/) {};

  /// The next data line of the card in hand, the first or one that continues it.
  TextReader& next_line();
  /// Refuses the data line in hand if it and the lines before show that the lines and the cards
  /// have come apart.
  void check_name_line();

  TextReader in_;
  std::string card_;
  std::array<std::string, heading_lines> heading_text_;  ///< the lines of the card's heading
  bool first_row_ = false;  ///< no data line of the card has been read yet
  bool name_lines_ = false;
  std::optional<Place> blank_name_line_;  ///< of the data line before, if it was blank
  PendingChecks pending_;
  SetupNotes notes_;
  SetupNotes::Bearing bearing_ = SetupNotes::Bearing::any;
  std::vector<RowLabel> row_labels_;
  std::vector<FieldTable> ranges_;
};

}  // namespace pelmaridon
