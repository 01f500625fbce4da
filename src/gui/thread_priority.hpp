#pragma once

namespace pelmaridon {

enum class ThreadPriority {
  idle = -15,
  lowest = -2,
  low = -1,
  normal = 0,  ///< that with which the program was started
  high = 1,
  highest = 2,
};

/// Asks the system to run the calling thread at a priority. A refusal is ignored.
void set_thread_priority(ThreadPriority priority);

}  // namespace pelmaridon
