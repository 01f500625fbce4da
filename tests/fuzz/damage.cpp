/*
 * Lists the possible damages of a text file as values, which `apply` later carries out on a copy
 * of that file. Field damages and word flips share one path: each line is split into fields, a
 * function proposes texts for each field, and each text that differs from the present one becomes
 * a damage. A field is itself a `Damage` that holds its present text, so only the text has to be
 * exchanged. Binary files take another way, through `patch_records`, which overwrites bytes in
 * place.
 */
#include "fuzz/damage.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "support/number_parser.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using enum Damage::Kind;
using Texts = std::vector<std::string>;

// The width also tells what a field is: 72 marks a file name in `awkward_values`, and 8 a field to
// be justified right in `replace_fields`. The three must stay different.
constexpr int field_width = 8;
constexpr int format_width = 9;
constexpr int name_width = 72;

Texts awkward_integers(int value) {
  Texts texts{"", "-1", "1", "2", "3", "7", "25", "-9", "999", "99999999", "-9999999", "abc"};
  // The neighbours and the negative of the present value: 12 gives 11, 13 and -12.
  for (const int near : {value - 1, value + 1, -value}) texts.push_back(std::to_string(near));
  return texts;
}

Texts awkward_reals(double value) {
  Texts texts{"",    "0.0",  "-1.0",  "1.0",   "-999.0", "9999.0", "1.0E-6", "1E-300",
              "1E9", "1E30", "-1E30", "1E308", "-1E308", "NaN",    "abc"};
  // Multiples of 0 would all be 0 again.
  if (value == 0) return texts;
  // Two small changes and two large ones: 50 gives 5, 49, 51 and 500.
  for (const double factor : {0.1, 0.98, 1.02, 10.0}) {
    texts.push_back(Record().scaled_exponent(factor * value, field_width, 2).str());
  }
  return texts;
}

std::vector<Texts> word_families() {
  return {{"ON", "OFF"},        {"FRESH", "SALT"},
          {"STEPPED", "TRAP"},  {"TERM", "ET"},
          {"DETAIL", "SIMPLE"}, {"UPWIND", "QUICKEST", "ULTIMATE"},
          {"MANN", "CHEZY"},    {"TKE", "TKE1", "NICK", "RNG", "PARAB", "HMN"},
          {"IMP", "EXP"},       {"POINT", "LINE"},
          {"DOWN", "LAT"},      {"DISTR", "DENSITY", "SPECIFY"},
          {"B", "FLOW", "ZGT"}, {"RIVER", "LAKE", "ESTUARY"}};
}

/// A field, as the damage that would leave it as it is.
using Field = Damage;

// `length` keeps the full width even where the line ends sooner and the text is shorter; `apply`
// then fills the field up to that width.
Field field_at(const std::string& file, int number, const std::string& line, int column,
               int length) {
  return {replace_text, file, number, column, length, line.substr(column - 1, length)};
}

/// The fields of one line.
std::vector<Field> split(const std::string& file, int number, const std::string& line,
                         bool comma_separated) {
  std::vector<Field> fields;
  const auto add = [&](std::size_t start, std::size_t length) {
    fields.push_back(
        field_at(file, number, line, static_cast<int>(start) + 1, static_cast<int>(length)));
  };
  if (comma_separated) {
    for (std::size_t start = 0; start < line.size();) {
      // Without a further comma the field runs to the end of the line. Two commas in a row give an
      // empty field, but a comma at the very end gives none after it.
      const std::size_t end = std::min(line.find(',', start), line.size());
      add(start, end - start);
      start = end + 1;
    }
  } else if (line.size() > field_width && (line.ends_with(".npt") || line.ends_with(".opt"))) {
    add(field_width, name_width);
  } else {
    // The search includes the blank before the parenthesis, so the field starts one place further
    // on, at the parenthesis itself.
    if (const std::size_t format = line.find(" ("); format != std::string::npos) {
      add(format + 1, format_width);
    }
    // A line of 20 columns gives columns 13-20, then 5-12, and leaves out the first 4. The
    // condition also keeps the unsigned subtraction from wrapping below 0.
    for (std::size_t end = line.size(); end >= field_width; end -= field_width) {
      add(end - field_width, field_width);
    }
  }
  return fields;
}

/// The damages that put each of `replacements(field)` into each field.
std::vector<Damage> replace_fields(const ScratchDirectory& files, const std::string& file,
                                   Texts (*replacements)(const Field&)) {
  const std::vector<std::string> lines = files.read_lines(file);
  const bool comma_separated =
      file == "hm_habitat.npt" || (!lines.empty() && lines.front().starts_with('$'));
  std::vector<Damage> damages;
  int number = 0;
  for (const std::string& line : lines) {
    for (const Field& field : split(file, ++number, line, comma_separated)) {
      for (const std::string& text : replacements(field)) {
        // Putting in what is there already would be a run without damage. This also lets a word
        // family contain the word itself.
        if (text == trim(field.text)) continue;
        Damage& damage = damages.emplace_back(field);
        // Between commas a text may change the length of its line. In fixed columns it is padded
        // to the width of the field, or all that follows would shift.
        if (comma_separated) {
          damage.text = text;
        } else {
          damage.text =
              (field.length == field_width ? right_justify : pad_right)(text, field.length);
        }
      }
    }
  }
  return damages;
}

