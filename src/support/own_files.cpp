#include "support/own_files.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "support/error.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

/// Less the user's mask, as for any new file.
constexpr mode_t readable_by_all = 0666;

[[noreturn]] void fail(std::string_view action, std::string_view name, int error_number) {
  const std::error_code cause(error_number, std::generic_category());
  throw RunError("Could not " + std::string(action) + ' ' + std::string(name) + ": " +
                 cause.message());
}

std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

/// A name beside `path` that no entry has yet, to be made with O_EXCL: a name of another file
/// that it meets is tried again with other letters.
std::string unused_name_beside(const std::string& path) {
  std::random_device random;
  constexpr std::size_t letters = 8;
  constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = path + ".draft-";
  for (std::size_t n = 0; n < letters; ++n) name += alphabet[random() % alphabet.size()];
  return name;
}

/// Writes all that the file at `source` holds into the descriptor; false, with `errno`, on failure.
bool copy_into(const std::string& source, int descriptor) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) return false;
  constexpr std::size_t chunk = 1 << 16;
  std::array<char, chunk> buffer{};
  ssize_t count = 0;
  bool whole = true;
  while (whole && (count = ::read(from, buffer.data(), buffer.size())) != 0) {
    if (count < 0) {
      whole = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; whole && done < count;) {
      const ssize_t written = ::write(descriptor, buffer.data() + done, count - done);
      if (written >= 0) done += written;
      whole = written >= 0 || errno == EINTR;
    }
  }
  const int error_number = errno;
  ::close(from);
  errno = error_number;
  return whole;
}

}  // namespace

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

Draft::Draft(std::string path, std::string_view name, bool copy_contents)
    : path_(std::move(path)), name_(trim_right(name)) {
  // A file without a name leaves nothing behind, however the program ends.
  descriptor_ = ::open(folder_of(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, readable_by_all);
  for (int attempt = 0; descriptor_ < 0 && attempt < 100; ++attempt) {
    draft_path_ = unused_name_beside(path_);
    descriptor_ = ::open(draft_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         readable_by_all);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    draft_path_.clear();
    fail("write", name_, errno);
  }
  struct stat replaced {};
  if (::stat(path_.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) return;
  // Read by whom the file that it replaces was read, as a copy of the directory would be; and
  // written, though what it replaces may be kept from writing, as the results of a finished run
  // often are.
  if ((copy_contents && !copy_into(path_, descriptor_)) ||
      ::fchmod(descriptor_, (replaced.st_mode & 0777) | S_IWUSR) != 0) {
    const int error_number = errno;
    // No destructor follows a constructor that throws.
    ::close(std::exchange(descriptor_, -1));
    if (!draft_path_.empty()) ::unlink(draft_path_.c_str());
    fail("copy", name_, error_number);
  }
}

Draft::Draft(Draft&& other) noexcept
    : path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      draft_path_(std::move(other.draft_path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      placed_(std::exchange(other.placed_, true)) {}

Draft::~Draft() {
  if (descriptor_ >= 0) ::close(descriptor_);
  // The name was made for the draft alone.
  if (!placed_ && !draft_path_.empty()) ::unlink(draft_path_.c_str());
}

int Draft::release() { return std::exchange(descriptor_, -1); }

void Draft::take_place() { take_place(descriptor_); }

void Draft::take_place(int descriptor) {
  if (draft_path_.empty()) {
    // A file without a name is given one of its own, and that name then takes the place in one
    // step, as no link can.
    const std::string own_descriptor = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; draft_path_.empty() && attempt < 100; ++attempt) {
      const std::string named = unused_name_beside(path_);
      if (::linkat(AT_FDCWD, own_descriptor.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) ==
              0 ||
          (errno == ENOENT &&
           ::linkat(descriptor, "", AT_FDCWD, named.c_str(), AT_EMPTY_PATH) == 0)) {
        draft_path_ = named;
      } else if (errno != EEXIST) {
        fail("write", name_, errno);
      }
    }
    if (draft_path_.empty()) fail("write", name_, EEXIST);
  }
  if (::rename(draft_path_.c_str(), path_.c_str()) != 0) fail("replace", name_, errno);
  placed_ = true;
}

ClaimedOutput::ClaimedOutput(ClaimedOutput&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      made_(std::exchange(other.made_, false)),
      draft_(std::move(other.draft_)) {
  other.draft_.reset();
}

ClaimedOutput::~ClaimedOutput() {
  // A draft goes by itself.
  if (descriptor_ < 0) return;
  if (made_) {
    // Only the file that the claim made, should another have taken its name meanwhile.
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      ::unlink(path_.c_str());
    }
  }
  ::close(descriptor_);
}

int ClaimedOutput::take() {
  made_ = false;
  if (!draft_) return std::exchange(descriptor_, -1);
  draft_->take_place();
  return draft_->release();
}

ClaimedOutput claim_output(const Directory& directory, std::string_view given_name,
                           bool keep_contents) {
  const std::string name(trim_right(given_name));
  if (name.empty()) throw RunError("The name of an output file is blank");
  ClaimedOutput claim;
  claim.path_ = directory.output_path(name);
  const char* const path = claim.path_.c_str();
  // Not waiting lets a pipe stop nothing; a link is never followed, and a hard link does not show
  // in the name, only in the file that the descriptor leads to.
  constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int descriptor = ::open(path, flags);
  if (descriptor < 0 && errno == ENOENT) {
    descriptor = ::open(path, flags | O_CREAT | O_EXCL, readable_by_all);
    claim.made_ = descriptor >= 0;
  }
  const int error_number = errno;
  struct stat status {};
  const bool known =
      descriptor >= 0 ? ::fstat(descriptor, &status) == 0 : ::lstat(path, &status) == 0;
  if (known && shares_its_name(status.st_mode, status.st_nlink)) {
    // A shared file that may not be written, as the results of a finished run often are, is
    // replaced all the same: only its name is taken.
    if (descriptor >= 0) ::close(descriptor);
    claim.draft_.emplace(claim.path_, name, keep_contents);
    descriptor = claim.draft_->descriptor();
    const int status_flags = ::fcntl(descriptor, F_GETFL);
    if (status_flags < 0 || ::fcntl(descriptor, F_SETFL, status_flags | O_APPEND) != 0) {
      fail("open", name, errno);
    }
    return claim;
  }
  if (descriptor < 0) {
    if (known && !S_ISREG(status.st_mode)) {
      throw RunError("Could not open " + name + ": the name is that of " +
                     std::string(kind_of_entry(status.st_mode)) + ", not of a file");
    }
    fail("open", name, error_number);
  }
  claim.descriptor_ = descriptor;
  if (!known) fail("open", name, errno);
  const int status_flags = ::fcntl(descriptor, F_GETFL);
  if (status_flags < 0 || ::fcntl(descriptor, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
    fail("open", name, errno);
  }
  return claim;
}

}  // namespace pelmaridon
