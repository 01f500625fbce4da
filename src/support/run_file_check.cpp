#include "support/run_file_check.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

struct Output {
  std::string name;
  std::string path;
  std::optional<FileIdentity> identity;  ///< of the file that it would replace
};

std::string quoted(const std::string& name) { return '"' + name + '"'; }

[[noreturn]] void refuse_shared(const Directory& directory, const std::string& output,
                                const std::string& other, FileRole role_of_other) {
  const FileLedger& ledger = directory.ledger();
  const std::string_view kind =
      role_of_other == FileRole::input ? "the input" : "the same file as the output";
  // Two outputs of one name that no card repeats: the card's, and one that the run names itself.
  const bool one_name = role_of_other == FileRole::output && output == other;
  std::string message = "The output " + quoted(output) + " (";
  message += one_name ? "a file of fixed name" : ledger.where_named(output, FileRole::output);
  message += ") is " + std::string(kind) + ' ' + quoted(other) + " (" +
             ledger.where_named(other, role_of_other) +
             "): give it another name; no output has been opened";
  throw RunError(message);
}

[[noreturn]] void refuse_unwritable(const std::string& name, std::string_view reason) {
  throw RunError("Could not create " + name + ": " + std::string(reason) +
                 "; no output has been opened");
}

[[noreturn]] void refuse_unreplaceable(std::string_view name, std::string_view reason) {
  throw RunError("Could not replace " + std::string(name) + ": " + std::string(reason) +
                 "; no output has been opened");
}

std::string system_reason() { return std::error_code(errno, std::generic_category()).message(); }

/// The attributes of an entry that forbid changing it, or of a folder that forbid changing its
/// entries: 0 where they cannot be read, as on a file system that has none.
int file_attributes(const std::string& path, bool folder) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY |
                                                  O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (descriptor < 0) return 0;
  int attributes = 0;
  if (::ioctl(descriptor, FS_IOC_GETFLAGS, &attributes) != 0) attributes = 0;
  ::close(descriptor);
  return attributes;
}

std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

/// Why a file that the run cuts where it stands could not be cut; empty when it can.
std::string why_not_cut(const std::string& path) {
  const int attributes = file_attributes(path, false);
  if ((attributes & FS_APPEND_FL) != 0) {
    return "the file may only be added to (its append-only attribute), and the run cuts it to "
           "begin it anew or to go on from a restart";
  }
  if ((attributes & FS_IMMUTABLE_FL) != 0) {
    return "the file may not be changed (its immutable attribute)";
  }
  return {};
}

/// Why the entry at `path`, which exists, could not be replaced by renaming a new file into its
/// place, as the run replaces its restart files and a name that another file shares; empty when it
/// can. The system judges as it does removing the entry.
std::string why_not_replaced(const std::string& path, const struct stat& entry) {
  const std::string folder = folder_of(path);
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return {};
  const int folder_attributes = file_attributes(folder, true);
  if ((folder_attributes & FS_APPEND_FL) != 0) {
    return "its folder may only be added to (its append-only attribute), and the run replaces "
           "the file whole";
  }
  if (!S_ISLNK(entry.st_mode)) {
    const int attributes = file_attributes(path, false);
    if ((attributes & FS_APPEND_FL) != 0) {
      return "the file may only be added to (its append-only attribute), and the run replaces it "
             "whole";
    }
    if ((attributes & FS_IMMUTABLE_FL) != 0) {
      return "the file may not be changed (its immutable attribute)";
    }
  }
  // In a folder with the sticky bit, as a folder that several users share often has, only the
  // owner of a file or of the folder may remove or replace it; the superuser too.
  const ::uid_t user = ::geteuid();
  if ((status.st_mode & S_ISVTX) != 0 && user != 0 && entry.st_uid != user &&
      status.st_uid != user) {
    return "it is another user's, in a folder where only the owner of a file may replace it (one "
           "with the sticky bit)";
  }
  return {};
}

