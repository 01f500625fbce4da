#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/input_warnings.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

/// What a warning of the computation is about, for the count at the end of the run.
enum class WarningKind {
  computation,
  wide_value,  ///< a number too wide for its field in an output file
};

/// Lines on their way to the warning file. The run collects them after every step.
class Warnings {
 public:
  /// A warning of one or more lines, told in full and counted each time that it is given: for what
  /// comes once in a run, or once in an attempt at a step.
  void write_in_full(std::string lines) {
    pending_.push_back(std::move(lines));
    ++computation_count_;
  }

  /// A warning that may come again in step after step, as of a segment that runs low or of a
  /// value too wide for its field. The `topic` names what and where, without the day: the first
  /// warning of a topic is written in full at once, so that the warning file holds it even when the
  /// run is killed; the later ones are only counted, and `summarise_repeats` tells at the end of
  /// the run how many there were and on which days the first and last came. `times` counts several
  /// at once.
  void write_first_then_count(const std::string& topic, double day, std::string lines,
                              WarningKind kind = WarningKind::computation, long times = 1);

  /// A value too wide for its field is no number to whoever reads the file: the first of each field
  /// of a file is told with its day, and the later ones are counted.
  void write_wide_value(double day, const std::string& file, const WideValue& value);

  /// Adds one line for each topic given more than once: its count and its first and last day.
  void summarise_repeats();

  /// A line that the modeller also sees at once, before the run goes on: what a restarted run could
  /// not take over from its restart file.
  void write_at_start(std::string line) {
    at_start_.push_back(line);
    write_in_full(std::move(line));
  }

  /// A note that the modeller also sees at once, which is no warning of the input or of the
  /// computation and is not counted as one: where an output is written outside the run's
  /// directory.
  void write_note_at_start(std::string line) {
    at_start_.push_back(line);
    pending_.push_back(std::move(line));
  }
  const std::vector<std::string>& at_start() const { return at_start_; }

  const std::vector<std::string>& pending() const { return pending_; }
  void clear() { pending_.clear(); }

  /// The warnings of the computation, each topic counted once.
  [[nodiscard]] std::size_t computation_count() const { return computation_count_; }
  /// The fields of output files that a value was too wide for.
  [[nodiscard]] std::size_t wide_value_count() const { return wide_value_count_; }

  /// What the inputs most likely say otherwise than they are read. These go to the warning file
  /// ahead of the pending lines.
  InputWarnings input;

 private:
  struct Repeats {
    std::size_t order = 0;  ///< of the topic's first warning among all topics
    long count = 0;
    double first_day = 0;
    double last_day = 0;
  };

  std::vector<std::string> pending_;
  std::vector<std::string> at_start_;
  std::map<std::string, Repeats, std::less<>> repeats_;
  std::size_t computation_count_ = 0;
  std::size_t wide_value_count_ = 0;
};

}  // namespace pelmaridon
