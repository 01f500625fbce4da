#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "output/file_set.hpp"
#include "support/directory.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// The periodic outputs of a run: their open files, and the choice of which are due.
class OutputFiles {
 public:
  /// Checks what the outputs are asked to print, and only then opens their files: new ones with
  /// their headers or, in a restarted run, the old ones cut back to the restart day. Since it can
  /// still refuse the input, it comes before anything else that writes results.
  ///
  /// The files that other stages have `planned` are opened, flushed and closed with these.
  OutputFiles(const Model& model, const Directory& directory, FileSet planned = {});

  /// A note of each output written outside the run's directory, and a warning of each that is a
  /// symbolic link.
  [[nodiscard]] const OutputNotices& notices() const { return notices_; }

  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();

  /// Writes the rows of "flowbal.opt" that are due; after `check_balances`, before the clock
  /// advances.
  void write_flow_balance(Model& model);

  /// Writes every output that is due and moves its schedule on; after the clock has advanced.
  /// Restart files are not among them.
  void write_periodic_outputs(Model& model);

  /// Adds lines to the snapshot file of a waterbody, if it has one.
  void append_to_snapshot(int JW, const Record& lines);

  /// Hands all that has been written to the operating system.
  void flush();

  /// Throws a NumericalError for the first file that was given a number that is not finite.
  void require_finite() const;

  /// Closes all files, and reports the first that could not be completed.
  void close();

 private:
  struct Writers;
  std::unique_ptr<Writers> writers_;
  OutputNotices notices_;
};

}  // namespace pelmaridon
