// Keys piped on standard input, decoded through the xterm table. The bytes
// may arrive in any pieces: a run must read the same keys however they are
// cut, and nothing may be left once the input has ended.
#include <unistd.h>

#include <cstdlib>

#include "fuzz/fuzz_board.h"
#include "platform/display.h"
#include "platform/key_decoder.h"

namespace {

std::vector<pc::Key> DecodeInPieces(std::string_view bytes, std::size_t piece) {
  pc::KeyDecoder decoder;
  std::vector<pc::Key> keys;
  std::string pending;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    pending += bytes.substr(at, piece);
    for (const pc::Key& k : decoder.decode(pending, false)) keys.push_back(k);
  }
  for (const pc::Key& k : decoder.decode(pending, true)) keys.push_back(k);
  if (!pending.empty()) std::abort();
  return keys;
}

// The keys a program reads from a pipe that holds the bytes and then ends.
std::vector<pc::Key> ReadFromPipe(std::string_view bytes) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  // Fuzz inputs are far smaller than a pipe's buffer, so this never blocks.
  if (write(fds[1], bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  close(fds[1]);
  std::vector<pc::Key> keys;
  {
    const std::unique_ptr<pc::KeySource> source = pc::makePipeKeys(fds[0]);
    while (const std::optional<pc::Key> k = source->next(true)) keys.push_back(*k);
  }
  close(fds[0]);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  const std::vector<pc::Key> whole = ReadFromPipe(bytes);
  const std::size_t piece = 1 + data[0] % 8;
  const std::vector<pc::Key> pieces = DecodeInPieces(bytes, piece);
  if (whole.size() != pieces.size() || !std::equal(whole.begin(), whole.end(), pieces.begin()))
    std::abort();
  return 0;
}
