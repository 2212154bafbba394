/*
 * Moves bytes between the sort and Linux descriptors, retrying calls a signal interrupts.
 * BufferedSink does not flush on destruction, so its user must call flush() last.
 */
#include "outside/colat/byte_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "outside/colat/sort_error.h"

namespace colat {
namespace {

std::string failure(const std::string& what, const std::string& name) {
  return "cannot " + what + " " + name + ": " + std::strerror(errno);
}

}  // namespace

std::size_t FdSource::read(char* buf, std::size_t n) {
  for (;;) {
    ssize_t got = ::read(fd_, buf, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw SortError(failure("read", name_));
  }
}

void FdSink::write(const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd_, data, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw SortError(failure("write", name_));
    }
    data += put;
    n -= static_cast<std::size_t>(put);
  }
}

BufferedSink::BufferedSink(ByteSink& target, std::size_t capacity)
    : target_(target), capacity_(std::max<std::size_t>(capacity, 1)) {
  buf_.reset(new char[capacity_]);  // left uninitialised: see the header
}

void BufferedSink::write(const char* data, std::size_t n) {
  // With capacity 8 and 6 bytes held, 3 more flush the 6 and are then held; 8 or more go straight
  // to the target, after the held bytes to keep order.
  if (n >= capacity_) {
    flush();
    target_.write(data, n);
    return;
  }
  if (used_ + n > capacity_) flush();
  std::memcpy(buf_.get() + used_, data, n);
  used_ += n;
}

void BufferedSink::flush() {
  if (used_ == 0) return;
  std::size_t n = used_;
  // Emptied first, so a flush after the target has thrown does not send these bytes again.
  used_ = 0;
  target_.write(buf_.get(), n);
}

ScratchFile::ScratchFile(const std::string& directory) {
  std::string path = (directory.empty() ? std::string(".") : directory) + "/colat-run-XXXXXX";
  // mkostemp puts the chosen name into path itself, so unlink removes the right file.
  fd_ = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd_ < 0) throw SortError(failure("make a scratch file in", directory));
  ::unlink(path.c_str());
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::rewind() {
  // Writing leaves the offset at the end, and reads share it.
  if (::lseek(fd_, 0, SEEK_SET) != 0) throw SortError(failure("rewind", "a scratch file"));
}

}  // namespace colat
