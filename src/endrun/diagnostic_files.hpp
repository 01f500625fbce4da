#pragma once

#include <string_view>

#include "model/warnings.hpp"
#include "support/directory.hpp"
#include "support/output_file.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {

/// "hm.wrn" and "hm.err". After a run each exists exactly if that run has written to it, and so
/// does the error dump.
class DiagnosticFiles {
 public:
  explicit DiagnosticFiles(Directory directory) : directory_(std::move(directory)) {}

  void remove_earlier_files() const;

  /// Moves the pending lines to the disk, where someone who watches the run can read them.
  void write_warnings(Warnings& warnings);
  void write_warnings(InputWarnings& warnings);
  void close_warnings() { warning_file_.close(); }

  /// Writes lines that each end in a line end.
  void write_errors(std::string_view lines) const;

 private:
  Directory directory_;
  OutputFile warning_file_;
};

}  // namespace pelmaridon
