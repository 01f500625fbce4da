#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pelmaridon {

/// The identity of a file on its system: two names of one file share it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the file at a path; nothing when there is none.
[[nodiscard]] std::optional<FileIdentity> identity_of(const std::string& path);

/// Whether a file is named as one that the run reads or as one that it writes.
enum class FileRole { input, output };

/// An input that the run has opened.
struct OpenedInput {
  std::string name;  ///< as it was asked for
  std::string path;  ///< as it was found
  FileIdentity identity;
};

/// What a run has read, and where its files are named, so that no output can take the place of
/// an input. A run's Directory and all its copies share one ledger.
class FileLedger {
 public:
  void note_opened(OpenedInput input);
  [[nodiscard]] const std::vector<OpenedInput>& opened() const { return opened_; }

  /// Notes where a file name is given, e.g. `card "snapshot file", hm_con.npt line 97`. The
  /// first place of a name is kept.
  void note_named(const std::string& name, FileRole role, const std::string& where);

  /// Where the name is given in that role; for a name that no card gives, "a file of fixed name".
  [[nodiscard]] std::string where_named(std::string_view name, FileRole role) const;

 private:
  std::vector<OpenedInput> opened_;
  std::map<std::pair<std::string, FileRole>, std::string> named_;
};

}  // namespace pelmaridon
