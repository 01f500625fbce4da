#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/directory.hpp"
#include "support/file_update.hpp"
#include "support/output_file.hpp"
#include "support/record.hpp"
#include "support/run_file_check.hpp"

namespace pelmaridon {

/// Tells, line after line, how much of an old file a restarted run keeps.
using LineJudge = std::function<LineFate(std::string_view line)>;

/// All that it takes to start a text file of results, or to continue it.
struct FilePlan {
  std::string name;
  std::optional<Record> header;
  LineJudge judge;  ///< of the lines after the header

  /// Where the length of the header depends on the state at the start of the first run: the lines
  /// that it has for certain. The judge sees the others, and calls each but the last of them
  /// LineFate::header, so that a file that ends within them is begun anew.
  std::optional<int> certain_header_lines;
};

/// Text files that are first planned and then opened together, so that a fault in the plan of
/// one leaves the old contents of all untouched.
class FileSet {
 public:
  /// Gives the file that `open` will open; it lives as long as the set, and stays in its place
  /// when the set is moved.
  OutputFile& add(FilePlan plan);

  /// Whether a restarted `open` would cut a line of a file, as one that the run has gone on past.
  [[nodiscard]] bool would_cut_a_line(const Directory& directory) const;

  /// Has a restarted `open` keep every line of every file that has its header, as a run that goes
  /// on with no step left to take writes no row that could take the place of one.
  void keep_every_line();

  /// Names a file that another stage writes later, so that `open` checks it with the others;
  /// `replaced_whole` where a new file is renamed into its place, as a restart file is.
  void add_later(std::string name, bool replaced_whole = false);

  /// Names an input that a later stage replaces whole, as the restart file that the run has read
  /// may be, so that `open` checks that it can.
  void add_replaced_input(std::string name);

  /// Checks every file of the set and every later one against the inputs, against each other and
  /// against the place where it is to be made, then claims every file of the set, and only then
  /// changes any (see `claim_output`).
  ///
  /// Starts every file anew with its header. When `restarted`, a file that has its header is
  /// instead cut where its judge says, and continued.
  ///
  /// Gives a warning for each file that is written outside the run's directory, whose folder the
  /// set holds from then on (see `HeldFolders`), and holds each such file itself, so that two runs
  /// cannot both write it.
  OutputNotices open(const Directory& directory, bool restarted);

  /// Hands all that has been written to the operating system.
  void flush();

  /// Throws a NumericalError for the first file that was given a number that is not finite.
  void require_finite() const;

  /// Each file that `open` opens tells `listener` of the numbers too wide for their fields.
  void tell_wide_values_to(WideValueListener& listener) { listener_ = &listener; }

  /// Closes every file, and then reports the first that could not be completed.
  void close();

 private:
  struct Entry {
    FilePlan plan;
    OutputFile file;
  };
  std::deque<Entry> entries_;
  std::vector<std::string> later_;
  std::vector<std::string> replaced_whole_;   ///< among the later files
  std::vector<std::string> replaced_inputs_;  ///< inputs that a later stage replaces
  WideValueListener* listener_ = nullptr;
  HeldFolders outside_;  ///< those outside the run's directory that it writes into
};

/// The lines that a record takes in a file.
[[nodiscard]] int line_count(const Record& record);

/// The name of one file of a numbered family: `base_name` up to its first point (nothing when it
/// has none), then `tag` and ".opt"; 72 characters at most.
[[nodiscard]] std::string family_file_name(std::string_view base_name, std::string_view tag);

}  // namespace pelmaridon
