#include "endrun/diagnostic_files.hpp"

#include <span>
#include <string>
#include <vector>

namespace pelmaridon {

void DiagnosticFiles::remove_earlier_files() const {
  for (const std::string_view name : earlier_diagnostic_files) directory_.remove_output(name);
}

void DiagnosticFiles::write_warnings(Warnings& warnings) {
  const std::vector<std::string> input_lines = warnings.input.take_new_lines();
  if (warnings.pending().empty() && input_lines.empty()) return;
  if (!warning_file_.is_open()) warning_file_ = OutputFile::create(directory_, warning_file_name);
  for (const std::string& line : input_lines) warning_file_.write_line(line);
  for (const std::string& line : warnings.pending()) warning_file_.write_line(line);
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
