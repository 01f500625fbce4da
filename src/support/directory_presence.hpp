#pragma once

#include <string>

namespace pelmaridon {

/// Tells whether a directory has been removed since this object was made. The files that a run
/// has open in a directory that is removed under it lose their names with it, and whatever the
/// run writes to them afterwards is lost when they are closed, without any write failing.
class DirectoryPresence {
 public:
  explicit DirectoryPresence(const std::string& path);
  DirectoryPresence(const DirectoryPresence&) = delete;
  DirectoryPresence& operator=(const DirectoryPresence&) = delete;
  ~DirectoryPresence();

  /// Whether the directory no longer has a name: so after it was removed, even when another of
  /// the same name has been made since. False when it could not be opened at the start, or had no
  /// link even then.
  [[nodiscard]] bool removed() const;

 private:
  int descriptor_ = -1;
  bool linked_at_start_ = false;
};

}  // namespace pelmaridon
