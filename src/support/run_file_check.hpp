#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/directory.hpp"
#include "support/error.hpp"
#include "support/file_ledger.hpp"

namespace pelmaridon {

/// A file that the control file names as an input, and the field that names it.
struct NamedInput {
  std::string name;
  Place place;
};

/// Refuses, with an InputError at the field that names it, a run that would lose an input to the
/// files that it removes or writes of itself before it opens its inputs or whatever its inputs
/// are (the diagnostics, the lock): an input that has the name of one of `own_files`, or is the
/// same file under another name. So too for every input that the directory's ledger holds as read,
/// the control file and the name table among them. It changes nothing, so it comes before anything
/// else.
void check_inputs_spared(const Directory& directory, std::span<const NamedInput> inputs,
                         std::span<const std::string_view> own_files);

/// Refuses, with a RunError, a run whose own files of fixed name (the warnings, the errors, the
/// error dump, the lock) would be no files: a folder, a pipe, a device or a socket of such a name
/// is neither removed nor opened. It changes nothing, so it comes before the directory is held.
void check_fixed_names(const Directory& directory);

/// Refuses, with a RunError, a run that would lose a file or a day's work to its own outputs:
/// an output that is one of the inputs the run has opened (by name as inputs are found, or as
/// the same file under another name), two outputs that are one file (by name, through a folder
/// that is a link, or as one file that exists), and an output that cannot
/// be created or replaced where it belongs (a folder in its place, a folder that may not be
/// written), and an output outside the run's directory in a folder that another run holds. It
/// writes nothing and changes nothing but the lock file of such a folder, which it may make, so it
/// comes before any output is opened.
///
/// The folders outside the run's directory that its outputs are written into, held for as long as
/// the object lives: the lock file of each, and of each folder above it that has one, is shared by
/// the runs that write into it, and so keeps a run of that folder from starting meanwhile, as a
/// run of it keeps them from starting.
class HeldFolders {
 public:
  HeldFolders() = default;
  HeldFolders(HeldFolders&& other) noexcept;
  HeldFolders& operator=(HeldFolders&& other) noexcept;
  HeldFolders(const HeldFolders&) = delete;
  HeldFolders& operator=(const HeldFolders&) = delete;
  ~HeldFolders();

  /// Keeps the lock file open on `descriptor`, shared, until the object goes.
  void keep(int descriptor) { descriptors_.push_back(descriptor); }

 private:
  std::vector<int> descriptors_;
};

/// What the outputs' files tell at start: a note of each output outside the run's directory, which
/// is no mistake of the input, and a warning of each output that is a symbolic link, which is.
struct OutputNotices {
  std::vector<std::string> notes;
  std::vector<std::string> warnings;
};

struct RunFilesChecked {
  OutputNotices notices;
  HeldFolders held;                  ///< the folders of the outputs outside and within
  std::vector<std::string> outside;  ///< the names of the outputs outside the run's directory
};

/// Refuses, with a RunError, a file that the run replaces whole, by renaming a new one into its
/// place, as its restart files, where the system would not let it: a file of another user's in a
/// folder with the sticky bit, a file or a folder with the append-only or immutable attribute. A
/// run that went on would fail at the first such file, having cut all its outputs, and a stop
/// that could not write its restart file would lose the state. It changes nothing.
void require_replaceable(const Directory& directory, std::string_view name);

/// A note that the run's file of that name is a symbolic link, where it leads, and `what` the run
/// does with it; nothing when it is no link.
[[nodiscard]] std::optional<std::string> symbolic_link_note(const Directory& directory,
                                                            std::string_view name,
                                                            std::string_view what);

/// A warning that the file of that name, which the run may replace whole, is a symbolic link,
/// which it replaces and does not write through: `label` and the name, where the name is given
/// (as `role`), and where the link leads; nothing when it is no link.
[[nodiscard]] std::optional<std::string> replaced_link_warning(const Directory& directory,
                                                               std::string_view label,
                                                               const std::string& name,
                                                               FileRole role);

/// Gives a warning for each output that lies outside the run's directory, and holds its folder;
/// holds the folder of each output in a folder within the run's directory, as a case inside the
/// case, so that the run of that case is kept out meanwhile, and refuses the output while that run
/// goes. Also warns of each output that is a symbolic link.
/// `replaced_whole` names those among the outputs that are replaced by renaming a new file into
/// their place, which are judged as `require_replaceable` judges them.
[[nodiscard]] RunFilesChecked check_run_files(const Directory& directory,
                                              const std::vector<std::string>& outputs,
                                              const std::vector<std::string>& replaced_whole = {});

}  // namespace pelmaridon
