#include "output/file_set.hpp"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/run_file_check.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

int header_lines(const FilePlan& plan) {
  if (plan.certain_header_lines) return *plan.certain_header_lines;
  return plan.header ? line_count(*plan.header) : 0;
}

void give_up_shared_name(const Directory& directory, const std::string& name) {
  if (make_own_file(directory.output_path(name), false)) return;
  throw RunError("Could not replace " + name + ": " +
                 std::error_code(errno, std::generic_category()).message());
}

OutputFile open_planned(const FilePlan& plan, const Directory& directory, bool restarted) {
  if (restarted && truncate_at_block(directory, plan.name, header_lines(plan), plan.judge)) {
    return OutputFile::append(directory, plan.name);
  }
  OutputFile file = OutputFile::create(directory, plan.name);
  if (plan.header) file.write(*plan.header);
  return file;
}

}  // namespace

OutputFile& FileSet::add(FilePlan plan) {
  // Two outputs of one name are refused by `open`, which can tell where each is named.
  plan.name.resize(trim_right(plan.name).size());
  entries_.push_back({.plan = std::move(plan)});
  return entries_.back().file;
}

void FileSet::add_later(std::string name) {
  name.resize(trim_right(name).size());
  if (std::ranges::find(later_, name) == later_.end()) later_.push_back(std::move(name));
}

void FileSet::open(const Directory& directory, bool restarted) {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.plan.name);
  // A later file that has the name of one of the set would be written over it, or removed.
  names.insert(names.end(), later_.begin(), later_.end());
  check_run_files(directory, names);
  // Opening to append destroys nothing, so a file that cannot be written costs no other its past.
  // A name shared with another file is given up rather than copied where the file starts anew:
  // what it led to stays as it was all the same.
  for (const Entry& entry : entries_) {
    if (!restarted) give_up_shared_name(directory, entry.plan.name);
    OutputFile::append(directory, entry.plan.name).close();
  }
  for (Entry& entry : entries_) {
    entry.file = open_planned(entry.plan, directory, restarted);
    if (listener_ != nullptr) entry.file.tell_wide_values_to(*listener_);
  }
}

void FileSet::flush() {
  for (Entry& entry : entries_) entry.file.flush();
}

void FileSet::require_finite() const {
  for (const Entry& entry : entries_) entry.file.require_finite();
}

void FileSet::close() {
  std::exception_ptr first_failure;
  for (Entry& entry : entries_) {
    try {
      entry.file.close();
    } catch (const RunError&) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

int line_count(const Record& record) {
  return 1 + static_cast<int>(std::ranges::count(record.str(), '\n'));
}

std::string family_file_name(std::string_view base_name, std::string_view tag) {
  constexpr std::size_t longest_name = 72;
  const std::size_t point = base_name.find('.');
  std::string name(base_name.substr(0, point == std::string_view::npos ? 0 : point));
  return name.append(tag).append(".opt").substr(0, longest_name);
}

}  // namespace pelmaridon
