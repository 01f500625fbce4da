#pragma once

#include <string_view>

#include "support/directory.hpp"
#include "support/error.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {

/// The refusal of a directory that another run holds.
class DirectoryInUse : public RunError {
 public:
  using RunError::RunError;
};

/// Holds a run directory for one run, so that two runs cannot mix their outputs. The hold is the
/// system's advisory lock on "hm.lock", which ends with the process however it ends: a lock file
/// left by a killed run stops nobody, whoever's run it was. The run that holds the file writes its
/// directory into it: a lock file that has another link, as in a copy of a directory made of hard
/// links, and names another directory is that directory's, and is replaced by one of this
/// directory's own. The file is removed when the hold ends normally, unless it is one that the run
/// may not change, as another user's, or its name no longer leads to it: a folder that was renamed
/// meanwhile is followed, and a new case made under its old name keeps its own lock. A run
/// elsewhere that writes into the directory shares the system's lock on the file meanwhile (see
/// `HeldFolders`), and so keeps the directory's runs out.
class DirectoryLock {
 public:
  /// Takes the directory, or throws DirectoryInUse when another run holds it, and RunError when the
  /// lock file cannot be made or opened, having changed nothing.
  explicit DirectoryLock(const Directory& directory);

  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  void take(const Directory& directory, const FileIdentity& folder);

  std::string path_;
  int descriptor_ = -1;
  int folder_ = -1;        ///< the directory itself, which stays the same through a rename
  bool writable_ = false;  ///< the run may change the file, and so remove it
};

}  // namespace pelmaridon
