#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/error.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {

/// Reads one record of free-format values:
///
///     FreeRecord(in, "species").text("name", fish.name).real("coldest", fish.coldest);
///
/// The record starts on the reader's next line and continues over further lines as long as values
/// are asked for; what is left of its last line is ignored. Values are separated by a comma, by
/// blanks or tabs, or by both. `3*1.5` stands for three values 1.5. An empty item (two commas, or
/// `3*`) leaves its target unchanged, and a "/" does so for all that follow. A text that holds a
/// separator or a "/" has to be in quotes. Every failure is an InputError.
class FreeRecord {
 public:
  /// Moves the reader to its next line. `what` names the record should the file end there.
  FreeRecord(TextReader& reader, std::string_view what);

  /// Reads a whole number.
  FreeRecord& integer(std::string_view name, int& value);

  /// Reads a finite real.
  FreeRecord& real(std::string_view name, double& value);

  /// Reads a text, without its quotes.
  FreeRecord& text(std::string_view name, std::string& value);

  /// Passes over one value of any kind, such as a label.
  FreeRecord& skip(std::string_view name);

  /// The place of the value read last.
  [[nodiscard]] const Place& place() const { return place_; }

  /// Rejects the value read last unless the condition holds.
  FreeRecord& require(bool condition, std::string_view reason);

 private:
  bool next_item(std::string_view name);
  void move_to_item(std::string_view name);
  void scan_item();
  void scan_repeat_count();
  void scan_quoted();
  void locate(std::size_t start, std::size_t end);

  TextReader& reader_;
  std::size_t position_ = 0;  ///< of the first character of the line not yet scanned
  bool comma_due_ = false;    ///< the next comma closes the last item, not an empty one
  bool ended_ = false;        ///< a "/" has been met

  std::string item_;  ///< the value read last, without repeat count and quotes
  bool item_given_ = false;
  int repeats_left_ = 0;
  Place place_;
};

}  // namespace pelmaridon
