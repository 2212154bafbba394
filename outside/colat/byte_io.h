#pragma once
// Byte streams under the sort: the input, the output and the scratch runs.
// Every failure throws SortError with a message that names the file.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace colat {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into buf; 0 only at the end.
  virtual std::size_t read(char* buf, std::size_t n) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const char* data, std::size_t n) = 0;
};

// A Linux file descriptor, not owned; name is for messages.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  std::size_t read(char* buf, std::size_t n) override;

 private:
  int fd_;
  std::string name_;
};

class FdSink : public ByteSink {
 public:
  FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  void write(const char* data, std::size_t n) override;

 private:
  int fd_;
  std::string name_;
};

// Collects small writes into large ones; flush() before the target is used.
// The buffer's memory is only touched as far as it is filled, so a small
// sort costs no more than its bytes.
class BufferedSink : public ByteSink {
 public:
  BufferedSink(ByteSink& target, std::size_t capacity);
  void write(const char* data, std::size_t n) override;
  void flush();

 private:
  ByteSink& target_;
  std::unique_ptr<char[]> buf_;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

// A scratch file in a given directory. Its name is removed as soon as it is
// made, so it vanishes when closed, whatever way the program ends.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& directory);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  int fd() const { return fd_; }
  void rewind();

 private:
  int fd_ = -1;
};

}  // namespace colat
