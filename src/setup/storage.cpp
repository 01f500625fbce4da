/*
 * Adds up the bytes that a grid and its lists will take and compares them with what the process
 * may use. model_bytes covers the grid, the waterbodies, the branches and their entries and
 * groups; outlet_bytes and macrophyte_bytes give additions, to be summed before fits_in_memory is
 * asked. The estimates need only the counts, so they can be made before anything is allocated.
 */
#include "setup/storage.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "model/model.hpp"

#if __has_include(<unistd.h>)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pelmaridon {
namespace {

/// Fields over the grid that every run has, work arrays included.
constexpr double common_planes = 150;

double bytes_of(double reals) { return reals * sizeof(double); }

double constituent_count(const GridDimensions& dimensions) {
  return lay_out_constituents(dimensions).constituent_count;
}

double cell_count(const GridDimensions& dimensions) {
  return static_cast<double>(dimensions.layer_count) * dimensions.segment_count;
}

}  // namespace

double model_bytes(const GridDimensions& dimensions) {
  const double layers = dimensions.layer_count;
  const double constituents = constituent_count(dimensions);
  const double epiphyton = dimensions.epiphyton_group_count;
  const double attached = epiphyton + dimensions.macrophyte_group_count;
  const double grazers = dimensions.zooplankton_group_count;

  // This figure and those below are for one cell, waterbody, branch, entry or group; their counts
  // come in at the return.
  const double cell = bytes_of(common_planes + 5 * constituents + 3 * epiphyton);
  const double waterbody = sizeof(Waterbody) + bytes_of(layers + 3 * (constituents + attached));
  const double branch = sizeof(Branch) + bytes_of(6 * (layers + 2) * (constituents + 2));
  const double entry = sizeof(Tributary) + sizeof(Pipe) + bytes_of(layers + constituents);
  const double group = sizeof(AlgalGroupParameters) + sizeof(ConstituentLabels) + bytes_of(grazers);
  return cell * cell_count(dimensions) + waterbody * dimensions.waterbody_count +
         branch * dimensions.branch_count + entry * dimensions.max_tributary_entries() +
         entry * dimensions.max_withdrawal_entries() + group * (constituents + attached);
}

// The count is per branch: 3 outlets and 4 branches make 12 structures, each with a release value
// for every constituent and derived constituent.
double outlet_bytes(const GridDimensions& dimensions, int count) {
  const double release = bytes_of(constituent_count(dimensions) + derived_constituent_count);
  return (sizeof(OutletStructure) + release) * count * dimensions.branch_count;
}

double macrophyte_bytes(const GridDimensions& dimensions) {
  // The layer count enters twice, once through cell_count: 10 layers, 100 segments and 1 group
  // make 10,000 columns of 5 reals, or 400,000 bytes at 8 bytes a real.
  const double columns = cell_count(dimensions) * dimensions.layer_count;
  return bytes_of(columns * (4.0 * dimensions.macrophyte_group_count + 1));
}

bool fits_in_memory(double bytes) {
  auto available = static_cast<double>(std::numeric_limits<std::ptrdiff_t>::max());
#ifdef _SC_PHYS_PAGES
  const auto pages = static_cast<double>(sysconf(_SC_PHYS_PAGES));
  const auto page_size = static_cast<double>(sysconf(_SC_PAGESIZE));
  // sysconf gives -1 when it cannot tell, and such an answer leaves the limit as it is.
  if (pages > 0 && page_size > 0) available = std::min(available, pages * page_size);
  // A batch scheduler may grant a job less than the machine has.
  for (const auto resource : {RLIMIT_AS, RLIMIT_RSS}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0) continue;
    // On Linux an unlimited resource reads as the largest unsigned value, so min then changes
    // nothing.
    available = std::min(available, static_cast<double>(limit.rlim_cur));
  }
#endif
  return bytes <= available;
}

}  // namespace pelmaridon
