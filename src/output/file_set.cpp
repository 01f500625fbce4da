#include "output/file_set.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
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

/// Starts the file of the plan, or cuts it where its judge says, to be written after its end.
void start_planned(const FilePlan& plan, OutputFile& file, const Directory& directory,
                   bool restarted) {
  if (restarted && truncate_at_block(directory, plan.name, header_lines(plan), plan.judge)) return;
  file.start_anew();
  if (plan.header) file.write(*plan.header);
}

/// The files that a run holds at most once its outputs are open: the warnings, and one other at a
/// time (a restart file, a report, the errors, the error dump).
constexpr int descriptors_used_later = 2;

/// Refuses, while nothing has been changed, a run that could open its outputs but not the files
/// that it opens later, for a limit on the files that a process may hold.
void require_spare_descriptors() {
  std::array<int, descriptors_used_later> spare{};
  spare.fill(-1);
  int error_number = 0;
  for (int& descriptor : spare) {
    descriptor = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0 && error_number == 0) error_number = errno;
  }
  for (const int descriptor : spare) {
    if (descriptor >= 0) ::close(descriptor);
  }
  if (error_number == 0) return;
  throw RunError("Could not open the outputs: " +
                 std::error_code(error_number, std::generic_category()).message() +
                 "; no output has been changed");
}

/// Holds a file outside the run's directory for this run alone, as long as it is open: another run
/// that writes it, from a folder of its own, would mix its rows with these.
void hold_alone(int descriptor, const Directory& directory, const std::string& name) {
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  throw RunError("The output \"" + name + "\" (" +
                 directory.ledger().where_named(name, FileRole::output) +
                 ") is being written by another run: give it a name of its own; no output has "
                 "been changed");
}

}  // namespace

OutputFile& FileSet::add(FilePlan plan) {
  // Two outputs of one name are refused by `open`, which can tell where each is named.
  plan.name.resize(trim_right(plan.name).size());
  entries_.push_back({.plan = std::move(plan)});
  return entries_.back().file;
}

bool FileSet::would_cut_a_line(const Directory& directory) const {
  return std::ranges::any_of(entries_, [&directory](const Entry& entry) {
    // A copy of the judge, whose state the look leaves, for the truncation to start afresh.
    return entry.plan.judge &&
           holds_line_to_cut(directory, entry.plan.name, header_lines(entry.plan),
                             LineJudge(entry.plan.judge));
  });
}

void FileSet::keep_every_line() {
  for (Entry& entry : entries_) {
    if (!entry.plan.judge) continue;
    // The end of the earlier run stays too, as the run writes none of its own.
    entry.plan.judge = [judge = std::move(entry.plan.judge),
                        ended = false](std::string_view line) mutable {
      if (ended) return LineFate::keep;
      const LineFate fate = judge(line);
      ended = fate == LineFate::ending;
      return fate == LineFate::cut || ended ? LineFate::keep : fate;
    };
  }
}

void FileSet::add_later(std::string name, bool replaced_whole) {
  name.resize(trim_right(name).size());
  if (replaced_whole && std::ranges::find(replaced_whole_, name) == replaced_whole_.end()) {
    replaced_whole_.push_back(name);
  }
  if (std::ranges::find(later_, name) == later_.end()) later_.push_back(std::move(name));
}

void FileSet::add_replaced_input(std::string name) {
  name.resize(trim_right(name).size());
  if (std::ranges::find(replaced_inputs_, name) == replaced_inputs_.end()) {
    replaced_inputs_.push_back(std::move(name));
  }
}

OutputNotices FileSet::open(const Directory& directory, bool restarted) {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.plan.name);
  // A later file that has the name of one of the set would be written over it, or removed.
  names.insert(names.end(), later_.begin(), later_.end());
  RunFilesChecked checked = check_run_files(directory, names, replaced_whole_);
  // The restart file that the run has read is replaced by the one of a stop, and may be by one of
  // the schedule: a link there is replaced as an output's is, and told of.
  for (const std::string& name : replaced_inputs_) {
    require_replaceable(directory, name);
    if (const std::optional<std::string> warning =
            replaced_link_warning(directory, "The restart file", name, FileRole::input)) {
      checked.notices.warnings.push_back(*warning);
    }
  }
  outside_ = std::move(checked.held);
  // Every file is claimed before any is changed, so that one that cannot be opened, for a limit on
  // open files or for what has its name, costs no other its past.
  std::vector<ClaimedOutput> claims;
  claims.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    claims.push_back(claim_output(directory, entry.plan.name, restarted));
    if (std::ranges::find(checked.outside, entry.plan.name) != checked.outside.end()) {
      hold_alone(claims.back().descriptor(), directory, entry.plan.name);
    }
  }
  require_spare_descriptors();
  // Only now does any name lead to another file than before: a shared one to the run's own.
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    entries_[n].file = OutputFile::adopt(claims[n].take(), entries_[n].plan.name);
    if (listener_ != nullptr) entries_[n].file.tell_wide_values_to(*listener_);
  }
  for (Entry& entry : entries_) start_planned(entry.plan, entry.file, directory, restarted);
  return std::move(checked.notices);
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
