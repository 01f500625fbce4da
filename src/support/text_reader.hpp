#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/directory.hpp"
#include "support/error.hpp"
#include "support/input_warnings.hpp"
#include "support/wrap.hpp"

namespace pelmaridon {

/// Reads a text file of fixed columns, one line at a time. (FreeRecord reads free-format values
/// from it.) The reader stands on a line and at a column; each field read moves it to the right:
///
///     in.next_line("meteorology");
///     const double day = in.real("day");
///     const double wind = in.skip(16).real("wind_speed");
///     in.require(wind >= 0.0, "must not be negative");
///
/// Lines end in LF or CR LF, and count as padded with blanks. Every failure is an InputError.
/// The `name` and `what` arguments serve only its message.
class TextReader {
 public:
  /// The width of nearly all input fields.
  static constexpr int field_width = 8;

  /// The longest line that an input may have [characters]. The longest real lines are the rows
  /// of a bathymetry file, a field for each segment: some thousands of segments of 8 to 16
  /// columns take under 100 000 characters, so ten times that is room enough, and little memory.
  static constexpr std::size_t longest_line = 1 << 20;

  /// Opens a file of the run directory, standing before its first line.
  TextReader(const Directory& directory, std::string_view name);

  /// Reads `contents` as if it were the file `name`.
  [[nodiscard]] static TextReader from_text(std::string_view name, std::string_view contents);

  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;
  ~TextReader();

  // Lines

  /// Moves to column 1 of the next line, which has to exist.
  TextReader& next_line(std::string_view what);

  /// Passes over `count` lines, which have to exist.
  TextReader& skip_lines(int count, std::string_view what);

  /// Whether no line follows the current one.
  [[nodiscard]] bool at_end();

  /// Goes back to before the first line.
  void rewind();

  /// The whole current line without its line end; valid until the reader leaves the line.
  [[nodiscard]] std::string_view line() const { return line_; }

  /// The number of the current line; 0 before the first.
  [[nodiscard]] int line_number() const { return line_number_; }

  /// From now on, warnings of what the file most likely means otherwise go to `sink`, which has
  /// to outlive the reader. Without one they are not given.
  void warn_to(InputWarnings* sink) { warnings_ = sink; }
  [[nodiscard]] InputWarnings* warnings() const { return warnings_; }

  /// Whether the field read last lies wholly after the last character of its line that is not a
  /// blank: the line ends before it, and it reads as blank.
  [[nodiscard]] bool past_line_end() const;

  /// Warns at `place()`.
  void warn(std::string_view reason) const {
    if (warnings_ != nullptr) warnings_->add(place(), reason);
  }

  /// The name under which the file was asked for.
  [[nodiscard]] const std::string& file_name() const { return file_name_; }

  // Fields of the current line

  /// Passes over `count` columns.
  TextReader& skip(int count);

  /// Moves to a column, counted from 1, in either direction.
  TextReader& tab(int column);

  /// A whole number, by the rules of `parse_integer`: a blank field is 0.
  int integer(std::string_view name, int width = field_width);

  /// A finite real, by the rules of `parse_real`: a blank field is 0.
  double real(std::string_view name, int width = field_width, int implied_decimals = 0);

  /// All `width` characters of a field as they stand, blanks included.
  std::string word(std::string_view name, int width = field_width);

  /// A field without its trailing blanks, such as a file name.
  std::string text(std::string_view name, int width);

  // Lists. They begin where the reader stands, and take further lines only as they need them.

  /// Calls `read_item(i)` for i = `first` .. `last`, with the reader at the item's first column.
  template <class ReadItem>
  void list(std::string_view name, int first, int last, Wrap wrap, ReadItem read_item) {
    for (int i = first; i <= last; ++i) {
      if (wrap.breaks_after(i - first)) next_line(name).skip(wrap.indent);
      read_item(i);
    }
  }

  /// Fills `values` from a list of reals.
  void reals(std::string_view name, std::span<double> values, Wrap wrap = {});

  /// A list of `count` reals.
  std::vector<double> reals(std::string_view name, int count, Wrap wrap = {});

  /// A list of `count` whole numbers.
  std::vector<int> integers(std::string_view name, int count, Wrap wrap = {});

  /// A list of `count` words.
  std::vector<std::string> words(std::string_view name, int count, Wrap wrap = {});

  // Checks

  /// The place of the field read last, or of the current line while none of it has been read.
  [[nodiscard]] Place place() const;

  /// Throws an InputError at `place()`.
  [[noreturn]] void reject(std::string_view reason) const;

  /// Rejects the field read last unless the condition holds.
  void require(bool condition, std::string_view reason) const {
    if (!condition) reject(reason);
  }

 private:
  TextReader(std::string_view name, std::unique_ptr<std::istream> stream);

  std::string_view take_field(std::string_view name, int width);
  template <class Number>
  void check_digits(std::string_view field, Number value) const;

  std::string file_name_;
  std::unique_ptr<std::istream> stream_;
  std::string line_;
  /// Where a line is read first: it is cut to length once, and never cleared, since clearing
  /// room for the longest line at every line would cost more than reading the line.
  std::unique_ptr<char[]> room_;
  int line_number_ = 0;
  int column_ = 1;

  std::string last_name_;
  int last_column_ = 0;  ///< where the field read last begins; 0 when there is none
  int last_width_ = 0;
  InputWarnings* warnings_ = nullptr;
};

}  // namespace pelmaridon
