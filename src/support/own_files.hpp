#pragma once

#include <array>
#include <string>
#include <string_view>
#include <sys/types.h>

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

/// The name under which a file is made whole before it is renamed into the place of `name`, so
/// that however the program ends, `name` is the old file or the whole new one.
[[nodiscard]] std::string draft_name(std::string_view name);

/// What an entry is that is not a regular file, for a message that refuses it; empty for a
/// regular file.
[[nodiscard]] std::string_view kind_of_entry(mode_t mode);

/// Whether an entry's name is shared with another file: a symbolic link, or a file that has
/// another link to it, as every file of a copy made of hard links has. Writing through such a name
/// would change what another run or directory holds.
[[nodiscard]] bool shares_its_name(mode_t mode, nlink_t links);

/// Makes the entry at `path` a file of this run alone when its name is shared: the name is taken
/// from what it led to, which is neither written nor cut. With `keep_contents` the new file starts
/// as a copy of what the name led to, otherwise empty; where that was a file, the new one has its
/// permissions, and may be written whatever they allowed. Does nothing to a name that is the run's
/// already, or to none. Returns false, with `errno` set, when it cannot.
bool make_own_file(const std::string& path, bool keep_contents);

/// Opens a file to write, made anew or to be written after its end, never through a name that it
/// shares (see `make_own_file`), and without waiting for a pipe to be read. Gives the descriptor,
/// or -1 with `errno` set.
[[nodiscard]] int open_own_file(const std::string& path, bool appending);

}  // namespace pelmaridon
