#include "support/run_file_check.hpp"

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "support/error.hpp"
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
  throw RunError("The output " + quoted(output) + " (" +
                 ledger.where_named(output, FileRole::output) + ") is " + std::string(kind) + ' ' +
                 quoted(other) + " (" + ledger.where_named(other, role_of_other) +
                 "): give it another name; no output has been opened");
}

[[noreturn]] void refuse_unwritable(const std::string& name, std::string_view reason) {
  throw RunError("Could not create " + name + ": " + std::string(reason) +
                 "; no output has been opened");
}

std::string system_reason() { return std::error_code(errno, std::generic_category()).message(); }

/// Whether the file can be made or replaced, by write access to it or to its folder: access()
/// judges as the system would, without making anything.
void require_creatable(const Output& output) {
  struct stat status {};
  if (::stat(output.path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) refuse_unwritable(output.name, "a folder has the name");
    if (::access(output.path.c_str(), W_OK) != 0) refuse_unwritable(output.name, system_reason());
  }
  // A new file is made, and an old one replaced by renaming, in its folder.
  std::string folder = fs::path(output.path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    refuse_unwritable(output.name, "its folder does not exist");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) refuse_unwritable(output.name, system_reason());
}

}  // namespace

void check_run_files(const Directory& directory, const std::vector<std::string>& outputs) {
  const std::vector<OpenedInput>& inputs = directory.ledger().opened();
  std::map<std::string, std::string> by_name;  ///< the comparable names of the outputs so far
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
    for (const Output& earlier : checked) {
      if (output.identity && output.identity == earlier.identity) {
        refuse_shared(directory, name, earlier.name, FileRole::output);
      }
    }
    require_creatable(output);
    checked.push_back(output);
  }
}

}  // namespace pelmaridon
