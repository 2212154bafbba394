#pragma once
// The sort's byte streams on the machine's DOS files. Failures throw
// pc::FileFault, whose message names the file and the DOS error.
#include <string>

#include "outside/colat/byte_io.h"
#include "platform/files.h"

namespace colat {

class DosFileSource : public ByteSource {
 public:
  DosFileSource(pc::DosFile& file, std::string name) : file_(file), name_(std::move(name)) {}
  std::size_t read(char* buf, std::size_t n) override;

 private:
  pc::DosFile& file_;
  std::string name_;
};

class ReplacingSink : public ByteSink {
 public:
  explicit ReplacingSink(pc::ReplacingWriter& writer) : writer_(writer) {}
  void write(const char* data, std::size_t n) override { writer_.write(std::string_view(data, n)); }

 private:
  pc::ReplacingWriter& writer_;
};

}  // namespace colat
