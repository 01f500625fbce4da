/*
 * Replaces an output file as a whole by way of a draft, or shortens one at a line that the
 * caller's judge picks. For a cut, the file is first read through to count the bytes to keep, and
 * only then resized. The look-ahead that changes nothing walks the lines by the same rules, so
 * both must treat header lines, line ends and an unfinished last line alike.
 */
#include "support/file_update.hpp"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

RunError failure(std::string_view action, std::string_view name, const std::error_code& cause) {
  return RunError{"Could not " + std::string(action) + ' ' + std::string(trim_right(name)) + ": " +
                  cause.message()};
}

/// The bytes to keep of a file; nothing when it ends within its header.
std::optional<std::uintmax_t> kept_size(std::istream& file, int header_lines,
                                        const std::function<LineFate(std::string_view)>& judge) {
  // `read` runs ahead over all lines seen, while `kept` follows only at a line that stays. Lines
  // of 10, 20 and 5 bytes judged keep, undecided and cut leave `read` at 35 and `kept` at 10; were
  // the third judged keep, `kept` would be 35.
  std::uintmax_t read = 0;
  std::uintmax_t kept = 0;
  int header_left = header_lines;
  LineFate fate = LineFate::keep;
  // Reading a line meets the end of the file only when the line has no line end.
  for (std::string line; std::getline(file, line) && !file.eof();) {
    // Counted before a carriage return is dropped, so that the sum stays a true offset in the
    // file; the 1 is the newline that getline removed.
    read += line.size() + 1;
    if (line.ends_with('\r')) line.pop_back();
    fate = header_left > 0 ? LineFate::keep : judge(line);
    if (fate == LineFate::cut || fate == LineFate::ending) break;
    if (fate == LineFate::keep || fate == LineFate::header) kept = read;
    if (header_left > 0) --header_left;
  }
  if (header_left > 0 || fate == LineFate::header) return std::nullopt;
  return kept;
}

}  // namespace

void replace_file(const Directory& directory, std::string_view name,
                  const std::function<void(OutputFile&)>& write) {
  Draft draft(directory.output_path(name), name, false);
  OutputFile file = OutputFile::adopt(draft.release(), name);
  write(file);
  // Flushed before the draft takes the name, so that the name does not lead to a file with output
  // still waiting. If `write` throws, the name is never taken.
  file.flush();
  draft.take_place(file.descriptor());
  file.close();
}

bool truncate_at_block(const Directory& directory, std::string_view name, int header_lines,
                       const std::function<LineFate(std::string_view)>& judge) {
  const std::string path = directory.output_path(name);
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::is_empty(path, error)) return false;

  std::ifstream file(path, std::ios::binary);
  const std::optional<std::uintmax_t> size = kept_size(file, header_lines, judge);
  // This has to come before the size is used: with no header lines, a file that could not be
  // opened gives a size of 0, and resizing to that would empty it.
  if (!file.is_open() || file.bad()) {
    throw failure("read", name, std::make_error_code(std::errc::io_error));
  }
  if (!size) return false;

  file.close();
  fs::resize_file(path, *size, error);
  if (error) throw failure("shorten", name, error);
  return true;
}

bool holds_line_to_cut(const Directory& directory, std::string_view name, int header_lines,
                       const std::function<LineFate(std::string_view)>& judge) {
  const std::string path = directory.output_path(name);
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  int header_left = header_lines;
  for (std::string line; std::getline(file, line) && !file.eof();) {
    if (header_left > 0) {
      --header_left;
      continue;
    }
    if (line.ends_with('\r')) line.pop_back();
    const LineFate fate = judge(line);
    // The first line that would end the kept part settles the answer, so a cut line after an
    // ending is not looked for.
    if (fate == LineFate::cut || fate == LineFate::ending) return fate == LineFate::cut;
  }
  if (file.bad()) throw failure("read", name, std::make_error_code(std::errc::io_error));
  return false;
}

}  // namespace pelmaridon
