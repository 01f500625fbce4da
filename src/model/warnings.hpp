#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/input_warnings.hpp"

namespace pelmaridon {

/// Lines on their way to the warning file. The run collects them after every step.
class Warnings {
 public:
  void write(std::string line) { pending_.push_back(std::move(line)); }

  /// A line that the modeller also sees at once, before the run goes on: what a restarted run could
  /// not take over from its restart file.
  void write_at_start(std::string line) {
    at_start_.push_back(line);
    write(std::move(line));
  }
  const std::vector<std::string>& at_start() const { return at_start_; }

  const std::vector<std::string>& pending() const { return pending_; }
  void clear() { pending_.clear(); }

  /// What the inputs most likely say otherwise than they are read. These go to the warning file
  /// ahead of the pending lines.
  InputWarnings input;

  // Conditions that are reported once in a run.
  bool surface_warning_given = false;
  bool volume_warning_given = false;

  /// Inputs that a failed computation names first among its likely causes, a line for each.
  std::vector<std::string> doubtful_inputs;

 private:
  std::vector<std::string> pending_;
  std::vector<std::string> at_start_;
};

}  // namespace pelmaridon
