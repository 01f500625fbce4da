#include "support/directory_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "support/error.hpp"

namespace pelmaridon {
namespace {

[[noreturn]] void fail(int error_number) {
  const std::error_code cause(error_number, std::generic_category());
  throw RunError("Could not lock the run directory with " + std::string(lock_file_name) + ": " +
                 cause.message());
}

/// Whether the descriptor is still the file at the path: a run that ends removes its lock file,
/// and one that waited for it would otherwise hold a file that no longer has a name.
bool still_named(int descriptor, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

DirectoryLock::DirectoryLock(const Directory& directory)
    : path_(directory.output_path(lock_file_name)) {
  for (;;) {
    // A link is never followed: it might make the lock file in another directory, or hold a
    // lock that other runs of this directory do not see. Nor is it removed, since two runs could
    // each take the other's new file for the link.
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor_ < 0 && errno == ELOOP) {
      throw RunError("Could not lock the run directory with " + std::string(lock_file_name) +
                     ": it is a symbolic link, which a run does not follow; remove it");
    }
    if (descriptor_ < 0) fail(errno);
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      ::close(descriptor_);
      descriptor_ = -1;
      if (error_number == EWOULDBLOCK) {
        throw RunError("Another run is using this directory (it holds " +
                       std::string(lock_file_name) + "); nothing has been changed");
      }
      fail(error_number);
    }
    if (still_named(descriptor_, path_)) return;
    ::close(descriptor_);
  }
}

DirectoryLock::~DirectoryLock() {
  // The name goes first, while the lock still keeps every other run out.
  ::unlink(path_.c_str());
  ::close(descriptor_);
}

}  // namespace pelmaridon
