#include "support/text_reader.hpp"

#include <optional>
#include <sstream>
#include <utility>

#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Why a field cannot be read as a number. A tab looks like blanks on the screen, but the fields
/// are counted in characters, and a tab is one that is no blank.
std::string unreadable(std::string_view field, std::string_view expected) {
  std::string reason(expected);
  if (field.find('\t') != std::string_view::npos)
    reason += ": the field holds a tab, which is no blank; type blanks instead";
  return reason;
}

constexpr std::string_view utf16_text =
    "the file is written in UTF-16, with two bytes to a character; save it as plain text (ASCII "
    "or UTF-8)";
constexpr std::string_view not_text = "the line holds a zero byte, which no text has";

/// The mark with which an editor may begin a file of UTF-8. The inputs need no more than ASCII,
/// which UTF-8 leaves as it is, so the mark is passed over.
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

/// A file of UTF-16 begins with its own mark, or, without one, has a zero byte beside each letter
/// of ASCII. Read byte by byte, its fields would be letters mixed with those zeros. Any other
/// zero byte shows a file that is no text at all.
std::string_view encoding_fault(std::string_view line, bool first) {
  if (first && (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF"))) {
    return utf16_text;
  }
  if (line.find('\0') == std::string_view::npos) return "";
  const auto zeros_from = [line](std::size_t start) {
    for (std::size_t i = start; i < line.size(); i += 2) {
      if (line[i] != '\0') return false;
    }
    return true;
  };
  return line.size() >= 2 && (zeros_from(0) || zeros_from(1)) ? utf16_text : not_text;
}

}  // namespace

TextReader::TextReader(std::string_view name, std::unique_ptr<std::istream> stream)
    : file_name_(trim_right(name)), stream_(std::move(stream)) {}

TextReader::TextReader(const Directory& directory, std::string_view name)
    : TextReader(name, directory.open_input(name)) {}

TextReader TextReader::from_text(std::string_view name, std::string_view contents) {
  return {name, std::make_unique<std::istringstream>(std::string(contents))};
}

TextReader::TextReader(TextReader&& other) noexcept = default;
TextReader& TextReader::operator=(TextReader&& other) noexcept = default;
TextReader::~TextReader() = default;

TextReader& TextReader::next_line(std::string_view what) {
  const auto reject = [&](const std::string& reason) {
    const Place here{.file = file_name_, .line = line_number_ + 1, .field = std::string(what)};
    here.reject(reason);
  };
  const auto reject_long = [&] {
    reject("the line is longer than " + std::to_string(longest_line) +
           " characters, which no input has");
  };
  // The line is read into room of a fixed size, so that a file without line ends is refused
  // at once instead of being read whole into memory.
  constexpr std::size_t room = longest_line + 2;
  if (!room_) room_ = std::make_unique_for_overwrite<char[]>(room);
  stream_->getline(room_.get(), static_cast<std::streamsize>(room));
  const std::streamsize taken = stream_->gcount();
  if (stream_->bad()) reject("the file cannot be read");
  if (stream_->fail() && taken == 0) reject("unexpected end of file");
  if (stream_->fail() && !stream_->eof()) reject_long();
  // The line end, when there is one, is counted but not stored.
  line_.assign(room_.get(), static_cast<std::size_t>(taken) - (stream_->eof() ? 0 : 1));
  if (stream_->eof()) stream_->clear(std::ios::eofbit);
  if (line_.ends_with('\r')) line_.pop_back();
  // The room holds a character more than a line may have, for a line end of two characters.
  if (line_.size() > longest_line) reject_long();
  if (line_number_ == 0 && line_.starts_with(utf8_mark)) line_.erase(0, utf8_mark.size());
  if (const std::string_view fault = encoding_fault(line_, line_number_ == 0); !fault.empty()) {
    reject(std::string(fault));
  }
  ++line_number_;
  column_ = 1;
  last_name_ = what;
  last_column_ = 0;
  return *this;
}

TextReader& TextReader::skip_lines(int count, std::string_view what) {
  for (int i = 0; i < count; ++i) next_line(what);
  return *this;
}

bool TextReader::at_end() {
  // A read error is no end: it is left for next_line to report.
  return stream_->peek() == std::istream::traits_type::eof() && !stream_->bad();
}

void TextReader::rewind() {
  stream_->clear();
  stream_->seekg(0);
  InputWarnings* const sink = warnings_;
  *this = TextReader(file_name_, std::move(stream_));
  warnings_ = sink;
}

TextReader& TextReader::skip(int count) { return tab(column_ + count); }

TextReader& TextReader::tab(int column) {
  column_ = column;
  return *this;
}

std::string_view TextReader::take_field(std::string_view name, int width) {
  last_name_ = name;
  last_column_ = column_;
  last_width_ = width;
  column_ += width;
  return columns(line_, last_column_, column_ - 1);
}

/// The rules join the digits of a field across its blanks, so a number typed one column off, or
/// two numbers in one field, read as one that nobody wrote.
template <class Number>
void TextReader::check_digits(std::string_view field, Number value) const {
  if (warnings_ == nullptr || trim(field).find(' ') == std::string_view::npos) return;
  std::ostringstream read_as;
  read_as.precision(15);
  read_as << value;
  warn("the digits are broken by blanks, and read together as " + read_as.str());
}

int TextReader::integer(std::string_view name, int width) {
  const std::string_view field = take_field(name, width);
  const std::optional<int> value = parse_integer(field);
  if (!value) reject(unreadable(field, "expected a whole number"));
  check_digits(field, *value);
  return *value;
}

double TextReader::real(std::string_view name, int width, int implied_decimals) {
  const std::string_view field = take_field(name, width);
  const std::optional<double> value = parse_real(field, implied_decimals);
  if (!value) reject(unreadable(field, "expected a finite number"));
  check_digits(field, *value);
  return *value;
}

std::string TextReader::word(std::string_view name, int width) {
  return pad_right(take_field(name, width), width);
}

std::string TextReader::text(std::string_view name, int width) {
  return std::string(trim_right(take_field(name, width)));
}

void TextReader::reals(std::string_view name, std::span<double> values, Wrap wrap) {
  list(name, 0, static_cast<int>(values.size()) - 1, wrap, [&](int i) { values[i] = real(name); });
}

// The vectors grow with what is read, so an absurd count meets the end of the file before it
// meets the end of the memory.

std::vector<double> TextReader::reals(std::string_view name, int count, Wrap wrap) {
  std::vector<double> values;
  list(name, 1, count, wrap, [&](int) { values.push_back(real(name)); });
  return values;
}

std::vector<int> TextReader::integers(std::string_view name, int count, Wrap wrap) {
  std::vector<int> values;
  list(name, 1, count, wrap, [&](int) { values.push_back(integer(name)); });
  return values;
}

std::vector<std::string> TextReader::words(std::string_view name, int count, Wrap wrap) {
  std::vector<std::string> values;
  list(name, 1, count, wrap, [&](int) { values.push_back(word(name)); });
  return values;
}

bool TextReader::past_line_end() const {
  return last_column_ > static_cast<int>(trim_right(line_).size());
}

Place TextReader::place() const {
  Place result{.file = file_name_, .line = line_number_, .field = last_name_};
  if (last_column_ > 0) {
    result.first_column = last_column_;
    result.last_column = last_column_ + last_width_ - 1;
    result.text = pad_right(columns(line_, result.first_column, result.last_column), last_width_);
  }
  return result;
}

void TextReader::reject(std::string_view reason) const { place().reject(reason); }

}  // namespace pelmaridon
