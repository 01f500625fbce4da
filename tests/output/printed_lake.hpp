#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fixtures/scenario.hpp"
#include "output/output_files.hpp"

namespace pelmaridon {

/// A lake that is never stepped, so that its files can be worked out by hand. All outputs are on
/// and due whenever the clock is moved.
///
/// Segments 2 to 4 are 500 m long and 100 m wide. Layers 2 to 4 are 2 m high, from elevation 106 m
/// down to 100 m, but segment 2 has its bed under layer 3. The surface stands at 106.5 m.
///
/// Each value tells its cell by v = 10 I + K: the temperature is v + 0.25, U is v / 100 and W is
/// v / 1000. Constituent 1 prints as v / 10, at scale 1000 and in format F8.1; constituent 2 is v,
/// and not chosen for printing; derived variable 12 prints as v / 50, at scale 2.
class PrintedLake {
 public:
  explicit PrintedLake(const GroupCounts& groups = {.generic = 1});

  Scenario scenario;  ///< to be edited before `start`
  Model model;        ///< and this after it

  /// Initialises the model and gives the cells their values.
  void start();

  /// Opens the files, unless they are open.
  OutputFiles& files();

  /// Moves the clock by one step, and writes what is due.
  void step_to(double day);

  /// Closes the files, and opens them as a run does that is restarted from `state`.
  void restart_from(const Model& state);

  /// `count` lines of a file from line `first` on, or all to its end, with their line ends.
  [[nodiscard]] std::string text(std::string_view name, int first = 1, int count = -1);

  /// The same from the first line that contains `part`.
  [[nodiscard]] std::string text_from(std::string_view name, std::string_view part, int count);

  [[nodiscard]] WaterbodyOutputs& wanted() { return scenario.model.waterbodies(1).outputs; }

 private:
  std::optional<OutputFiles> files_;
};

/// Sets every cell of a field to `factor` x (10 I + K) + `offset`.
void number_cells(Plane field, double factor = 1, double offset = 0);

/// Lines `first` to `last` of the lake's title, each after `lead`.
[[nodiscard]] std::string title_text(int first = 1, int last = 11, std::string_view lead = "");

}  // namespace pelmaridon
