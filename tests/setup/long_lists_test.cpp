// Lists that run over several lines, which none of the cases has.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/error_message.hpp"
#include "setup/control_cards.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A card takes a blank line and a heading before its rows, which is why the counts below have the
// form 2 + rows. Blank rows leave their values unset but still have to be there.
std::string blank_lines(int count) { return std::string(count, '\n'); }

// A field is eight characters wide.
std::string blank_fields(std::size_t count) { return std::string(8 * count, ' '); }

CardReader cards_of(const std::string& text) {
  return CardReader(TextReader::from_text("cards", text), control_file_ranges());
}

/// The reader has to stand at the end of its text.
void expect_end(CardReader& cards) {
  // A line left over would be returned here without an error, so this catches a reader that takes
  // too few lines; one that takes too many fails earlier.
  EXPECT_THAT(error_message([&] { cards.next_row(); }), HasSubstr("unexpected end of file"));
}

Model model_of_ten_waterbodies(GridDimensions size) {
  // Ten is the smallest count that does not fit on a line of nine. The group counts of the caller
  // are kept.
  size.waterbody_count = size.branch_count = 10;
  size.segment_count = 30;
  size.layer_count = 3;
  return make_model(size);
}

TEST(LongLists, TakeOneLineForUpToNineItemsEvenForNone) {
  // The 99 stands where a tenth item would be and must be passed over: with ten items, the last
  // comes from the line that follows.
  const std::string nine =
      "label          1       2       3       4       5       6       7"
      "       8       9      99\n";
  CardReader cards = cards_of("\nnone\n  not read at all\n\nnine\n" + nine + "\nten\n" + nine +
                              "label         10\n");
  // A count of 0 still uses up one line, the one that says it is not read.
  for (const int count : {0, 9, 10}) {
    cards.list("list", one_to(count), [](Row row, int expected) {
      int value = 0;
      row.integer("snapshot_segments", value);
      EXPECT_EQ(value, expected);
    });
  }
  expect_end(cards);
}

TEST(LongLists, RowsWithANameOfTheirOwnContinueInColumnOne) {
  const int constituents = 22;
  // The tenth value stands in the first eight columns of the second line, where other lists have a
  // label.
  const std::string unlabelled = "name\n      ON\n";
  const std::string labelled = "name\n      ON      ON\n";
  // The text follows the order in which read_constituent_cards takes its cards, so one line too
  // many or too few shifts everything behind it.
  std::string text = blank_lines(3) + blank_lines(2 + constituents);
  text += blank_lines(2) + unlabelled + blank_lines(2 * 22);                // derived variables
  text += blank_lines(2 + 2 * 72) + unlabelled;                             // fluxes
  text += blank_lines(2 + 2 * constituents);                                // initial values
  text += blank_lines(2) + labelled + blank_lines(2 * (constituents - 1));  // output
  text += blank_lines(3 * (2 + 2 * constituents));                          // branches' inflows
  text += blank_lines(2 + constituents);                                    // no tributary

  Model model = model_of_ten_waterbodies({});
  CardReader cards = cards_of(text);
  read_constituent_cards(cards, model);
  expect_end(cards);
  const WaterbodyOutputs& tenth = model.waterbodies(10).outputs;
  EXPECT_TRUE(tenth.derived_output_switch(1));
  // The 72 fluxes before it take two blank lines each, so the ON belongs to flux 73.
  EXPECT_THAT(tenth.kinetic_flux_output_list, ElementsAre(73));
  EXPECT_TRUE(tenth.constituent_output_switch(1));
  // Waterbody 9 has the last field of the first line, which is blank, so the ON has not slipped
  // back by one.
  EXPECT_FALSE(model.waterbodies(9).outputs.derived_output_switch(1));
  EXPECT_EQ(tenth.constituent_output_word(1), "      ON");
  EXPECT_EQ(model.waterbodies(9).outputs.derived_output_word(1), "        ");
}

TEST(LongLists, FoodPreferencesHaveEightToALine) {
  // The eight blank fields are the label and seven preferences, so 0.8 is the eighth. The 9.9
  // behind it must be ignored, and the ninth comes after the label of the next line.
  const std::string preferences = blank_fields(8) + "     0.8     9.9\nlabel        0.9\n";
  // That row lists ten waterbodies and so takes two lines.
  const int presence_cards = 3 * (2 + 2);  // a family without groups still has one row
  std::string text = blank_lines(2 + 10) + blank_lines(5 * 3);    // extinction, generic, solids
  text += blank_lines(3 * (2 + 9));                               // algae
  text += blank_lines(presence_cards + 4 * 3);                    // epiphyton
  // Nine algal groups need two lines for each zooplankton group: the blank pair is for group 1,
  // and the preferences are for group 2.
  text += blank_lines(2 + 2) + blank_lines(2 + 2) + preferences;  // zooplankton
  text += blank_lines(3 * (2 + 2));
  text += blank_lines(presence_cards + 6 * 3);  // macrophytes

  Model model = model_of_ten_waterbodies({.algal_group_count = 9, .zooplankton_group_count = 2});
  CardReader cards = cards_of(text);
  read_group_cards(cards, model);
  expect_end(cards);
  EXPECT_EQ(model.groups.zooplankton(2).zooplankton_algae_preference(8), 0.8);
  EXPECT_EQ(model.groups.zooplankton(2).zooplankton_algae_preference(9), 0.9);
}

}  // namespace
}  // namespace pelmaridon
