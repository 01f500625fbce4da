#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace pelmaridon {

/// e^x to within two units of the last place, in arithmetic without branches or tables, so that a
/// loop over it is vectorised and gives the same bits in every build. It neither overflows nor
/// underflows: x is held to -708..709.
inline double exponential(double x) {
  constexpr double log2_e = 1.4426950408889634;
  constexpr double ln2_head = 0x1.62e42feep-1;  // short enough for exact multiples
  constexpr double ln2_tail = 0x1.a39ef35793c76p-33;
  x = x < -708.0 ? -708.0 : x;
  x = x > 709.0 ? 709.0 : x;

  // e^x = 2^n e^r with |r| <= ln(2) / 2.
  constexpr double rounder = 0x1.8p52;  // leaves a sum no bits for a fraction
  const double n = (x * log2_e + rounder) - rounder;
  const double r = (x - n * ln2_head) - n * ln2_tail;

  // The Taylor series from r^2 to r^13, in pairs of terms that do not wait for each other.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double low = (1.0 / 2 + r * (1.0 / 6)) + r2 * (1.0 / 24 + r * (1.0 / 120));
  const double middle = (1.0 / 720 + r * (1.0 / 5040)) + r2 * (1.0 / 40320 + r * (1.0 / 362880));
  const double high =
      (1.0 / 3628800 + r * (1.0 / 39916800)) + r2 * (1.0 / 479001600 + r * (1.0 / 6227020800));
  const double series = 1.0 + (r + r2 * (low + r4 * (middle + r4 * high)));

  // Adding 2^52 moves the biased exponent of 2^n into the lowest bits.
  const auto exponent = std::bit_cast<std::uint64_t>(n + (0x1p52 + 1023.0));
  return series * std::bit_cast<double>(exponent << 52);
}

}  // namespace pelmaridon
