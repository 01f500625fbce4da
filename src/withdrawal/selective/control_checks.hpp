#pragma once

#include <string>

#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// Warns of outlets that can never be used, and throws one RunError that lists every outlet that
/// is claimed twice and every priority that does not exist.
void check_controls(const SelectiveControls& controls, Warnings& warnings);

/// Two lines for the error file: the message, and under it the place.
std::string control_error(const std::string& message, const Place& place);

}  // namespace pelmaridon
