#pragma once

#include <string_view>

namespace pelmaridon {

/// The version of the project, such as "1.0.0".
[[nodiscard]] std::string_view version_label();

}  // namespace pelmaridon
