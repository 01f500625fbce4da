#include "support/directory_lock.hpp"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "support/error.hpp"
#include "support/file_ledger.hpp"

namespace pelmaridon {
namespace {

[[noreturn]] void fail(int error_number, std::string_view hint = "") {
  const std::error_code cause(error_number, std::generic_category());
  throw RunError("Could not lock the run directory with " + std::string(lock_file_name) + ": " +
                 cause.message() + std::string(hint));
}

/// Whether the descriptor is still the file of that name in the folder: a run that ends removes
/// its lock file, and one that waited for it would otherwise hold a file that no longer has a name.
bool still_named(int descriptor, int folder, const char* name) {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor, &held) == 0 &&
         ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool still_named(int descriptor, const std::string& path) {
  return still_named(descriptor, AT_FDCWD, path.c_str());
}

/// The lock file, open, and whether the run may change it.
struct OpenedLock {
  int descriptor = -1;
  bool writable = false;
};

/// Opens the lock file, made if it is missing. One that another user's run has left may not be
/// written, but the system's lock is taken as well through a descriptor that only reads.
OpenedLock open_lock_file(const std::string& path) {
  // Judged before it is opened: opening a device may do what the device does, and a socket cannot
  // be opened at all.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    throw RunError("Could not lock the run directory with " + std::string(lock_file_name) +
                   ": the name is that of " + std::string(kind_of_entry(status.st_mode)) +
                   ", not of a file; nothing has been changed");
  }
  // A link is never followed: it might make the lock file in another directory, or hold a lock
  // that other runs of this directory do not see. Nor is it removed, since two runs could each
  // take the other's new file for the link.
  constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  OpenedLock lock{.descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644),
                  .writable = true};
  if (lock.descriptor < 0 && errno == EACCES) {
    lock = {.descriptor = ::open(path.c_str(), O_RDONLY | flags), .writable = false};
    if (lock.descriptor < 0 && errno == EACCES) {
      fail(EACCES,
           "; it is another user's, and may be left by a run of theirs that was killed: "
           "if none of theirs is going, remove it");
    }
    // There is no lock file: it is the folder that may not be written.
    if (lock.descriptor < 0 && errno == ENOENT) fail(EACCES);
  }
  if (lock.descriptor < 0 && errno == ELOOP) {
    throw RunError("Could not lock the run directory with " + std::string(lock_file_name) +
                   ": it is a symbolic link, which a run does not follow; remove it");
  }
  if (lock.descriptor < 0) fail(errno);
  return lock;
}

/// The directory as its run writes it into the lock file: a copy made of hard links shares the file
/// but not the directory, and a directory that is moved keeps it.
std::string directory_record(const FileIdentity& directory) {
  return std::to_string(directory.device) + ' ' + std::to_string(directory.inode) + '\n';
}

/// Whether the lock file is that of another directory: it names one, or holds what no run
/// writes, as a file of the user's that a link has put in its place would. An empty one, as when
/// its run has only just made it, is taken to be this directory's, so that a run that holds it is
/// never taken for another directory's.
bool names_another_directory(int descriptor, const FileIdentity& directory) {
  char text[64] = {};
  const ssize_t count = ::pread(descriptor, text, sizeof(text) - 1, 0);
  if (count == 0) return false;
  if (count < 0) return true;
  FileIdentity named;
  const char* const end = text + count;
  const auto [past_device, device_error] = std::from_chars(text, end, named.device);
  if (device_error != std::errc() || past_device == end || *past_device != ' ') return true;
  const auto [past_inode, inode_error] = std::from_chars(past_device + 1, end, named.inode);
  if (inode_error != std::errc() || past_inode == end || *past_inode != '\n') return true;
  return !(named == directory);
}

