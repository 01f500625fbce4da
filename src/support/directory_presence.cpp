#include "support/directory_presence.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmaridon {

// A descriptor that only names the directory needs no right to read it.
DirectoryPresence::DirectoryPresence(const std::string& path)
    : descriptor_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  struct stat status {};
  // A file system that gives a directory no count of links cannot tell its removal either.
  if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0)
    linked_at_start_ = status.st_nlink > 0;
}

DirectoryPresence::~DirectoryPresence() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool DirectoryPresence::removed() const {
  struct stat status {};
  // A directory that is removed keeps its inode while it is open, with no link left to it.
  return linked_at_start_ && ::fstat(descriptor_, &status) == 0 && status.st_nlink == 0;
}

}  // namespace pelmaridon
