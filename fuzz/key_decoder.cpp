// Keys piped on standard input, decoded through the xterm table. The bytes
// may arrive in any pieces: a run must read the same keys however they are
// cut, and nothing may be left once the input has ended.
#include <cstdlib>

#include "fuzz/fuzz_board.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  const std::vector<pc::Key> whole = DecodeInPieces(bytes, bytes.size() + 1);
  const std::size_t piece = 1 + data[0] % 8;
  const std::vector<pc::Key> pieces = DecodeInPieces(bytes, piece);
  if (whole.size() != pieces.size() || !std::equal(whole.begin(), whole.end(), pieces.begin()))
    std::abort();
  return 0;
}
