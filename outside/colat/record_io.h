#pragma once
// Records as the sort sees them. Input records come from a RecordSource: the
// DOS text lines of the input through the platform's text reader, or records
// cut from a byte stream by RecordReader (fixed-length records, and the
// sort's own scratch runs). Records are written back in one of three framings:
//   Fixed:   back to back, no line ends;
//   DosText: each line followed by CR LF;
//   RunText: each line followed by LF; a DOS line holds no LF, so every byte
//            of it survives the trip through a scratch run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/colat/byte_io.h"

namespace colat {

enum class Framing { Fixed, DosText, RunText };

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record; it stays valid until the next call. False at the end.
  virtual bool next(std::string_view& record) = 0;
};

class RecordReader : public RecordSource {
 public:
  // recordLength 0: LF-ended lines (RunText). name is for messages.
  RecordReader(ByteSource& source, std::size_t recordLength, std::size_t bufferBytes,
               std::string name);
  // Throws SortError when a fixed-length stream ends inside a record.
  bool next(std::string_view& record) override;

 private:
  bool fill();  // false at the end of the source
  bool nextFixed(std::string_view& record);
  bool nextLine(std::string_view& record);

  ByteSource& source_;
  std::size_t length_;
  std::string name_;
  std::vector<char> buf_;
  std::size_t begin_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0;  // bytes before buf_[begin_]
  bool ended_ = false;
};

void writeRecord(BufferedSink& sink, std::string_view record, Framing framing);

}  // namespace colat
