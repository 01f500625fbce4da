#include "support/own_files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

/// Opens the file, giving -1 with `errno` set when it cannot, or `own` false when its name turns
/// out to be shared, so that nothing has been written or cut through it.
int open_unless_shared(const std::string& path, bool appending, bool& own) {
  // Cut only through a descriptor that is known to be the run's alone: a hard link does not show
  // in the name, only in the file that it leads to. Not waiting lets a pipe stop nothing.
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (appending ? O_APPEND : 0);
  constexpr mode_t readable_by_all = 0666;  // less the user's mask, as for any new file
  own = true;
  const int descriptor = ::open(path.c_str(), flags, readable_by_all);
  if (descriptor < 0) {
    // A shared file that may not be written, as the results of a finished run often are, is
    // replaced all the same: only its name is taken.
    const int error_number = errno;
    struct stat status {};
    own = error_number != ELOOP && !(::lstat(path.c_str(), &status) == 0 &&
                                     shares_its_name(status.st_mode, status.st_nlink));
    errno = error_number;
    return -1;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error_number = errno;
    ::close(descriptor);
    errno = error_number;
    return -1;
  }
  own = !shares_its_name(status.st_mode, status.st_nlink);
  const int status_flags = ::fcntl(descriptor, F_GETFL);
  const bool ready = own && status_flags >= 0 &&
                     ::fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) == 0 &&
                     (appending || !S_ISREG(status.st_mode) || ::ftruncate(descriptor, 0) == 0);
  if (ready) return descriptor;
  const int error_number = own ? errno : EMLINK;
  ::close(descriptor);
  errno = error_number;
  return -1;
}

/// Makes `draft` an empty file with the permissions of the file at `path`.
void start_empty_like(const std::string& path, const std::string& draft, std::error_code& error) {
  const fs::perms permissions = fs::status(path, error).permissions();
  if (error) return;
  const int descriptor = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0 || ::close(descriptor) != 0) {
    error = std::error_code(errno, std::generic_category());
    return;
  }
  fs::permissions(draft, permissions & fs::perms::all, error);
}

}  // namespace

std::string draft_name(std::string_view name) { return std::string(name) + ".tmp"; }

std::string_view kind_of_entry(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

bool shares_its_name(mode_t mode, nlink_t links) {
  return S_ISLNK(mode) || (S_ISREG(mode) && links > 1);
}

bool make_own_file(const std::string& path, bool keep_contents) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (!shares_its_name(status.st_mode, status.st_nlink)) return true;

  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    // The new file is made whole under another name, so that the name always leads to all of it,
    // and is read by whom the file it replaces was read, as a copy of the directory would be.
    const std::string draft = draft_name(path);
    fs::remove(draft, error);
    if (keep_contents) {
      fs::copy_file(path, draft, error);
    } else {
      start_empty_like(path, draft, error);
    }
    // What it replaces may be kept from writing, as the results of a finished run often are.
    if (!error) fs::permissions(draft, fs::perms::owner_write, fs::perm_options::add, error);
    if (!error) fs::rename(draft, path, error);
    std::error_code ignored;
    if (error) fs::remove(draft, ignored);
  } else {
    // Removing a name removes that name alone: the file stays under its others.
    fs::remove(path, error);
  }
  if (!error) return true;
  errno = error.value();
  return false;
}

int open_own_file(const std::string& path, bool appending) {
  bool own = true;
  int descriptor = open_unless_shared(path, appending, own);
  // A second look finds the name the run's own, unless another program shares it again meanwhile.
  if (!own && make_own_file(path, appending)) descriptor = open_unless_shared(path, appending, own);
  return descriptor;
}

}  // namespace pelmaridon
