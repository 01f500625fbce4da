#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "support/directory.hpp"

// The files that a run writes, removes or holds of itself, and how it keeps every file that it
// writes its own.

namespace pelmaridon {

/// Warnings of the run.
inline constexpr std::string_view warning_file_name = "hm.wrn";
/// Errors of the run, and the note of a stop.
inline constexpr std::string_view error_file_name = "hm.err";
/// The state of a run that has failed.
inline constexpr std::string_view error_dump_file_name = "HMErrordump.opt";
/// The file by which a run holds its directory.
inline constexpr std::string_view lock_file_name = "hm.lock";
/// The restart file of a run that was stopped, to go on from.
inline constexpr std::string_view stop_restart_file_name = "rso.opt";
/// The surface and velocities of a start from steady flow.
inline constexpr std::string_view steady_level_check_file_name = "init_wl_u_check.dat";

/// The files that a run removes, makes or holds before it has read its inputs: an input of one of
/// these names, or that is one of them under another name, would be lost before it was read.
inline constexpr std::array<std::string_view, 4> files_touched_first = {
    warning_file_name, error_file_name, error_dump_file_name, lock_file_name};

/// The files that a run removes at its start, so that afterwards each exists exactly if that run
/// wrote it.
inline constexpr std::array<std::string_view, 3> earlier_diagnostic_files = {
    warning_file_name, error_file_name, error_dump_file_name};

/// What an entry is that is not a regular file, for a message that refuses it; empty for a
/// regular file.
[[nodiscard]] std::string_view kind_of_entry(mode_t mode);

/// Whether an entry's name is shared with another file: a symbolic link, or a file that has
/// another link to it, as every file of a copy made of hard links has. Writing through such a name
/// would change what another run or directory holds.
[[nodiscard]] bool shares_its_name(mode_t mode, nlink_t links);

/// A file made whole before it takes the place of a name, so that however the program ends the
/// name leads to the old file or to the whole new one. Until then it has no name at all, where the
/// system can make such a file, or else one that no entry had, made in the same folder: it can
/// collide with nothing, and removes nothing but itself.
class Draft {
 public:
  /// Starts the draft of the file at `path`, empty or as a copy of what `path` leads to. It has the
  /// permissions of the file that it replaces, and may be written whatever they allowed; a new
  /// file has those of any file that the user makes. Throws a RunError that names `name`.
  Draft(std::string path, std::string_view name, bool copy_contents);
  Draft(Draft&& other) noexcept;
  Draft& operator=(Draft&& other) = delete;
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  /// A draft that has not taken its place goes.
  ~Draft();

  /// Open to write; the draft keeps it.
  [[nodiscard]] int descriptor() const { return descriptor_; }

  /// Puts the draft in the place of its name, in one step. Throws a RunError that names the file.
  void take_place();

  /// Gives the descriptor to the caller, who then closes it, but only once the draft has taken its
  /// place with `take_place(descriptor)`: a draft that has no name goes with its last descriptor.
  [[nodiscard]] int release();
  void take_place(int descriptor);

 private:
  std::string path_;
  std::string name_;
  std::string draft_path_;  ///< empty while the draft has no name
  int descriptor_ = -1;
  bool placed_ = false;
};

/// An output that the run has made its own and holds open, but has not changed yet: what was under
/// the name before is still there as it was. A run claims every output before it changes any, so
/// that one that cannot be opened leaves all as they were.
class ClaimedOutput {
 public:
  ClaimedOutput(ClaimedOutput&& other) noexcept;
  ClaimedOutput& operator=(ClaimedOutput&& other) = delete;
  ClaimedOutput(const ClaimedOutput&) = delete;
  ClaimedOutput& operator=(const ClaimedOutput&) = delete;
  /// A claim that was not taken is given up: a file that it made goes again.
  ~ClaimedOutput();

  /// The file that the run will write, open; the claim keeps it.
  [[nodiscard]] int descriptor() const { return draft_ ? draft_->descriptor() : descriptor_; }

  /// Makes the file the name's: where the name was shared, the run's own file takes its place.
  /// Gives the descriptor, open to write after the end, which the caller then owns.
  [[nodiscard]] int take();

 private:
  friend ClaimedOutput claim_output(const Directory& directory, std::string_view name,
                                    bool keep_contents);
  ClaimedOutput() = default;

  std::string path_;
  int descriptor_ = -1;  ///< of the file under the name; a draft holds its own
  bool made_ = false;    ///< no file had the name
  std::optional<Draft> draft_;
};

/// Claims an output, the one way in which a run opens a file to write. A file under the name that
/// is the run's alone is opened as it is. Where the name is shared (see `shares_its_name`), a
/// draft is made that takes its place when the claim is taken, so that what the name led to is
/// neither written nor cut: with `keep_contents` it starts as a copy of that, otherwise empty.
/// Where there is none, an empty file is made. Nothing waits for a pipe to be read. Throws a
/// RunError that names the file.
[[nodiscard]] ClaimedOutput claim_output(const Directory& directory, std::string_view name,
                                         bool keep_contents);

}  // namespace pelmaridon
