#pragma once
// The sort's input and output on the machine's DOS files. Failures throw
// pc::FileFault, whose message names the file and the DOS error.
#include <string>

#include "outside/colat/byte_io.h"
#include "outside/colat/record_io.h"
#include "platform/files.h"

namespace colat {

// The bytes of an open DOS file (fixed-length records are cut from them).
class DosFileSource : public ByteSource {
 public:
  DosFileSource(pc::DosFile& file, std::string name) : file_(file), name_(std::move(name)) {}
  std::size_t read(char* buf, std::size_t n) override;

 private:
  pc::DosFile& file_;
  std::string name_;
};

// The lines of a DOS text file, as every program of the suite reads them.
class DosTextLines : public RecordSource {
 public:
  explicit DosTextLines(pc::TextReader& reader) : reader_(reader) {}
  bool next(std::string_view& record) override;

 private:
  pc::TextReader& reader_;
};

class ReplacingSink : public ByteSink {
 public:
  explicit ReplacingSink(pc::ReplacingWriter& writer) : writer_(writer) {}
  void write(const char* data, std::size_t n) override { writer_.write(std::string_view(data, n)); }

 private:
  pc::ReplacingWriter& writer_;
};

}  // namespace colat
