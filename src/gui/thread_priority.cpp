#include "gui/thread_priority.hpp"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pelmaridon {

void set_thread_priority([[maybe_unused]] ThreadPriority priority) {
#ifdef __linux__
  // Each thread has a nice value of its own, which the system holds within -20 to 19.
  constexpr int niceness_per_level = -5;
  const int normal = getpriority(PRIO_PROCESS, getpid());
  setpriority(PRIO_PROCESS, gettid(), normal + niceness_per_level * static_cast<int>(priority));
#endif
}

}  // namespace pelmaridon
