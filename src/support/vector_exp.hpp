#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace pelmaridon {

/// e^x to within two units of the last place, in plain arithmetic, so that a loop around it can
/// use vector instructions. An argument beyond +-708, where the result leaves the range of reals,
/// counts as +-708.
inline double vector_exp(double x) {
  constexpr double largest_argument = 708.0;
  constexpr double log2_e = 1.4426950408889634;
  constexpr double ln2_high = 0x1.62e42feep-1;  // so short that its whole multiples are exact
  constexpr double ln2_low = 0x1.a39ef35793c76p-33;

  // e^x = 2^n e^r. A sum this large keeps no fraction: its last bits are n plus the exponent bias.
  constexpr double rounder = 0x1.8p52 + 1023;
  const double bounded = std::min(std::max(x, -largest_argument), largest_argument);
  const double rounded = bounded * log2_e + rounder;
  const double n = rounded - rounder;
  const double power_of_two = std::bit_cast<double>(std::bit_cast<std::uint64_t>(rounded) << 52);
  const double r = (bounded - n * ln2_high) - n * ln2_low;

  // The Taylor series for |r| <= 0.35, in groups that need not wait for each other.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double from_2nd = (1.0 / 2 + r * (1.0 / 6)) + r2 * (1.0 / 24 + r * (1.0 / 120));
  const double from_6th = (1.0 / 720 + r * (1.0 / 5040)) + r2 * (1.0 / 40320 + r * (1.0 / 362880));
  const double from_10th =
      (1.0 / 3628800 + r * (1.0 / 39916800)) + r2 * (1.0 / 479001600 + r * (1.0 / 6227020800));
  return (1 + (r + r2 * ((from_2nd + r4 * from_6th) + (r4 * r4) * from_10th))) * power_of_two;
}

}  // namespace pelmaridon
