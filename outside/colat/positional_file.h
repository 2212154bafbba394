#pragma once
// An input file read at given places (the index sorts read their input more
// than once, from several threads at a time). Failures throw SortError.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "outside/colat/sort_error.h"

namespace colat {

class PositionalFile {
 public:
  explicit PositionalFile(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw SortError("cannot open " + path + ": " + std::strerror(errno));
  }
  ~PositionalFile() { ::close(fd_); }
  PositionalFile(const PositionalFile&) = delete;
  PositionalFile& operator=(const PositionalFile&) = delete;

  const std::string& path() const { return path_; }

  // Exactly n bytes at pos, or SortError.
  void readAt(std::uint64_t pos, char* buf, std::size_t n) const {
    while (n > 0) {
      const ssize_t got = ::pread(fd_, buf, n, static_cast<off_t>(pos));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) throw SortError(got < 0 ? "cannot read " + path_ + ": " + std::strerror(errno)
                                            : path_ + " became shorter while it was sorted");
      buf += got;
      n -= static_cast<std::size_t>(got);
      pos += static_cast<std::uint64_t>(got);
    }
  }

 private:
  std::string path_;
  int fd_;
};

}  // namespace colat
