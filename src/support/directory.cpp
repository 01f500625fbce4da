#include "support/directory.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "support/error.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error) && !fs::is_directory(path, error);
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

bool Directory::has_input(std::string_view name) const { return find_input(name).has_value(); }

std::string Directory::output_path(std::string_view name) const {
  const fs::path path = with_forward_slashes(trim_right(name));
  return (match_path(path_, path.parent_path()) / path.filename()).string();
}

void Directory::remove_output(std::string_view name) const {
  const fs::path path = output_path(name);
  std::error_code error;
  if (is_file(path)) fs::remove(path, error);
  if (error) {
    throw RunError("Could not delete " + std::string(trim_right(name)) + ": " + error.message());
  }
}

}  // namespace pelmaridon
