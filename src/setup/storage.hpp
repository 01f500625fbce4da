#pragma once

// Estimates of a run's memory, so that a mistyped count is refused instead of being allocated.
// They are reals because the products overflow any integer.

#include <string_view>

#include "model/dimensions.hpp"

namespace pelmaridon {

/// What a model of this size takes, without outlets and macrophytes [bytes].
double model_bytes(const GridDimensions& dimensions);

/// What `count` outlets in every branch add to it [bytes].
double outlet_bytes(const GridDimensions& dimensions, int count);

/// What the macrophytes add to it once a group is on [bytes].
double macrophyte_bytes(const GridDimensions& dimensions);

/// Whether the machine has that much memory, and lets this process use it.
bool fits_in_memory(double bytes);

/// The reason given when it has not.
inline constexpr std::string_view too_large = "needs more memory than this machine has";

}  // namespace pelmaridon
