#pragma once
// Bytes read from a file descriptor and decoded into keys as they come; the
// waiting policy (how long an unfinished sequence may wait) is the caller's.
#include <deque>
#include <optional>
#include <string>

#include "platform/key_decoder.h"

namespace pc {

class KeyStream {
 public:
  KeyStream(int fd, KeyDecoder decoder) : fd_(fd), decoder_(std::move(decoder)) {}

  std::optional<Key> take();
  // The input has ended and every key of it was taken.
  bool ended() const { return eof_ && keys_.empty(); }
  // Bytes of a sequence that could still grow are waiting.
  bool holdsPartial() const { return !bytes_.empty(); }
  // Waits up to timeoutMs (-1: without limit) for input and decodes it.
  // False when nothing came (timeout or an interrupting signal).
  bool fill(int timeoutMs);
  // No more bytes for the waiting sequence: decode it as it stands.
  void settle();

 private:
  void decode(bool final);
  int fd_;
  KeyDecoder decoder_;
  std::string bytes_;
  std::deque<Key> keys_;
  bool eof_ = false;
};

}  // namespace pc
