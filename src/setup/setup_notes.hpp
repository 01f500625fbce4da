#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/directory.hpp"
#include "support/error.hpp"
#include "support/run_file_check.hpp"

namespace pelmaridon {

/// What the set-up readers remember, so that a later failure can be traced to a line of the input.
/// Whether a run opens a file, or survives an odd value, shows only when it gets that far.
class SetupNotes {
 public:
  /// What a doubtful value can bring about.
  enum class Bearing {
    any,   ///< a value of a quantity, such as a rate or a share: any failure
    flow,  ///< the grid, its friction and how branches join: only a failure of the flow
    /// A coefficient of the kinetics of what the water carries, such as a half-saturation or a
    /// decay rate, which warms, cools or salts no water: a failure of the flow or of a value not
    /// finite, not water too hot, too cold or too salt.
    quality,
  };

  /// Notes a value that is accepted, but is a likely cause should the computation fail.
  void doubt(const Place& place, std::string_view reason, Bearing bearing = Bearing::any);

  /// Why no length, rate or coefficient of a real case has such a size; empty if one may.
  static std::string_view odd_size(double value);

  /// `first`, then those values, those that bear on neither heat nor salt only if `of_the_flow`,
  /// then `last`, a line for each under a heading; empty if there are none. One reason in many
  /// places of a file is told once, at its first place, with the count of the others.
  [[nodiscard]] std::string doubts(std::span<const std::string> first = {},
                                   std::span<const std::string> last = {},
                                   bool of_the_flow = true) const;

  /// Notes where an input file is named, and gives the name under which to open it. For a blank
  /// name that is one which no file has, and by which `explain` knows the line.
  [[nodiscard]] std::string input_file(const std::string& name, const Place& place);

  /// Notes where a file that the run may read or write is named: by its card and line.
  void name_file(const std::string& name, FileRole role, std::string_view card, const Place& place);

  /// Hands the places of the named files to the ledger of the run, for the messages of the check
  /// that no output takes the place of an input.
  void note_file_places(FileLedger& ledger) const;

  /// The files named as inputs, each with the field that names it first.
  [[nodiscard]] std::vector<NamedInput> named_inputs() const;

  /// The message of the error; for a file that is not there, with the line that names it.
  [[nodiscard]] std::string explain(const InputError& error, const Directory& directory) const;

 private:
  struct Doubt {
    Place place;
    std::string reason;
    int more = 0;  ///< other places of the same file with the same reason
    Bearing bearing = Bearing::any;
  };
  std::vector<Doubt> doubts_;
  std::map<std::string, Place> input_files_;
  /// Each file's card, and the field that names it first.
  std::map<std::pair<std::string, FileRole>, std::pair<std::string, Place>> file_places_;
};

}  // namespace pelmaridon
