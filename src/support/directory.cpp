#include "support/directory.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "support/descriptor_stream.hpp"
#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

/// An entry of any kind: a folder that is named as an input is found, to be refused as what it is.
bool has_entry(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

fs::path with_forward_slashes(std::string_view name) {
  std::string result(name);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

/// The entry of a folder that has the name, in whatever case; the name as written when none has.
fs::path match_entry(const fs::path& folder, const fs::path& name) {
  std::error_code error;
  if (fs::exists(folder / name, error)) return folder / name;

  // Of several matches the first in sorted order is taken, since listings come in no fixed order.
  const std::string wanted = to_upper(name.string());
  fs::path match;
  for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
    const fs::path& candidate = entry->path();
    if (to_upper(candidate.filename().string()) != wanted) continue;
    if (match.empty() || candidate < match) match = candidate;
  }
  return match.empty() ? folder / name : match;
}

fs::path match_path(fs::path folder, const fs::path& path) {
  for (const fs::path& part : path) folder = match_entry(folder, part);
  return folder;
}

}  // namespace

Directory::Directory(std::string path) : path_(path.empty() ? "." : std::move(path)) {}

std::optional<std::string> Directory::find_input(std::string_view name) const {
  name = trim_right(name);
  fs::path path = fs::path(path_) / name;
  if (!is_file(path)) path = match_path(path_, with_forward_slashes(name));
  if (!is_file(path)) return std::nullopt;
  return path.string();
}

std::unique_ptr<std::istream> Directory::open_input(std::string_view name) const {
  const Place place{.file = std::string(trim_right(name))};
  place.require(!place.file.empty(), "the name of an input file is blank");
  fs::path path = fs::path(path_) / place.file;
  if (!has_entry(path)) path = match_path(path_, with_forward_slashes(place.file));
  if (!has_entry(path)) place.reject("the file does not exist");

  // Judged before it is opened, since a socket cannot be opened; then opened without waiting,
  // so that a pipe put in the file's place meanwhile cannot hold the run, judged again through
  // the descriptor, and read through it, so that what is noted and read is what was judged.
  struct stat status {};
  const auto refuse_unless_regular = [&] {
    if (S_ISREG(status.st_mode)) return;
    place.reject("the name is that of " + std::string(kind_of_entry(status.st_mode)) +
                 ", not of a file");
  };
  if (::stat(path.c_str(), &status) == 0) refuse_unless_regular();
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const std::error_code cause(errno, std::generic_category());
    place.reject("the file cannot be opened: " + cause.message());
  }
  auto stream = std::make_unique<DescriptorStream>(descriptor);
  place.require(::fstat(descriptor, &status) == 0, "the file cannot be read");
  refuse_unless_regular();
  // Reading a file never waits, but the descriptor is left as an ordinary one.
  const int flags = ::fcntl(descriptor, F_GETFL);
  place.require(flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0,
                "the file cannot be read");
  ledger_->note_opened({.name = place.file,
                        .path = path.string(),
                        .identity = {.device = status.st_dev, .inode = status.st_ino}});
  return stream;
}

bool Directory::has_input(std::string_view name) const {
  name = trim_right(name);
  if (name.empty()) return false;
  return has_entry(fs::path(path_) / name) ||
         has_entry(match_path(path_, with_forward_slashes(name)));
}

std::string Directory::comparable_name(std::string_view name) {
  std::string result = to_upper(trim_right(name));
  std::ranges::replace(result, '\\', '/');
  return fs::path(result).lexically_normal().string();
}

std::string Directory::output_path(std::string_view name) const {
  const fs::path path = with_forward_slashes(trim_right(name));
  return (match_path(path_, path.parent_path()) / path.filename()).string();
}

void Directory::remove_output(std::string_view name) const {
  const fs::path path = output_path(name);
  std::error_code error;
  std::error_code no_entry;
  // A link goes itself, and what it leads to stays.
  if (is_file(path) || fs::is_symlink(fs::symlink_status(path, no_entry))) fs::remove(path, error);
  if (error) {
    throw RunError("Could not delete " + std::string(trim_right(name)) + ": " + error.message());
  }
}

}  // namespace pelmaridon
