/*
 * Hands callers the version text that the build supplies as a macro.
 */
#include "support/version.hpp"

namespace pelmaridon {

std::string_view version_label() { return PELMARIDON_VERSION; }

}  // namespace pelmaridon
