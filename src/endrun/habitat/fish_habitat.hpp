#pragma once

#include <optional>

#include "endrun/habitat/habitat_volumes.hpp"
#include "endrun/habitat/quality_averages.hpp"
#include "endrun/habitat/sediment_masses.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The fish-habitat analysis, with the files on water quality that go with it when oxygen is
/// simulated.
class HabitatAnalysis {
 public:
  /// Reads "hm_habitat.npt", warning to `warnings` of a value beyond its range, and plans the
  /// files.
  HabitatAnalysis(const Model& model, const Directory& directory, FileSet& files,
                  InputWarnings* warnings = nullptr)
      : HabitatAnalysis(model, read_habitat_settings(model, directory, warnings), files) {}

  /// Analyses the present state, which marks each cell with its species, and writes a row to
  /// every file unless `rows` is false.
  void fish_habitat(Model& model, bool rows = true) {
    volumes_.write(model, rows);
    if (!rows) return;
    if (averages_) averages_->write(model);
    if (sediments_) sediments_->write(model);
  }

 private:
  HabitatAnalysis(const Model& model, const HabitatSettings& settings, FileSet& files)
      : volumes_(model, settings, files) {
    if (model.options.oxygen_active) averages_.emplace(model, settings, files);
    if (reports_sediment_masses(model)) sediments_.emplace(model, settings, files);
  }

  HabitatVolumes volumes_;
  std::optional<QualityAverages> averages_;
  std::optional<SedimentMasses> sediments_;
};

}  // namespace pelmaridon
