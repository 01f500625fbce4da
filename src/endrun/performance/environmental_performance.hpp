#pragma once

#include <optional>
#include <string>
#include <vector>

#include "endrun/performance/distribution.hpp"
#include "endrun/performance/performance_settings.hpp"
#include "model/model.hpp"
#include "support/directory.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

/// How much of the water lay how long in which class of temperature, velocity, depth and
/// concentration. It adds to the sums of `model.envrprf`, and so must not outlive the model.
class EnvironmentalPerformance {
 public:
  /// Takes the model at the day on which the run begins, with the sums of any restart file.
  EnvironmentalPerformance(Model& model, PerformanceSettings settings);

  EnvironmentalPerformance(const EnvironmentalPerformance&) = delete;
  EnvironmentalPerformance& operator=(const EnvironmentalPerformance&) = delete;
  ~EnvironmentalPerformance() = default;

  /// Adds the present state, as that of all the time since the call before.
  void sample(const Model& model);

  /// Whether the run goes on from the last sample of the run before a restart, which then needs no
  /// sample in its first step but on the days of the unbroken run.
  [[nodiscard]] bool goes_on_unbroken() const { return goes_on_unbroken_; }

  /// Writes the "envrprf_*.dat" files. A fresh run that never came to sample leaves old ones alone.
  /// Tells `wide_values` of the values too wide for their fields.
  void write_reports(const Model& model, const Directory& directory,
                     WideValueListener& wide_values) const;

  /// The files that `write_reports` may write: they come at the end of the run, so the start has
  /// to find whether they can be made.
  [[nodiscard]] std::vector<std::string> report_names() const;

 private:
  void sample_cell(const Model& model, int K, int I, double weight);

  PerformanceSettings settings_;
  double& envrprf_time_sum_;
  double& envrprf_previous_day_;
  double& envrprf_depth_weight_sum_;  ///< a depth counts by time alone [s]
  bool has_sums_;                     ///< from a restart file or a sample
  bool goes_on_unbroken_;

  std::optional<Distribution> temperature_;
  std::optional<Distribution> velocity_;
  std::optional<Distribution> depth_;
  std::vector<Distribution> constituents_;
  std::vector<Distribution> derived_;
};

}  // namespace pelmaridon
