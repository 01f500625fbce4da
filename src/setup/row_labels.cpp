/*
 * Finds the place where a table of the control file has slipped against its numbering. The three
 * builders turn the labels of a Model into RowNames, whose entry at index row - 1 lists what fits
 * that row. check_row_labels then walks the rows read for one card and warns once, when a label
 * does not fit its own row but does fit another. Both sides pass through comparable, so case and
 * outer blanks make no difference.
 */
#include "setup/row_labels.hpp"

#include <algorithm>

#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr std::size_t label_width = 8;

/// A label as it may be typed: its letters, without blanks, in capitals.
std::string comparable(std::string_view label) { return to_upper(trim(label)); }

// Without a comma find gives npos, so min covers that case too and cuts the text to eight
// characters: "Phosphate, mg/l" becomes "Phosphat".
std::string before_comma(std::string_view name) {
  return std::string(name.substr(0, std::min(name.find(','), label_width)));
}

std::vector<std::string> names_of(std::initializer_list<std::string_view> texts) {
  std::vector<std::string> names;
  for (const std::string_view text : texts) {
    // A blank text is dropped, so a row without a name gets an empty list, which no label fits.
    if (!comparable(text).empty()) names.push_back(comparable(text));
  }
  return names;
}

// Rows count from 1, and the caller keeps row within names.
bool fits(const RowNames& names, int row, const std::string& label) {
  return std::ranges::find(names[row - 1], label) != names[row - 1].end();
}

/// Another row whose name this is; 0 when there is none.
int other_row(const RowNames& names, int row, const std::string& label) {
  for (int other = 1; other <= static_cast<int>(names.size()); ++other) {
    if (other != row && fits(names, other, label)) return other;
  }
  return 0;
}

}  // namespace

RowNames constituent_labels(const Model& model) {
  RowNames names;
  for (const ConstituentLabels& c : model.labels.constituents) names.push_back(names_of({c.label}));
  return names;
}

RowNames constituent_names(const Model& model) {
  RowNames names;
  for (const ConstituentLabels& c : model.labels.constituents) {
    names.push_back(names_of({before_comma(c.output_name)}));
  }
  return names;
}

RowNames derived_names(const Model& model) {
  RowNames names;
  for (const OutputVariable& d : model.labels.derived) {
    names.push_back(names_of({before_comma(d.output_name)}));
  }
  return names;
}

void check_row_labels(const std::vector<RowLabel>& rows, std::string_view card,
                      const RowNames& names, std::string_view what, InputWarnings& warnings) {
  for (const RowLabel& row : rows) {
    if (row.card != card || row.number < 1 || row.number > static_cast<int>(names.size())) continue;
    const std::string label = comparable(row.place.text);
    if (label.empty() || fits(names, row.number, label)) continue;
    const int other = other_row(names, row.number, label);
    if (other == 0) continue;

    // May be empty; the message then leaves out the expected name, as front() needs an element.
    const std::vector<std::string>& expected = names[row.number - 1];
    const std::string of_row = std::string(what) + ' ' + std::to_string(row.number);
    warnings.add(row.place, "is the label of " + std::string(what) + ' ' + std::to_string(other) +
                                ", but the row is read for " + of_row +
                                (expected.empty() ? "" : ", \"" + expected.front() + '"') +
                                ": a line is missing or extra above");
    return;
  }
}

}  // namespace pelmaridon
