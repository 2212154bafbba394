/*
 * Cuts a byte stream into records within one buffer and writes records back with the line end of
 * their framing. next() picks the fixed or the line cutter, and both call fill() while the bytes
 * from begin_ to end_ hold no whole record. The views handed out point into that buffer, so a
 * later fill() may move or free what they show.
 */
#include "outside/colat/record_io.h"

#include <algorithm>
#include <cstring>


namespace colat {

RecordReader::RecordReader(ByteSource& source, std::size_t recordLength, std::size_t bufferBytes)
    : source_(source),
      length_(recordLength),
      size_(std::max({bufferBytes, recordLength, std::size_t{4096}})) {
  buf_.reset(new char[size_]);
}

bool RecordReader::fill() {
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // begin_ is 0 here, so a full buffer is all one unfinished record. Growing it leaves room to
  // read into, so that a count of 0 can only mean the end.
  if (end_ == size_) {  // a line longer than the buffer
    std::unique_ptr<char[]> larger(new char[size_ * 2]);
    std::memcpy(larger.get(), buf_.get(), end_);
    buf_ = std::move(larger);
    size_ *= 2;
  }
  std::size_t got = source_.read(buf_.get() + end_, size_ - end_);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool RecordReader::next(std::string_view& record) {
  return length_ ? nextFixed(record) : nextLine(record);
}

bool RecordReader::nextFixed(std::string_view& record) {
  while (end_ - begin_ < length_) {
    if (!fill()) {
      leftover_.assign(buf_.get() + begin_, end_ - begin_);
      begin_ = end_;
      return false;
    }
  }
  record = std::string_view(buf_.get() + begin_, length_);
  begin_ += length_;
  return true;
}

bool RecordReader::nextLine(std::string_view& record) {
  std::size_t scanned = 0;  // bytes after begin_ known to hold no LF
  const void* lf;
  while (!(lf = std::memchr(buf_.get() + begin_ + scanned, '\n', end_ - begin_ - scanned))) {
    scanned = end_ - begin_;
    if (!fill()) break;
  }
  // Taken after the loop, because fill() may have moved the bytes or replaced the buffer.
  const char* base = buf_.get() + begin_;
  std::size_t len = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base)
                       : end_ - begin_;
  // Nothing left is the end, but an empty line before an LF is a record.
  if (!lf && len == 0) return false;
  begin_ += lf ? len + 1 : len;
  record = std::string_view(base, len);
  return true;
}

void writeRecord(BufferedSink& sink, std::string_view record, Framing framing) {
  sink.write(record.data(), record.size());
  if (framing == Framing::DosText) sink.write("\r\n", 2);
  if (framing == Framing::RunText) sink.write("\n", 1);
}

}  // namespace colat
