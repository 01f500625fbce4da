#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/error.hpp"

namespace pelmaridon {

/// A value that the reading rules accept, but that its author most likely meant otherwise: a word
/// that is no keyword, a number broken by blanks, a record that ends early. The run goes on as the
/// rules say; the warning only tells the modeller where to look.
struct InputWarning {
  Place place;  ///< file, line, columns, field and the text found
  std::string reason;
  /// The same fault of the same field of a file in other places, which the warning counts: the
  /// first place tells where to look, and the count how much there is to mend.
  int places = 1;
  Place last;  ///< of the places, when there are more than one

  /// For example `met.npt, line 9, columns 17-24, wind_speed = "  4 2.0 ": digits broken by
  /// blanks`.
  [[nodiscard]] std::string line() const;
};

/// The warnings of a run's inputs, in the order in which the readers find them. The readers of
/// the set-up and of the series put them here; the run writes them to the warning file and says at
/// start how many there are.
class InputWarnings {
 public:
  /// A warning of the same field of the same file with the same reason as one not yet handed over
  /// is counted in that one.
  void add(Place place, std::string_view reason);

  /// Adds the warning unless one of the same `kind` has been given for the same file already.
  void add_once_per_file(std::string_view kind, Place place, std::string_view reason);

  /// Adds the warning, and keeps it as a likely cause should the computation fail.
  void add_likely_cause(Place place, std::string_view reason) {
    likely_causes_.push_back({place, std::string(reason)});
    add(std::move(place), reason);
  }

  /// Keeps a value that is no warning by itself as a likely cause should the computation fail.
  void note_likely_cause(Place place, std::string_view reason) {
    likely_causes_.push_back({std::move(place), std::string(reason)});
  }

  /// What a failed computation names first among its likely causes, in the order found.
  [[nodiscard]] const std::vector<InputWarning>& likely_causes() const { return likely_causes_; }

  /// Takes back a warning that has not been handed over yet, when a later input shows that it does
  /// not hold.
  void withdraw(const InputWarning& warning);

  [[nodiscard]] const std::vector<InputWarning>& all() const { return warnings_; }

  /// The place of the warning added last, whether it stands alone or is counted in another; empty
  /// before the first.
  [[nodiscard]] const Place& latest_place() const { return latest_place_; }
  [[nodiscard]] std::size_t count() const { return warnings_.size(); }

  /// The lines of the warnings that no earlier call has handed over.
  [[nodiscard]] std::vector<std::string> take_new_lines();

  /// Appends the warnings of another reader, such as those of the set-up, to these.
  void append(const InputWarnings& other);

 private:
  std::vector<InputWarning> warnings_;
  std::vector<InputWarning> likely_causes_;
  std::size_t handed_over_ = 0;
  std::set<std::string> given_once_;  ///< kind, a blank, and the file
  Place latest_place_;
};

}  // namespace pelmaridon
