#pragma once

namespace pelmaridon {

/// The whole numbers from `first` to `last`, both included; empty when `last` < `first`.
struct Range {
  int first = 1;
  int last = 0;

  template <int step>
  struct Iterator {
    int value;
    constexpr int operator*() const { return value; }
    constexpr void operator++() { value += step; }
    constexpr bool operator==(const Iterator&) const = default;
  };

  /// The same numbers, visited from the last to the first.
  struct Reversed {
    int from;
    int count;
    constexpr Iterator<-1> begin() const { return {from}; }
    constexpr Iterator<-1> end() const { return {from - count}; }
  };

  constexpr bool empty() const { return last < first; }
  constexpr int size() const { return empty() ? 0 : last - first + 1; }
  constexpr bool contains(int n) const { return first <= n && n <= last; }

  constexpr Iterator<1> begin() const { return {first}; }
  constexpr Iterator<1> end() const { return {first + size()}; }
  constexpr Reversed reversed() const { return {last, size()}; }

  constexpr bool operator==(const Range&) const = default;
};

/// 1, 2, ..., `count`.
constexpr Range one_to(int count) { return {1, count}; }

}  // namespace pelmaridon
