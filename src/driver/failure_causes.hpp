#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boundary/boundary_inputs.hpp"
#include "driver/possible_water.hpp"
#include "model/model.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// A likely cause of a failed computation.
struct Cause {
  Place place;           ///< file, line, columns and field, as far as they are known
  std::string quantity;  ///< what it is about, for example "the inflow"
  std::string text;      ///< what is wrong with it, and what it most likely is instead
  /// Named before the inputs that the checks at start found doubtful: a switch that explains the
  /// failure whatever the values.
  bool foremost = false;
  /// A value of the control file that the start has doubted with its place, among the doubts of
  /// the set-up, which are told with any failure: this line is left out.
  bool doubted_at_start = false;

  /// The place, a colon and the text, as a line of the error file.
  [[nodiscard]] std::string line() const;
};

/// How a computation failed, which decides what could have brought it about.
struct Failure {
  /// It broke down as a computation may when its step is too long for it.
  bool unstable = true;
  /// It came to a state that no water can be in; what it was.
  std::optional<ImpossibleValue> impossible;
};

/// What the state of a run that has failed says of its inputs. The messages of the failures tell
/// where the computation broke down; these tell what most likely drove it there.
class FailureCauses {
 public:
  /// Notes how much water each branch holds at the start.
  explicit FailureCauses(const Model& model);

  /// Notes an accepted step that was as long as the schedule allows. Call it after each step's
  /// check.
  void note_step(const Model& model);

  /// The likely causes, each with its file, line and the figures that make it absurd, those that
  /// could bring about this failure alone:
  /// - water colder than it can be in a waterbody without the ice computation: the ice switch;
  /// - salt water saltier than any brine: the salinity, most likely in mg/l;
  /// - a shade or a wind sheltering above its bound;
  /// - outflows, less the inflows, that would take more water from a branch in a day than it holds,
  ///   or that have drained a branch to less than half of what it held at the start;
  /// - inflows, less the outflows, that would bring more than a branch holds when full in a day,
  ///   or, for a surface that has stood above the grid, that have brought more since the start
  ///   than its grid had room for; the largest of them, as many as it takes;
  /// - settling velocities that no suspended matter has, most likely per second;
  /// - after a computation that broke down as an unstable one may, and for which no value out of
  ///   scale was found, steps at their longest in the day before, at which an instability that
  ///   the check of each step does not see may have grown.
  /// A file that the checks at start have named is left out: they told its value.
  [[nodiscard]] std::vector<Cause> describe(const Model& model, const BoundaryInputs& inputs,
                                            const Failure& failure) const;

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

/// Holds the causes found at start, and those that the state shows after them, and gives one line
/// for the causes of one kind in one file, with a count, so that one fault in many places is not
/// told as many.
[[nodiscard]] std::vector<std::string> cause_lines(const std::vector<Cause>& causes);

}  // namespace pelmaridon
