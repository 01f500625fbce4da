#pragma once

#include <algorithm>
#include <array>

#include "model/fields.hpp"

namespace pelmaridon {

/// Layers KT..`bottom`(I) of some segments, through which recurrences run.
///
/// In a recurrence each layer waits for the result of the one before it, and the processor idles.
/// Neighbouring columns therefore advance abreast, which changes no result.
struct ColumnSet {
  Range segments;
  int KT = 0;
  View<const int, 1> bottom;

  Range layers(int I) const { return {KT, bottom(I)}; }

  /// In every column that has layers, `carried = begin(KT, I)` and then, for each layer under it in
  /// turn, `carried = step(K, I, carried)`.
  template <class Begin, class Step>
  void downward(const Begin& begin, const Step& step) const {
    in_groups([this](int /*I*/, int n) { return KT + n; }, begin, step);
  }

  /// The same from the bottom layer up.
  template <class Begin, class Step>
  void upward(const Begin& begin, const Step& step) const {
    in_groups([this](int I, int n) { return bottom(I) - n; }, begin, step);
  }

 private:
  static constexpr int abreast = 4;

  /// `layer(I, n)` is the one that column I reaches in n steps.
  template <class Layer, class Begin, class Step>
  [[gnu::flatten]] void in_groups(const Layer& layer, const Begin& begin, const Step& step) const {
    for (int first = segments.first; first <= segments.last; first += abreast) {
      std::array<int, abreast> count{};
      std::array<decltype(begin(KT, first)), abreast> carried{};
      each_of_group(first, [&](int column, int I) {
        if (I <= segments.last) count[column] = layers(I).size();
        if (count[column] > 0) carried[column] = begin(layer(I, 0), I);
      });

      const int common = std::max(1, std::ranges::min(count));
      for (int n = 1; n < common; ++n) {
        each_of_group(first, [&](int column, int I) {
          carried[column] = step(layer(I, n), I, carried[column]);
        });
      }
      each_of_group(first, [&](int column, int I) {
        for (int n = common; n < count[column]; ++n) {
          carried[column] = step(layer(I, n), I, carried[column]);
        }
      });
    }
  }

  /// Unrolled, so that what the columns carry stays in registers.
  template <class Visit>
  static void each_of_group(int first, const Visit& visit) {
#pragma GCC unroll abreast
    for (int column = 0; column < abreast; ++column) visit(column, first + column);
  }
};

}  // namespace pelmaridon