/// Whether the file can be made or replaced, by write access to it or to its folder: access()
/// judges as the system would, without making anything.
void require_creatable(const Output& output, bool replaced_whole) {
  struct stat status {};
  // A name shared with another file is replaced by a file of the run, so what it leads to is not
  // written, and so is a file that the run replaces whole. A pipe, a device or a socket would take
  // the results away, or hold the run.
  if (::lstat(output.path.c_str(), &status) == 0) {
    if (replaced_whole && S_ISDIR(status.st_mode)) {
      refuse_unwritable(output.name, "a folder has the name");
    }
    if (replaced_whole && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
      refuse_unwritable(
          output.name,
          "the name is that of " + std::string(kind_of_entry(status.st_mode)) + ", not of a file");
    }
    if (replaced_whole || shares_its_name(status.st_mode, status.st_nlink)) {
      if (const std::string why = why_not_replaced(output.path, status); !why.empty()) {
        refuse_unreplaceable(output.name, why);
      }
    } else {
      if (S_ISDIR(status.st_mode)) refuse_unwritable(output.name, "a folder has the name");
      if (const std::string_view kind = kind_of_entry(status.st_mode); !kind.empty()) {
        refuse_unwritable(output.name,
                          "the name is that of " + std::string(kind) + ", not of a file");
      }
      if (const std::string why = why_not_cut(output.path); !why.empty()) {
        refuse_unwritable(output.name, why);
      }
      if (::access(output.path.c_str(), W_OK) != 0) {
        refuse_unwritable(output.name, system_reason());
      }
    }
  }
  // A new file is made, and an old one replaced by renaming, in its folder.
  const std::string folder = folder_of(output.path);
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    refuse_unwritable(output.name, "its folder does not exist");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) refuse_unwritable(output.name, system_reason());
}

/// Where a symbolic link leads, as it is written.
std::string link_target(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::read_symlink(path, error);
  return error ? std::string("a place that cannot be read") : target.string();
}

/// Where the file is, as the system finds it: its folder without links, then its own name as the
/// names are compared. Two names of one place are one file, although neither exists yet.
std::string resolved_place(const std::string& path) {
  const fs::path given(path);
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(
      given.parent_path().empty() ? fs::path(".") : given.parent_path(), error);
  if (error) return {};
  return (folder / Directory::comparable_name(given.filename().string())).string();
}

/// Where an output's folder lies from the run's directory.
enum class FolderPlace { own, within, outside };

struct OutputFolder {
  FolderPlace place = FolderPlace::own;
  fs::path folder;  ///< without links
  fs::path run;     ///< the run's directory, without links
};

/// The folder of an output, and whether it is the run's directory, one within it or one outside
/// it; nothing when it cannot be found.
std::optional<OutputFolder> output_folder(const Directory& directory, const std::string& path) {
  std::error_code error;
  OutputFolder found;
  found.run = fs::canonical(directory.path(), error);
  if (error) return std::nullopt;
  const fs::path given = fs::path(path).parent_path();
  found.folder = fs::weakly_canonical(given.empty() ? fs::path(".") : given, error);
  if (error) return std::nullopt;
  const auto [run_end, folder_end] = std::ranges::mismatch(found.run, found.folder);
  if (run_end != found.run.end()) {
    found.place = FolderPlace::outside;
  } else if (folder_end != found.folder.end()) {
    found.place = FolderPlace::within;
  }
  return found;
}

/// The lock file at `lock` opened and shared, made first when `make` says so and it is missing;
/// -1 when there is none that this run may open. Throws when another run holds it.
int share_lock(const std::string& lock, bool make, const std::function<void()>& refuse) {
  // Judged before it is opened, as the run's own lock is: opening a device may do what it does.
  struct stat named {};
  if (::lstat(lock.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) return -1;
  // A run of the folder that ends removes the file; one taken meanwhile has no name, and is looked
  // for again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int descriptor = ::open(lock.c_str(), make ? flags | O_CREAT : flags, 0644);
    if (descriptor < 0) return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(descriptor);
      return -1;
    }
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0) {
      const int error_number = errno;
      ::close(descriptor);
      if (error_number == EWOULDBLOCK) refuse();
      return -1;
    }
    struct stat now_named {};
    if (::lstat(lock.c_str(), &now_named) == 0 && now_named.st_dev == status.st_dev &&
        now_named.st_ino == status.st_ino) {
      return descriptor;
    }
    ::close(descriptor);
  }
  return -1;
}

