#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "support/range.hpp"

namespace pelmaridon {

/// The reals that most loops take at a time: one register where it holds eight (AVX-512), two
/// where it holds four.
inline constexpr int vector_width = 8;

/// The reals that a loop down a column takes at a time: those of one register. A column is a few
/// tens of layers deep, and its last vector overlaps the one before it. Where a register holds
/// eight reals (AVX-512), a vector of eight costs what one of four does, so eight take fewer
/// instructions however many layers the last one works out twice. Where it holds four, a vector
/// of eight takes two registers, and the up to seven layers it works out twice cost more than the
/// three of a vector of four. The portable build, whose register holds two, keeps four.
#ifdef __AVX512F__
inline constexpr int layer_vector = 8;
#else
inline constexpr int layer_vector = 4;
#endif

/// `condition ? a : b` without a branch. Given real branches, the compiler copies what follows
/// them into each arm, and a vector loop must then work out all the copies.
inline double choose(bool condition, double a, double b) {
#if defined(__SSE2__) && !defined(__SSE4_2__)
  // The x86-64 baseline cannot form the mask in vector instructions, so the copies cost less.
  return condition ? a : b;
#else
  const std::uint64_t mask = -static_cast<std::uint64_t>(condition);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                               (std::bit_cast<std::uint64_t>(b) & ~mask));
#endif
}

/// Calls `body(n)` for `width` numbers from `first` on, in vector instructions. No call may read
/// what another writes, and the body should hold reals only: no flags, no tests of `n`.
template <int width = vector_width, class Body>
[[gnu::flatten]] inline void one_vector(int first, const Body& body) {
#pragma omp simd
  for (int n = first; n < first + width; ++n) body(n);
}

/// The same for all of `numbers`.
///
/// A column is only a few vectors long, so a scalar remainder would cost as much as all the rest.
/// The last vector overlaps the one before it instead: a second call of the body for a number must
/// change nothing. A column shorter than a vector takes vectors of half the width.
template <int width = vector_width, class Body>
[[gnu::flatten]] inline void vector_loop(Range numbers, const Body& body) {
  if (numbers.size() >= width) {
    // The last vector apart, so that the others step through the arrays at a fixed stride: given
    // the lesser of the next start and the last as each start, the compiler worked out the address
    // in every array anew for each vector, from offsets that it kept in memory.
    const int last_start = numbers.last - width + 1;
    for (int first = numbers.first; first < last_start; first += width) {
      one_vector<width>(first, body);
    }
    one_vector<width>(last_start, body);
  } else if constexpr (width == vector_width) {
    vector_loop<width / 2>(numbers, body);
  } else {
    for (const int n : numbers) body(n);
  }
}

/// `target(n) = value(n)` for all of `numbers`, where `value(n)` may read `target(n)`: the last
/// vector, which overlaps the one before it, is computed first and stored last.
template <int width = vector_width, class Target, class Value>
[[gnu::flatten]] inline void vector_store(const Target& target, Range numbers, const Value& value) {
  if (numbers.size() >= width) {
    const int last_start = numbers.last - width + 1;
    std::array<double, width> last;
    one_vector<width>(0, [&](int n) { last[n] = value(last_start + n); });
    for (int first = numbers.first; first < last_start; first += width) {
      one_vector<width>(first, [&](int n) { target(n) = value(n); });
    }
    one_vector<width>(0, [&](int n) { target(last_start + n) = last[n]; });
  } else {
    for (const int n : numbers) target(n) = value(n);
  }
}

}  // namespace pelmaridon
