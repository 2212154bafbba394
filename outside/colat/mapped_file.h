#pragma once
// An input file mapped whole for reading, so that a sort reads it where the
// page cache holds it: no copy into memory of the sort's own, and none of the
// cost of new memory. Another program may cut the file short meanwhile; a
// page past its new end then reads as zeros instead of ending the process,
// and cut() says so, for the sort to stop before its output is kept.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace colat {

class MappedFile {
 public:
  // The file at path, of the length the caller saw; none when it cannot be
  // mapped, has another length now, is empty, or while another mapping of
  // this process is guarded.
  static std::unique_ptr<MappedFile> map(const std::string& path, std::uint64_t bytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }
  const std::string& path() const { return path_; }
  // Whether a page was found cut off the file since it was mapped.
  bool cut() const;
  // Reads a byte of every page of the n bytes at offset, so that a page cut
  // off the file is answered here (and marked), not inside a system call
  // given the bytes, which would fail instead.
  void touch(std::size_t offset, std::size_t n) const;

 private:
  MappedFile(std::string path, const char* data, std::size_t size);
  std::string path_;
  const char* data_;
  std::size_t size_;
};

}  // namespace colat
