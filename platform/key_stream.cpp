/*
 * Moves bytes from a descriptor through the decoder into a queue of keys: fill reads and decodes,
 * take hands out the oldest key, and settle forces a decision on bytes still held.
 */
#include "platform/key_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

std::optional<Key> KeyStream::take() {
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyStream::decode(bool final) {
  for (const Key& k : decoder_.decode(bytes_, final)) keys_.push_back(k);
}

void KeyStream::settle() { decode(true); }

bool KeyStream::fill(int timeoutMs) {
  if (eof_) return false;
  pollfd p{fd_, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  if (ready <= 0) return false;
  char buf[4096];
  const ssize_t n = read(fd_, buf, sizeof buf);
  if (n > 0) {
    bytes_.append(buf, std::size_t(n));
    decode(false);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  // End of input, or a terminal that hung up (EIO).
  eof_ = true;
  decode(true);
  // Counts as progress even if no key came out, so a looping caller checks ended() next.
  return true;
}

}  // namespace pc
