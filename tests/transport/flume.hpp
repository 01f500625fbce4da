#pragma once

#include <optional>
#include <vector>

#include "boundary/junctions/junction_mapping.hpp"
#include "model/loop_cursors.hpp"
#include "transport/transport.hpp"

namespace pelmaridon {

/// One closed branch with a fixed surface, whose flow the test prescribes. It begins at rest, at
/// 0 deg C and without heat exchange. The water fills layers 2.. and segments 2..
class Flume {
 public:
  static constexpr int KT = 2;
  static constexpr double width = 10;  ///< [m]
  static constexpr int tracer = 1;     ///< the one active constituent

  Flume(const std::vector<double>& lengths, const std::vector<double>& heights);
  Flume(int segments, int layers, double length = 100, double height = 1)
      : Flume(std::vector(segments, length), std::vector(layers, height)) {}

  Waterbody& waterbody() { return model.waterbodies(1); }
  Branch& branch() { return model.branches(1); }
  LoopCursors at() const { return cursors_of_branch(model, 1); }

  void set_bottom(int I, int layer);

  /// Gives temperature and tracer the same `value(K, I)` in every wet cell.
  template <class Value>
  void fill(const Value& value) {
    for (const int I : at().segments()) {
      for (const int K : model.grid.wet_layers(KT, I)) {
        model.heat.T2(K, I) = model.constituents.start_concentration(K, I, tracer) = value(K, I);
      }
    }
  }

  double temperature(int K, int I) const { return model.heat.T2(K, I); }
  double concentration(int K, int I) const {
    return model.constituents.start_concentration(K, I, tracer);
  }
  double heat_content() const;  ///< [deg C m3]
  double tracer_mass() const;   ///< [g]

  /// Transports heat and tracer; the clock stands still.
  void step(int count = 1);

  Model model;

 private:
  std::optional<Transport> transport_;
};

}  // namespace pelmaridon