/// Writes this directory into the lock file that its run holds, where the file may be written and
/// is this directory's alone: a file that another name shares is never written.
void record_directory(int descriptor, const FileIdentity& directory) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      shares_its_name(status.st_mode, status.st_nlink)) {
    return;
  }
  const std::string record = directory_record(directory);
  if (::pwrite(descriptor, record.data(), record.size(), 0) ==
      static_cast<ssize_t>(record.size())) {
    static_cast<void>(::ftruncate(descriptor, static_cast<off_t>(record.size())));
  }
}

/// A lock file that has another link and names another directory, as in a copy made of hard links
/// while a run of the first directory was going, is that run's lock, held for its directory: its
/// name in this directory is removed, so that the next look makes a file of this directory's own.
/// Runs of this directory do so one at a time, each only while the name is still that file, so
/// that none can remove another's new file.
void unshare_lock_file(const std::string& directory, const std::string& path,
                       const struct stat& held) {
  // On a system that cannot lock a folder, two runs that start together could still both go on.
  const int guard = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (guard >= 0) ::flock(guard, LOCK_EX);
  struct stat named {};
  int error_number = 0;
  if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino && ::unlink(path.c_str()) != 0) {
    error_number = errno;
  }
  if (guard >= 0) ::close(guard);
  if (error_number != 0) fail(error_number);
}

}  // namespace

DirectoryLock::DirectoryLock(const Directory& directory)
    : path_(directory.output_path(lock_file_name)) {
  const std::optional<FileIdentity> folder = identity_of(directory.path());
  if (!folder) fail(errno);
  // The name is removed at the end through the folder, which a rename of it does not change, as it
  // changes the path. Only a place is held, so a folder whose entries may not be listed, only
  // searched and written, is held as well.
  folder_ = ::open(directory.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) fail(errno);
  try {
    take(directory, *folder);
  } catch (...) {
    ::close(folder_);
    throw;
  }
}

void DirectoryLock::take(const Directory& directory, const FileIdentity& folder) {
  for (;;) {
    const OpenedLock opened = open_lock_file(path_);
    descriptor_ = opened.descriptor;
    writable_ = opened.writable;
    struct stat status {};
    const bool known = ::fstat(descriptor_, &status) == 0;
    const int status_error = errno;
    if (known && !S_ISREG(status.st_mode)) {
      ::close(descriptor_);
      descriptor_ = -1;
      throw RunError("Could not lock the run directory with " + std::string(lock_file_name) +
                     ": the name is that of " + std::string(kind_of_entry(status.st_mode)) +
                     ", not of a file; nothing has been changed");
    }
    // Here the lock departs from the outputs, whose shared names are replaced by files of the
    // run's own (see `claim_output`): a lock file of this directory that another name shares is
    // still this directory's, and is kept, since a run of it that holds the file keeps every other
    // run of it out, and a new file in its place would let a second one in.
    if (!known || (shares_its_name(status.st_mode, status.st_nlink) &&
                   names_another_directory(descriptor_, folder))) {
      ::close(descriptor_);
      descriptor_ = -1;
      if (!known) fail(status_error);
      unshare_lock_file(directory.path(), path_, status);
      continue;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      ::close(descriptor_);
      descriptor_ = -1;
      if (error_number == EWOULDBLOCK) {
        throw DirectoryInUse("Another run is using this directory (it holds " +
                             std::string(lock_file_name) + "); nothing has been changed");
      }
      fail(error_number);
    }
    if (still_named(descriptor_, path_)) {
      record_directory(descriptor_, folder);
      return;
    }
    ::close(descriptor_);
  }
}

DirectoryLock::~DirectoryLock() {
  // The name goes first, while the lock still keeps every other run out. A file that the run may
  // not change, as that of another user's run that was killed, is theirs to remove; and a name that
  // leads to another file is another run's, as when the folder was renamed and a new case made
  // under its old name.
  const std::string name(lock_file_name);
  if (writable_ && still_named(descriptor_, folder_, name.c_str())) {
    ::unlinkat(folder_, name.c_str(), 0);
  }
  ::close(descriptor_);
  ::close(folder_);
}

}  // namespace pelmaridon
