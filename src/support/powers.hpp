/*
 * Multiplies out small powers, also in constant expressions; the argument is evaluated once.
 */
#pragma once

namespace pelmaridon {

constexpr double square(double x) { return x * x; }
constexpr double cube(double x) { return x * x * x; }

}  // namespace pelmaridon
