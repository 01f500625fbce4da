/*
 * Feeds an input stream from a file descriptor through one buffer that is refilled when it has
 * been used up. The descriptor's own position runs ahead of the stream's by the bytes still in the
 * buffer, so seeks allow for them and then empty it.
 */
#include "support/descriptor_stream.hpp"

#include <cerrno>
#include <unistd.h>

namespace pelmaridon {

// The base is built before buffer_ exists, so it starts with none and is given it in the body.
DescriptorStream::DescriptorStream(int descriptor) : std::istream(nullptr), buffer_(descriptor) {
  rdbuf(&buffer_);
}

DescriptorStream::~DescriptorStream() = default;

DescriptorStream::Buffer::~Buffer() { ::close(descriptor_); }

DescriptorStream::Buffer::int_type DescriptorStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t count = 0;
  do {
    // A signal can interrupt the read before any byte arrives, so it is tried again.
    count = ::read(descriptor_, bytes_.data(), bytes_.size());
  } while (count < 0 && errno == EINTR);
  // What a buffer throws, the stream holds as its bad state.
  if (count <= 0) {
    setg(bytes_.data(), bytes_.data(), bytes_.data());
    if (count < 0) throw std::ios::failure("the file cannot be read");
    return traits_type::eof();
  }
  setg(bytes_.data(), bytes_.data(), bytes_.data() + count);
  return traits_type::to_int_type(*gptr());
}

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekoff(off_type offset,
                                                                     std::ios::seekdir direction,
                                                                     std::ios::openmode which) {
  if ((which & std::ios::in) == 0) return pos_type(off_type(-1));
  int whence = SEEK_SET;
  if (direction == std::ios::cur) {
    // The descriptor stands after the bytes that are buffered but not yet taken.
    offset -= egptr() - gptr();
    // After 100 bytes are read and 30 taken, a move by 0 becomes -70 and gives 30, the stream's
    // own position.
    whence = SEEK_CUR;
  } else if (direction == std::ios::end) {
    whence = SEEK_END;
  }
  const off_t position = ::lseek(descriptor_, offset, whence);
  if (position < 0) return pos_type(off_type(-1));
  // Emptied only once the move has succeeded; otherwise the next read would return bytes from the
  // old place.
  setg(bytes_.data(), bytes_.data(), bytes_.data());
  return pos_type(position);
}

DescriptorStream::Buffer::pos_type DescriptorStream::Buffer::seekpos(pos_type position,
                                                                     std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

}  // namespace pelmaridon