/// Refuses an output in a folder that another run holds, or in a folder within one: its results
/// would be mixed with that run's. Otherwise holds the folder, and those above it that have a lock
/// file, shared with other runs that write into them, so that no run of them starts meanwhile:
/// the lock file of the output's own folder is made when it is missing, and left for that
/// folder's runs, whom it stops no more than any that a run left. The folders are looked at up to
/// the top, or for a folder within the run's directory, a case inside the case, up to that
/// directory, which the run holds already.
void hold_unless_held(const Directory& directory, const std::string& output, const fs::path& folder,
                      const std::optional<fs::path>& stop_at, HeldFolders& held) {
  for (fs::path place = folder; place != stop_at; place = place.parent_path()) {
    const auto refuse = [&] {
      throw RunError("The output " + quoted(output) + " (" +
                     directory.ledger().where_named(output, FileRole::output) +
                     ") would be written into " + place.string() +
                     ", which another run is using (it holds " + std::string(lock_file_name) +
                     "): give it a name within this run's directory; no output has been opened");
    };
    const int descriptor = share_lock((place / lock_file_name).string(), place == folder, refuse);
    if (descriptor >= 0) held.keep(descriptor);
    if (place == place.root_path() || place.parent_path() == place) return;
  }
}

}  // namespace

void require_replaceable(const Directory& directory, std::string_view name) {
  const std::string path = directory.output_path(name);
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return;
  if (const std::string why = why_not_replaced(path, status); !why.empty()) {
    refuse_unreplaceable(trim_right(name), why);
  }
}

std::optional<std::string> symbolic_link_note(const Directory& directory, std::string_view name,
                                              std::string_view what) {
  const std::string path = directory.output_path(name);
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
  return std::string(trim_right(name)) + " is a symbolic link, to " + link_target(path) + ": " +
         std::string(what);
}

std::optional<std::string> replaced_link_warning(const Directory& directory, std::string_view label,
                                                 const std::string& name, FileRole role) {
  const std::optional<std::string> note = symbolic_link_note(
      directory, name,
      "the run does not write through it, but puts a file of its own in its place, and leaves "
      "what it leads to as it was");
  if (!note) return std::nullopt;
  return std::string(label) + " " + quoted(name) + " (" +
         directory.ledger().where_named(name, role) + "): " + *note;
}

void check_fixed_names(const Directory& directory) {
  for (const std::string_view name : files_touched_first) {
    struct stat status {};
    const std::string path = directory.output_path(name);
    if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
      continue;
    }
    const std::string reason = S_ISDIR(status.st_mode)
                                   ? std::string("a folder has the name")
                                   : "the name is that of " +
                                         std::string(kind_of_entry(status.st_mode)) +
                                         ", not of a file";
    throw RunError("Could not create " + std::string(name) + ": " + reason +
                   "; nothing has been changed");
  }
}

