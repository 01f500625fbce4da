#include "transport/face.hpp"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

/// The sweeps pass a closed face without working out its fluxes. What they take instead must have
/// the bits of the full formulas, the sign of zero included, for any finite concentration, as
/// slightly negative ones and -0 come out of transport.
TEST(Face, AClosedFacePassesWhatItsFullFormulasGiveToTheSignOfZero) {
  const Face closed{};
  for (const double value : {0.0, -0.0, 2.5, -2.5, 1e-300, -1e-300}) {
    for (const TransportScheme each : all_transport_schemes) {
      with_scheme(each, [&]<TransportScheme scheme> {
        const Stencil cells{value, value, value};
        EXPECT_EQ(std::bit_cast<std::uint64_t>(closed_advective_flux<scheme>(value)),
                  std::bit_cast<std::uint64_t>(advective_flux<scheme>(closed, cells)))
            << value << ' ' << static_cast<int>(scheme);
        // Dispersion adds +0, so what passes to the side is +0 for every value.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(total_flux<scheme>(closed, cells)),
                  std::bit_cast<std::uint64_t>(0.0))
            << value << ' ' << static_cast<int>(scheme);
      });
    }
  }
}

}  // namespace
}  // namespace pelmaridon
