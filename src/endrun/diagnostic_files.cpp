/*
 * Writes the warning and error files of a run, and lets a run that goes on from a restart file add
 * its warnings below the earlier ones. The heading between the two is text that a later run
 * searches for, so it is printed and parsed from the same constants. The warning file is opened by
 * the first write that has a line to tell, and a run without warnings opens none. The restart file
 * and its day have to be set before that write, because opening cuts the earlier text by them.
 */
#include "endrun/diagnostic_files.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/file_update.hpp"
#include "support/record.hpp"
#include "support/run_file_check.hpp"

namespace pelmaridon {
namespace {

// Headings already in a warning file are recognised by exactly these words. After a change of
// wording, those of earlier runs count as ordinary lines, and nothing is cut at them.
constexpr std::string_view heading_start = "The run goes on from ";
constexpr std::string_view heading_day = ", day ";
constexpr std::string_view heading_unstarted = ", but could not start";
constexpr std::string_view heading_end = "; the lines above are those of the runs before it";

}  // namespace

std::string going_on_heading(std::string_view restart_file, std::optional<double> day) {
  Record line;
  line.text(heading_start).text(restart_file);
  if (day) {
    line.text(heading_day).fixed(*day, 0, 3);
  } else {
    line.text(heading_unstarted);
  }
  return line.text(heading_end).str();
}

std::optional<double> going_on_heading_day(std::string_view line) {
  if (!line.starts_with(heading_start) || !line.ends_with(heading_end)) return std::nullopt;
  line.remove_suffix(heading_end.size());
  if (line.ends_with(heading_unstarted)) return std::numeric_limits<double>::quiet_NaN();
  // The last match is taken, since the name of the restart file stands before it and may hold the
  // same words.
  const std::size_t at = line.rfind(heading_day);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view number = line.substr(at + heading_day.size());
  double day = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), day);
  // The number has to fill the rest of the line: "12.500" gives 12.5, while "12.5x" leaves a
  // character over and the line is no heading.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return day;
}

std::vector<std::string> DiagnosticFiles::remove_earlier_files() const {
  std::vector<std::string> notes;
  for (const std::string_view name : earlier_diagnostic_files) {
    if (going_on_ && name == warning_file_name) continue;
    // The note has to be made before the removal, after which there is no link left to tell of.
    if (const std::optional<std::string> note = symbolic_link_note(
            directory_, name,
            "the run removed the link at its start, as it removes what an earlier run left "
            "there, and left what it leads to as it was")) {
      notes.push_back(*note);
    }
    directory_.remove_output(name);
  }
  return notes;
}

void DiagnosticFiles::open_warnings() {
  if (!going_on_) {
    warning_file_ = OutputFile::create(directory_, warning_file_name);
    return;
  }
  warning_file_ = OutputFile::append(directory_, warning_file_name);
  // A run that went on from this day or a later one before, or failed to, is gone over again:
  // its warnings go, as its rows go from the outputs.
  // Compared as the heading prints it, to a thousandth: the day of a stop seldom is one, and going
  // on again from the same file must find its own heading.
  const double day = going_on_->day ? *going_on_heading_day(going_on_heading({}, going_on_->day))
                                    : -std::numeric_limits<double>::infinity();
  // Going on from day 12.34567 compares with 12.346, so a heading of day 12.346 or 20.000 is cut
  // and one of day 5.000 is kept. Without a day the limit is minus infinity, and the first heading
  // of any day is cut.
  static_cast<void>(
      truncate_at_block(directory_, warning_file_name, 0, [day](std::string_view line) {
        const std::optional<double> earlier = going_on_heading_day(line);
        if (!earlier) return LineFate::keep;
        // NaN compares false with every day, so the heading of a run that did not start needs its
        // own test.
        return std::isnan(*earlier) || *earlier >= day ? LineFate::cut : LineFate::keep;
      }));
  struct stat status {};
  // The size is taken after the cut: where nothing of the earlier runs is left, the file gets no
  // heading and the warnings do not count as following others.
  if (::fstat(warning_file_.descriptor(), &status) == 0 && status.st_size > 0) {
    follow_earlier_ = true;
    warning_file_.write_line(going_on_heading(going_on_->file, going_on_->day));
  }
}

void DiagnosticFiles::write_warnings(Warnings& warnings) {
  const std::vector<std::string> input_lines = warnings.input.take_new_lines();
  if (warnings.pending().empty() && input_lines.empty()) return;
  if (!warning_file_.is_open()) open_warnings();
  for (const std::string& line : input_lines) warning_file_.write_line(line);
  for (const std::string& line : warnings.pending()) warning_file_.write_line(line);
  // Cleared once written, or the next call would write the same lines again.
  warnings.clear();
  warning_file_.flush();
}

void DiagnosticFiles::write_warnings(InputWarnings& warnings) {
  Warnings lines;
  lines.input = warnings;
  write_warnings(lines);
}

void DiagnosticFiles::write_errors(std::string_view lines) const {
  OutputFile file = OutputFile::create(directory_, error_file_name);
  file.write_bytes(std::as_bytes(std::span(lines)));
  file.close();
}

}  // namespace pelmaridon