void check_inputs_spared(const Directory& directory, std::span<const NamedInput> inputs,
                         std::span<const std::string_view> own_files) {
  // The own file that an input is, by its name or as the same file under another name.
  const auto own_file_of = [&](const std::string& input,
                               const std::optional<FileIdentity>& identity) -> std::string {
    for (const std::string_view own : own_files) {
      const std::string own_name(own);
      if (Directory::comparable_name(input) == Directory::comparable_name(own_name) ||
          (identity && identity == identity_of(directory.output_path(own_name)))) {
        return own_name;
      }
    }
    return {};
  };
  for (const auto& [input, place] : inputs) {
    const std::optional<std::string> found = directory.find_input(input);
    const std::string own = own_file_of(input, found ? identity_of(*found) : std::nullopt);
    if (own.empty()) continue;
    place.reject("the file named here is " + quoted(own) +
                 ", which the run removes or writes of itself: give it another name; "
                 "nothing has been changed");
  }
  // Those of fixed name, such as the control file and the name table, which no card names.
  for (const OpenedInput& input : directory.ledger().opened()) {
    const std::string own = own_file_of(input.name, input.identity);
    if (own.empty()) continue;
    Place{.file = input.name}.reject("this is the file " + quoted(own) +
                                     " under another name, which the run removes or writes of "
                                     "itself: make it a file of its own; nothing has been changed");
  }
}

HeldFolders::HeldFolders(HeldFolders&& other) noexcept
    : descriptors_(std::exchange(other.descriptors_, {})) {}

HeldFolders& HeldFolders::operator=(HeldFolders&& other) noexcept {
  std::swap(descriptors_, other.descriptors_);
  return *this;
}

HeldFolders::~HeldFolders() {
  for (const int descriptor : descriptors_) ::close(descriptor);
}

RunFilesChecked check_run_files(const Directory& directory, const std::vector<std::string>& outputs,
                                const std::vector<std::string>& replaced_whole) {
  const std::vector<OpenedInput>& inputs = directory.ledger().opened();
  RunFilesChecked checked_files;
  std::map<std::string, std::string> by_name;   ///< the comparable names of the outputs so far
  std::map<std::string, std::string> by_place;  ///< and their places, with folders resolved
  std::vector<Output> checked;
  for (const std::string& given : outputs) {
    const std::string name(trim_right(given));
    const std::string path = directory.output_path(name);
    const Output output{.name = name, .path = path, .identity = identity_of(path)};
    const std::string comparable = Directory::comparable_name(name);

    for (const OpenedInput& input : inputs) {
      if (Directory::comparable_name(input.name) == comparable ||
          output.identity == input.identity) {
        refuse_shared(directory, name, input.name, FileRole::input);
      }
    }
    if (const auto [known, added] = by_name.try_emplace(comparable, name); !added) {
      refuse_shared(directory, name, known->second, FileRole::output);
    }
    if (const std::string place = resolved_place(path); !place.empty()) {
      if (const auto [known, added] = by_place.try_emplace(place, name); !added) {
        refuse_shared(directory, name, known->second, FileRole::output);
      }
    }
    for (const Output& earlier : checked) {
      if (output.identity && output.identity == earlier.identity) {
        refuse_shared(directory, name, earlier.name, FileRole::output);
      }
    }
    // The lock is held already, and may be the file of another user's run that was killed, which
    // is locked but not written.
    if (comparable != Directory::comparable_name(lock_file_name)) {
      require_creatable(output, std::ranges::find(replaced_whole, name) != replaced_whole.end());
    }
    const std::optional<OutputFolder> folder = output_folder(directory, path);
    if (folder && folder->place == FolderPlace::within) {
      hold_unless_held(directory, name, folder->folder, folder->run, checked_files.held);
    }
    if (folder && folder->place == FolderPlace::outside) {
      hold_unless_held(directory, name, folder->folder, std::nullopt, checked_files.held);
      checked_files.notices.notes.push_back("The output " + quoted(name) + " (" +
                                            directory.ledger().where_named(name, FileRole::output) +
                                            ") is written outside the run's directory, in " +
                                            folder->folder.string() +
                                            ": a run there would mix its results with these");
      checked_files.outside.push_back(name);
    }
    if (const std::optional<std::string> warning =
            replaced_link_warning(directory, "The output", name, FileRole::output)) {
      checked_files.notices.warnings.push_back(*warning);
    }
    checked.push_back(output);
  }
  return checked_files;
}

}  // namespace pelmaridon
