#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelmaridon {

/// Lines on their way to the warning file. The run collects them after every step.
class Warnings {
 public:
  void write(std::string line) { pending_.push_back(std::move(line)); }

  const std::vector<std::string>& pending() const { return pending_; }
  void clear() { pending_.clear(); }

  // Conditions that are reported once in a run.
  bool surface_warning_given = false;
  bool volume_warning_given = false;

 private:
  std::vector<std::string> pending_;
};

}  // namespace pelmaridon
