// Every numeric field of the cards is held to a range from the table beside its cards, and the
// documents of the cards give the same range.

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/documented_ranges.hpp"
#include "fixtures/paths.hpp"
#include "setup/control_cards.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

TEST(FieldRanges, TheDocumentsOfTheCardsGiveTheRangeOfEveryField) {
  expect_ranges_documented("control-file", control_file_ranges());
}

/// A field that no table has is a fault of the program: the reader does not take it.
TEST(FieldRanges, AFieldWithoutARangeIsNotRead) {
  CardReader cards(TextReader::from_text("cards", "\nheading\nrow          1.0\n"),
                   control_file_ranges());
  double value = 0;
  EXPECT_THROW(cards.single("a card").real("no_such_field", value), std::logic_error);
  CardReader counts(TextReader::from_text("cards", "\nheading\nrow            1\n"),
                    control_file_ranges());
  int number = 0;
  EXPECT_THROW(counts.single("a card").integer("no_such_count", number), std::logic_error);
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
