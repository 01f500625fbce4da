#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boundary/boundary_inputs.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// What the state of a run that has failed says of its inputs. The messages of the failures tell
/// where the computation broke down; these tell what most likely drove it there.
class FailureCauses {
 public:
  /// Notes how much water each branch holds at the start.
  explicit FailureCauses(const Model& model);

  /// Notes an accepted step that was as long as the schedule allows. Call it after each step's
  /// check.
  void note_step(const Model& model);

  /// A line for each likely cause, with its file, line and the figures that make it absurd: a shade
  /// or a wind sheltering above its bound; outflows, less the inflows, that would take more water
  /// from a branch in a day than it holds, or that have drained a branch to less than half of what
  /// it held at the start; and inflows, less the outflows, that would bring more than a branch
  /// holds when full. A file that the checks at start have named is left out: they told its value.
  /// After an `unstable` computation, also steps at their longest in the day before, at which an
  /// instability that the check of each step does not see may have grown.
  [[nodiscard]] std::vector<std::string> describe(const Model& model, const BoundaryInputs& inputs,
                                                  bool unstable) const;

 private:
  /// The last step that ran at the longest that the schedule allowed.
  struct LongestStep {
    double day = 0;          ///< at its start [Julian day]
    double step = 0;         ///< [s]
    double stable_step = 0;  ///< that the check found [s]
    int K = 0;               ///< the least stable cell, if one was less stable than the step
    int I = 0;
    int period = 1;  ///< of the time-step schedule, whose card gives the longest step
  };

  std::vector<double> start_volumes_;  ///< of each branch [m3]
  std::optional<LongestStep> longest_step_;
};

}  // namespace pelmaridon
