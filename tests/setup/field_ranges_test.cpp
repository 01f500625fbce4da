// Every real field of the cards is held to a range from the table beside its cards, and the
// documents of the cards give the same range.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/paths.hpp"
#include "setup/control_cards.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

/// The lines of the documents of the control file that are rows of tables.
std::vector<std::string> document_rows() {
  std::vector<std::string> rows;
  for (const fs::directory_entry& entry : fs::directory_iterator(example_path("../docs/input"))) {
    if (!entry.path().filename().string().starts_with("control-file")) continue;
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      if (line.starts_with('|')) rows.push_back(line);
    }
  }
  return rows;
}

/// Whether a row gives `name` among its fields, in one of its first three cells; its meaning may
/// name other fields.
bool gives(const std::string& row, const std::string& name) {
  std::size_t end = 0;
  for (int cell = 0; cell < 3 && end != std::string::npos; ++cell) end = row.find('|', end + 1);
  return row.substr(0, end).find(name) != std::string::npos;
}

/// The row that gives `field`, or a family of fields by its end, as `..._dates` does.
const std::string* row_of(const std::vector<std::string>& rows, std::string_view field) {
  std::vector<std::string> names{'`' + std::string(field) + '`'};
  for (std::size_t at = field.find('_'); at != std::string_view::npos;
       at = field.find('_', at + 1)) {
    names.push_back("`..." + std::string(field.substr(at)) + '`');
  }
  for (const std::string& name : names) {
    for (const std::string& row : rows) {
      if (gives(row, name)) return &row;
    }
  }
  return nullptr;
}

TEST(FieldRanges, TheDocumentsOfTheCardsGiveTheRangeOfEveryField) {
  const std::vector<std::string> rows = document_rows();
  ASSERT_FALSE(rows.empty());
  for (const FieldTable table : control_file_ranges()) {
    for (const FieldRange& range : table) {
      // A row of several fields may give several ranges, in their order.
      const std::string text = range_text(range.bound);
      const std::string* row = row_of(rows, range.field);
      const bool shown = row != nullptr && (row->find("| " + text + " |") != std::string::npos ||
                                            row->find(" " + text + ";") != std::string::npos ||
                                            row->find("; " + text + " |") != std::string::npos);
      EXPECT_TRUE(shown) << range.field << " should show | " << text
                         << " | in its row: " << (row == nullptr ? "none" : *row);
    }
  }
}

/// A real field that no table has is a fault of the program: the reader does not take it.
TEST(FieldRanges, AFieldWithoutARangeIsNotRead) {
  CardReader cards(TextReader::from_text("cards", "\nheading\nrow          1.0\n"),
                   control_file_ranges());
  double value = 0;
  EXPECT_THROW(cards.single("a card").real("no_such_field", value), std::logic_error);
  CardReader known(TextReader::from_text("cards", "\nheading\nrow          1.0\n"),
                   control_file_ranges());
  EXPECT_NO_THROW(known.single("a card").real("water_extinction", value));
  EXPECT_EQ(value, 1.0);
}

/// Each case reads every card of its control file, with all its families of groups, and a field
/// that no table has would stop it.
TEST(FieldRanges, EveryCaseReadsAllItsFieldsWithTheirRanges) {
  for (const std::string& source :
       {test_data_path("everything"), test_data_path("cascade"),
        test_data_path("reservoir-quality"), example_path("estuary"), example_path("river"),
        example_path("reservoir-water-quality")}) {
    SCOPED_TRACE(source);
    SetupNotes notes;
    InputWarnings warnings;
    EXPECT_NO_THROW(read_model_setup(Directory(source), notes, warnings));
    for (const InputWarning& warning : warnings.all()) ADD_FAILURE() << warning.line();
  }
}

}  // namespace
}  // namespace pelmaridon
