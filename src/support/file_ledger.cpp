/*
 * Keeps the record of the inputs a run has opened and of where its file names were given, with
 * names compared without their trailing blanks.
 */
#include "support/file_ledger.hpp"

#include <sys/stat.h>
#include <utility>

#include "support/text.hpp"

namespace pelmaridon {

// A symbolic link gives the identity of its target, since stat follows links.
std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{.device = status.st_dev, .inode = status.st_ino};
}

void FileLedger::note_opened(OpenedInput input) {
  // One file opened under two names stays in the list twice, once for each name.
  for (const OpenedInput& known : opened_) {
    if (known.identity == input.identity && known.name == input.name) return;
  }
  opened_.push_back(std::move(input));
}

void FileLedger::note_named(const std::string& name, FileRole role, const std::string& where) {
  named_.try_emplace({std::string(trim_right(name)), role}, where);
}

std::string FileLedger::where_named(std::string_view name, FileRole role) const {
  const auto found = named_.find({std::string(trim_right(name)), role});
  return found == named_.end() ? "a file of fixed name" : found->second;
}

}  // namespace pelmaridon
