#pragma once
// Standard input of a byte-stream program read straight from its descriptor,
// so that a read the system refuses (a directory, a closed descriptor) is a
// read error of the stream (badbit), not an end of input.
#include <array>
#include <streambuf>

namespace pc {

class DescriptorInput : public std::streambuf {
 public:
  // fd < 0 stands for a descriptor that was closed: every read fails.
  explicit DescriptorInput(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::array<char, 4096> buf_{};
};

}  // namespace pc
