/*
 * Wraps a C stream opened on a descriptor that claim_output or the caller provides. Records and
 * lines all pass through write_bytes, which checks that the file is open. Failures of the system
 * calls end in fail, which builds its message from errno and so has to be called before anything
 * else can change it.
 */
#include "support/output_file.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/text.hpp"

namespace pelmaridon {

void OutputFile::QuietClose::operator()(std::FILE* file) const { std::fclose(file); }

OutputFile OutputFile::create(const Directory& directory, std::string_view name) {
  OutputFile file = adopt(claim_output(directory, name, false).take(), name);
  // The claim may lead to an existing file with its contents, which are cut here.
  file.start_anew();
  return file;
}

OutputFile OutputFile::append(const Directory& directory, std::string_view name) {
  return adopt(claim_output(directory, name, true).take(), name);
}

OutputFile OutputFile::adopt(int descriptor, std::string_view name) { return {descriptor, name}; }

OutputFile::OutputFile(int descriptor, std::string_view name) : name_(trim_right(name)) {
  // Binary, so that a run gives the same bytes on every system.
  file_.reset(::fdopen(descriptor, "ab"));
  if (!file_) {
    const int error_number = errno;
    ::close(descriptor);
    // Closing the descriptor may change errno, which fail is about to read.
    errno = error_number;
    fail("open");
  }
}

void OutputFile::start_anew() {
  // Bytes still in the buffer would otherwise land in the file after the cut.
  flush();
  if (!file_) return;
  // A device, which the run may be given to write to, has nothing to cut.
  struct stat status {};
  const int descriptor = ::fileno(file_.get());
  if (::fstat(descriptor, &status) != 0 ||
      (S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0)) {
    fail("write");
  }
}

void OutputFile::write(const Record& record) {
  // Once false it stays false, so require_finite can be asked at the end for all records; plain
  // lines and bytes are not checked.
  finite_ = finite_ && record.finite();
  if (listener_ != nullptr) {
    for (const WideValue& value : record.wide_values()) listener_->wide_value(name_, value);
  }
  write_line(record.str());
}

void OutputFile::require_finite() const {
  if (finite_) return;
  throw NumericalError(name_ + R"( holds results that are not finite: look for "NaN" and "Inf")");
}

void OutputFile::write_line(std::string_view text) {
  write_bytes(std::as_bytes(std::span(text)));
  if (std::fputc('\n', file_.get()) == EOF) fail("write");
}

void OutputFile::write_bytes(std::span<const std::byte> bytes) {
  // Tested before the empty case, so that even an empty line needs an open file and fputc gets a
  // stream.
  if (!file_) throw RunError("Could not write " + name_ + ": the file is not open");
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail("write");
}

void OutputFile::flush() {
  if (file_ && std::fflush(file_.get()) != 0) fail("write");
}

void OutputFile::close() {
  // Releasing first gives up the stream even when fclose fails, so the destructor does not close
  // it a second time.
  if (file_ && std::fclose(file_.release()) != 0) fail("write");
}

void OutputFile::fail(std::string_view action) const {
  const std::error_code cause(errno, std::generic_category());
  throw RunError("Could not " + std::string(action) + ' ' + name_ + ": " + cause.message());
}

}  // namespace pelmaridon
