#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "model/loop_cursors.hpp"
#include "transport/mixing/vertical_mixing.hpp"
#include "transport/transport.hpp"

namespace pelmaridon {

inline constexpr std::array all_transport_schemes{
    TransportScheme::upwind, TransportScheme::third_order, TransportScheme::ultimate};

/// One closed branch with a fixed surface, whose flow the test prescribes. It begins at rest, at
/// 0 deg C and without heat exchange, with steps of 100 s. The water fills the layers and the
/// segments from 2 on, and its bed lies at elevation 0.
class Flume {
 public:
  static constexpr int KT = 2;
  static constexpr double width = 10;  ///< [m]
  static constexpr int tracer = 1;     ///< the one active constituent

  using Field = std::function<double(int K, int I)>;

  Flume(const std::vector<double>& lengths, const std::vector<double>& heights);
  Flume(int segments, int layers, double length = 100, double height = 1)
      : Flume(std::vector(segments, length), std::vector(layers, height)) {}

  Waterbody& waterbody() { return model.waterbodies(1); }
  Branch& branch() { return model.branches(1); }
  LoopCursors at() const { return cursors_of_branch(model, 1); }

  /// Calls `visit(K, I)` for every cell that holds water.
  void each_cell(const std::function<void(int K, int I)>& visit) const;

  void set_bottom(int I, int layer);
  void set_width(int K, double layer_width);

  /// Gives temperature and tracer the same values.
  void fill(const Field& value);

  /// A flow without divergence: `above(K, I)` is what passes the right face of segment I in the
  /// layers down to K [m3/s]. It counts as 0 at the bed and at the two ends.
  void circulate(const Field& above);

  double temperature(int K, int I) const { return model.heat.T2(K, I); }
  double concentration(int K, int I) const {
    return model.constituents.start_concentration(K, I, tracer);
  }

  /// The sum of value times volume over all cells.
  double content(const Field& value) const;
  double heat_content() const;  ///< [deg C m3]
  double tracer_mass() const;   ///< [g]

  /// Exchanges heat and transports heat and constituents; the clock stands still.
  void step(int count = 1);

  /// Advances the turbulence and sets the mixing coefficients; nothing else changes.
  void mix(int count = 1);

  Model model;

 private:
  std::optional<Transport> transport_;
  std::optional<VerticalMixing> mixing_;
};

}  // namespace pelmaridon
