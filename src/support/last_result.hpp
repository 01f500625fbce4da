#pragma once

#include <limits>
#include <type_traits>

namespace pelmaridon {

/// A costly pure function of one real that is evaluated anew only when its argument changes.
template <class Function>
class LastResult {
 public:
  using Result = std::invoke_result_t<Function, double>;

  explicit LastResult(Function function) : function_(function) {}

  Result operator()(double argument) {
    if (argument != argument_) {
      argument_ = argument;
      result_ = function_(argument);
    }
    return result_;
  }

 private:
  Function function_;
  double argument_ = std::numeric_limits<double>::quiet_NaN();
  Result result_{};
};

}  // namespace pelmaridon
