/*
 * Prints the offending index with its valid range to standard error, then aborts.
 */
#include "support/array.hpp"

#include <cstdlib>
#include <iostream>

namespace pelmaridon {

void index_out_of_bounds(std::ptrdiff_t index, std::ptrdiff_t extent) {
  std::cerr << "index " << index << " is outside 1.." << extent << '\n';
  std::abort();
}

}  // namespace pelmaridon
