#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmaridon {

/// A failure that ends the run. `what()` is one line for each fault, fit for the error file.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A computation that has become unstable, or has given a number that is not finite.
class NumericalError : public RunError {
 public:
  using RunError::RunError;
};

/// Where a value stands in an input file. Keep it beside a value that can only be checked later.
/// Members that are 0 or empty are not known, and are left out of messages.
struct Place {
  std::string file;
  int line = 0;
  int first_column = 0;
  int last_column = 0;
  std::string field;  ///< the name of the value
  std::string text;   ///< the characters found there

  /// For example `wind.npt, line 7, columns 9-16, wind_speed = "     abc"`.
  [[nodiscard]] std::string describe() const;

  /// Throws an InputError at this place. A reason reads like "must be above 0".
  [[noreturn]] void reject(std::string_view reason) const;

  /// Rejects the value unless the condition holds.
  void require(bool condition, std::string_view reason) const {
    if (!condition) reject(reason);
  }
};

/// An input that is missing, unreadable or unusable. `what()` is the place, a colon and the reason.
class InputError : public RunError {
 public:
  InputError(Place place, std::string_view reason);

  /// Where the fault is.
  [[nodiscard]] const Place& place() const { return place_; }
  /// What is wrong there.
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  Place place_;
  std::string reason_;
};

}  // namespace pelmaridon
