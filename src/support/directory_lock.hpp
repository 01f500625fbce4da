#pragma once

#include <string_view>

#include "support/directory.hpp"

namespace pelmaridon {

/// The file by which a run holds its directory.
inline constexpr std::string_view lock_file_name = "hm.lock";

/// Holds a run directory for one run, so that two runs cannot mix their outputs. The hold is the
/// system's advisory lock on "hm.lock", which ends with the process however it ends: a lock file
/// left by a killed run stops nobody. The file is removed when the hold ends normally.
class DirectoryLock {
 public:
  /// Takes the directory, or throws RunError at once when another run holds it (or the lock file
  /// cannot be made), having changed nothing.
  explicit DirectoryLock(const Directory& directory);

  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace pelmaridon
