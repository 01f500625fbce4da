#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmaridon {

/// The directory of a run, against which all file names are resolved. The working directory of
/// the process is never changed, so several runs can share a process.
///
/// Trailing blanks are not part of a file name.
class Directory {
 public:
  explicit Directory(std::string path = ".");

  /// The directory as it was given.
  [[nodiscard]] const std::string& path() const { return path_; }

  /// The path of an existing file. Cases travel between operating systems, so a name that is not
  /// found as written is tried with "\" as a separator and without regard to case.
  [[nodiscard]] std::optional<std::string> find_input(std::string_view name) const;

  /// Whether `find_input` finds the file.
  [[nodiscard]] bool has_input(std::string_view name) const;

  /// The path at which to write a file. Its folders are found as for an input; its own name stays
  /// as written.
  [[nodiscard]] std::string output_path(std::string_view name) const;

  /// Deletes an output file if there is one. Throws RunError when it cannot.
  void remove_output(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace pelmaridon
