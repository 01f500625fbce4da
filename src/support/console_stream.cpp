#include "support/console_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace pelmaridon {
namespace {

/// How often a write that waits looks whether the run has been asked to stop.
constexpr int look_interval_milliseconds = 100;

/// Lines are written whole when they can be, and a pipe takes this much at once.
constexpr std::size_t largest_chunk = PIPE_BUF;

/// Above this much, what is written is handed on without waiting for the end of the line.
constexpr std::size_t largest_pending = 1 << 16;

}  // namespace

ConsoleStream::ConsoleStream(int descriptor, std::function<bool()> stopped)
    : std::ostream(nullptr), buffer_(descriptor, std::move(stopped)) {
  rdbuf(&buffer_);
}

ConsoleStream::~ConsoleStream() { flush(); }

ConsoleStream::Buffer::int_type ConsoleStream::Buffer::overflow(int_type character) {
  if (failed_) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(0);
  pending_.push_back(traits_type::to_char_type(character));
  if (pending_.size() >= largest_pending && !drain()) return traits_type::eof();
  return character;
}

std::streamsize ConsoleStream::Buffer::xsputn(const char* text, std::streamsize count) {
  if (failed_) return 0;
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= largest_pending && !drain()) return 0;
  return count;
}

int ConsoleStream::Buffer::sync() { return drain() ? 0 : -1; }

bool ConsoleStream::Buffer::drain() {
  using Clock = std::chrono::steady_clock;
  std::size_t done = 0;
  bool waited_before_stop = false;
  while (!failed_ && done < pending_.size()) {
    const bool stop = stopped_();
    int timeout = look_interval_milliseconds;
    if (stop) {
      const Clock::time_point now = Clock::now();
      if (!give_up_at_) give_up_at_ = now + grace_after_stop;
      // The write that the stop finds waiting gives way at once, keeping what it has left; those
      // after it wait no longer than the grace.
      if (waited_before_stop) break;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*give_up_at_ - now).count();
      failed_ = left <= 0;
      if (failed_) break;
      timeout = static_cast<int>(std::min<long long>(left, timeout));
    }
    pollfd ready{.fd = descriptor_, .events = POLLOUT, .revents = 0};
    const int found = ::poll(&ready, 1, timeout);
    if (found == 0 || (found < 0 && errno == EINTR)) {
      waited_before_stop = waited_before_stop || !stop;
      continue;
    }
    // A reader that has gone is told by the write itself.
    const std::size_t chunk = std::min(largest_chunk, pending_.size() - done);
    const ssize_t written = ::write(descriptor_, pending_.data() + done, chunk);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
    } else if (errno != EINTR && errno != EAGAIN) {
      failed_ = true;
    }
  }
  pending_.erase(0, done);
  if (failed_) pending_.clear();
  return !failed_;
}

}  // namespace pelmaridon
