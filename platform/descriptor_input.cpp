/*
 * Refills one fixed block from a descriptor on demand, keeping end of input and a failed read
 * apart: the first returns eof, the second throws.
 */
#include "platform/descriptor_input.h"

#include <unistd.h>

#include <cerrno>
#include <ios>

namespace pc {

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) throw std::ios_base::failure("standard input is closed");
  ssize_t got;
  do got = ::read(fd_, buf_.data(), buf_.size());
  while (got < 0 && errno == EINTR);
  // The stream catches this and sets badbit.
  if (got < 0) throw std::ios_base::failure("standard input cannot be read");
  // The block stays empty, so a later call reads again.
  if (got == 0) return traits_type::eof();
  setg(buf_.data(), buf_.data(), buf_.data() + got);
  return traits_type::to_int_type(*gptr());
}

}  // namespace pc
