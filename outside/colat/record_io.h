#pragma once
// Records as the sort sees them, read from and written to byte streams.
//   Fixed:   records of a given length, back to back.
//   DosText: lines ended by CR LF or a lone LF; a CR just before the line
//            end, a Ctrl-Z or the end of the file belongs to the line end; a
//            Ctrl-Z byte ends the text; a last line without an end counts.
//            Lines are written back with CR LF.
//   RunText: the sort's own scratch runs: lines ended by LF, nothing else
//            special, so every byte of a DOS line survives the trip.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "outside/colat/byte_io.h"

namespace colat {

enum class Framing { Fixed, DosText, RunText };

class RecordReader {
 public:
  // name is for messages.
  RecordReader(ByteSource& source, Framing framing, std::size_t recordLength,
                std::size_t bufferBytes, std::string name);
  // The next record; it stays valid until the next call. False at the end.
  // Throws SortError when a fixed-length file ends inside a record.
  bool next(std::string_view& record);

 private:
  bool fill();  // false at the end of the source
  bool nextFixed(std::string_view& record);
  bool nextLine(std::string_view& record);

  ByteSource& source_;
  Framing framing_;
  std::size_t length_;
  std::string name_;
  std::vector<char> buf_;
  std::size_t begin_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0;  // bytes before buf_[begin_]
  bool sourceEnded_ = false, textEnded_ = false;
};

void writeRecord(BufferedSink& sink, std::string_view record, Framing framing);

}  // namespace colat