// The order of the tests matters: names and formats are told apart before any parsing, and
// integers are tried before reals, since "12" could be read as either. Blank fields and other
// words get no replacements.
Texts awkward_values(const Field& field) {
  const std::string_view text = trim(field.text);
  if (field.length == name_width) return {"", ".", "absent.npt", "absent/file.opt", "graph.npt"};
  if (text.starts_with('(')) {
    return {"", "(I10)", "(F0.0)", "(F10.99)", "(E1.9)", "(G10.0)", "(9PE10.3)", "(%s%n)"};
  }
  if (text.empty()) return {};
  if (const std::optional<int> whole = parse_integer(text)) return awkward_integers(*whole);
  if (const std::optional<double> real = parse_real(text)) return awkward_reals(*real);
  return {};
}

Texts words_of_its_kind(const Field& field) {
  for (const Texts& family : word_families()) {
    if (std::ranges::count(family, trim_left(field.text)) > 0) return family;
  }
  return {};
}

}  // namespace

void Damage::apply(const ScratchDirectory& files) const {
  if (kind == remove_file) {
    std::filesystem::remove(files.path(file));
    return;
  }
  std::string contents;
  int number = 0;
  for (std::string& next : files.read_lines(file)) {
    if (++number == line) {
      if (kind == cut_before_line) break;
      if (kind == drop_line) continue;
      // Adds the first copy; the statement after these tests adds the second.
      if (kind == double_line) contents.append(next).push_back('\n');
      // `replace` stops at the end of the line if fewer than `length` characters are left, but the
      // column itself must not lie beyond that end.
      if (kind == replace_text) next.replace(column - 1, length, text);
    }
    contents.append(next).push_back('\n');
  }
  files.write(file, contents);
}

std::string Damage::describe() const {
  if (kind == remove_file) return file + " missing";
  const std::string place = file + ':' + std::to_string(line);
  if (kind == cut_before_line) return place + " and all after it cut";
  if (kind == drop_line) return place + " dropped";
  if (kind == double_line) return place + " doubled";
  return place + ':' + std::to_string(column) + "=\"" + std::string(trim(text)) + '"';
}

// A file of 10 lines gives 31 damages: one for the missing file and three for each line.
std::vector<Damage> line_damages(const ScratchDirectory& files, const std::string& file) {
  std::vector<Damage> damages{{remove_file, file}};
  const int count = static_cast<int>(files.read_lines(file).size());
  for (int line = 1; line <= count; ++line) {
    for (const Damage::Kind kind : {cut_before_line, drop_line, double_line}) {
      damages.push_back({kind, file, line});
    }
  }
  return damages;
}

std::vector<Damage> field_damages(const ScratchDirectory& files, const std::string& file) {
  return replace_fields(files, file, awkward_values);
}

std::vector<Damage> word_flips(const ScratchDirectory& files, const std::string& file) {
  return replace_fields(files, file, words_of_its_kind);
}

// The records are views into `file`, so its bytes may change but its size must not. The file must
// hold at least one record, each with its length in four bytes before and after the contents.
std::string patch_records(std::string file, std::string_view patches) {
  std::vector<std::string_view> records;
  constexpr std::size_t length_field = sizeof(std::uint32_t);
  for (std::string_view rest = file; !rest.empty(); rest.remove_prefix(records.back().size())) {
    std::uint32_t length = 0;
    std::memcpy(&length, rest.data(), length_field);
    records.push_back(rest.substr(0, length + 2 * length_field));
  }
  // Bytes left over after the last whole patch are ignored.
  for (; patches.size() >= record_patch_size; patches.remove_prefix(record_patch_size)) {
    std::uint32_t place = 0;
    std::memcpy(&place, patches.data(), sizeof place);
    // A place of 1282 is 5 * 256 + 2: record 2, counted from 0, at offset 5 * 4 = 20. If that
    // record has 16 bytes of contents, 24 in all, this hits its closing length, and only 4 of the
    // 8 new bytes are written, so the next record stays as it is.
    const std::string_view record = records[place % 256 % records.size()];
    const std::size_t offset = place / 256 * length_field % record.size();
    const std::string_view bytes = patches.substr(sizeof place, record_patch_size - sizeof place);
    bytes.copy(&file[record.data() - file.data() + offset], record.size() - offset);
  }
  return file;
}

std::vector<Damage> draw(const std::vector<Damage>& damages, int count, std::mt19937& random) {
  std::vector<Damage> drawn;
  while (!damages.empty() && std::ssize(drawn) < count) {
    // Takes the remainder of the raw number because the standard distributions may give different
    // results from one library to another.
    drawn.push_back(damages[random() % damages.size()]);
  }
  return drawn;
}

}  // namespace pelmaridon
