#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/warnings.hpp"
#include "support/directory.hpp"
#include "support/output_file.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {

/// "hm.wrn" and "hm.err". After a run each exists exactly if that run has written to it, and so
/// does the error dump; but a run that goes on from a restart file keeps what the runs before it
/// told in "hm.wrn", and tells its own after it.
class DiagnosticFiles {
 public:
  explicit DiagnosticFiles(Directory directory) : directory_(std::move(directory)) {}

  /// The run goes on from the restart file of that name: the warnings of the earlier runs stay.
  void go_on_from(std::string restart_file) {
    going_on_ = GoingOn{.file = std::move(restart_file)};
  }
  /// The day from which it goes on, once the restart file has been read.
  void go_on_at(double day) {
    if (going_on_) going_on_->day = day;
  }

  /// Removes what an earlier run left, but for the warnings of a run that goes on. Gives a note
  /// for each file that was a symbolic link: the link is removed, and what it led to is kept.
  [[nodiscard]] std::vector<std::string> remove_earlier_files() const;

  /// Moves the pending lines to the disk, where someone who watches the run can read them.
  void write_warnings(Warnings& warnings);
  void write_warnings(InputWarnings& warnings);
  void close_warnings() { warning_file_.close(); }

  /// Whether this run's warnings follow those of the earlier runs in the file.
  [[nodiscard]] bool warnings_follow_earlier() const { return follow_earlier_; }

  /// Writes lines that each end in a line end.
  void write_errors(std::string_view lines) const;

 private:
  struct GoingOn {
    std::string file;
    std::optional<double> day;  ///< nothing until the run has started
  };

  void open_warnings();

  Directory directory_;
  OutputFile warning_file_;
  std::optional<GoingOn> going_on_;
  bool follow_earlier_ = false;
};

/// The line that comes before the warnings of a run that goes on, when the file holds those of the
/// runs before it.
[[nodiscard]] std::string going_on_heading(std::string_view restart_file,
                                           std::optional<double> day);

/// The day of such a line; nothing for another line, and NaN for the heading of a run that did not
/// start, and so did not learn its day.
[[nodiscard]] std::optional<double> going_on_heading_day(std::string_view line);

}  // namespace pelmaridon
