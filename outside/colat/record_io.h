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
#include <memory>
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
  // After the end: the bytes of a partial last record (fixed records only).
  virtual std::string_view leftover() const { return {}; }
};

class RecordReader : public RecordSource {
 public:
  // recordLength 0: LF-ended lines (RunText).
  RecordReader(ByteSource& source, std::size_t recordLength, std::size_t bufferBytes);
  // A fixed-length stream that ends inside a record ends before it; its
  // bytes are the leftover.
  bool next(std::string_view& record) override;
  std::string_view leftover() const override { return leftover_; }

 private:
  bool fill();  // false at the end of the source
  bool nextFixed(std::string_view& record);
  bool nextLine(std::string_view& record);

  ByteSource& source_;
  std::size_t length_;
  // Left uninitialised, so its memory is only touched as far as the input
  // fills it: a small sort costs no more than its bytes.
  std::unique_ptr<char[]> buf_;
  std::size_t size_;
  std::size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
  std::string leftover_;
};

void writeRecord(BufferedSink& sink, std::string_view record, Framing framing);

}  // namespace colat
