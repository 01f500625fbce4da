#pragma once

#include <array>
#include <istream>
#include <streambuf>

namespace pelmaridon {

/// Reads an open file descriptor, which it closes at its end. An input is read through the very
/// descriptor on which it was judged to be a file, so that nothing put in its place by name
/// afterwards (a pipe, which would hold the run) is read instead.
class DescriptorStream : public std::istream {
 public:
  explicit DescriptorStream(int descriptor);
  DescriptorStream(const DescriptorStream&) = delete;
  DescriptorStream& operator=(const DescriptorStream&) = delete;
  ~DescriptorStream() override;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int descriptor) : descriptor_(descriptor) {}
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() override;

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios::seekdir direction,
                     std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;

   private:
    static constexpr std::size_t room = 1 << 16;
    int descriptor_;
    std::array<char, room> bytes_{};
  };

  Buffer buffer_;
};

}  // namespace pelmaridon
