#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace pelmaridon {

/// Standard output or error of the console program. A line waits for as long as its reader takes,
/// so that a slow one gets every line, but never holds a stop: the write that a stop finds waiting
/// gives way at once, keeping what it had left, and what is still unwritten half a second after
/// the stop is given up, so that the run ends however its reader reads. Once a write fails, as to a
/// pipe whose reader has gone, the stream fails and writes nothing more.
class ConsoleStream : public std::ostream {
 public:
  /// `stopped` tells whether the run has been asked to stop.
  ConsoleStream(int descriptor, std::function<bool()> stopped);
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;
  ~ConsoleStream() override;

  /// How long after a stop what is unwritten is still offered to the reader.
  static constexpr std::chrono::milliseconds grace_after_stop{500};

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(int descriptor, std::function<bool()> stopped)
        : descriptor_(descriptor), stopped_(std::move(stopped)) {}

   protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    /// Writes what is pending; false once the reader cannot be written to.
    bool drain();

    int descriptor_;
    std::function<bool()> stopped_;
    std::string pending_;
    bool failed_ = false;
    std::optional<std::chrono::steady_clock::time_point> give_up_at_;
  };

  Buffer buffer_;
};

}  // namespace pelmaridon
