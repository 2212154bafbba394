// Keys from a standard input that is not a terminal. No timing: an
// unfinished sequence waits for its next byte or for the end of the input,
// so a run reads the same keys however the bytes arrive.
#include "platform/display.h"
#include "platform/key_stream.h"

namespace pc {
namespace {

class PipeKeys : public KeySource {
 public:
  explicit PipeKeys(int fd) : stream_(fd, KeyDecoder()) {}

  std::optional<Key> next(bool block) override {
    for (;;) {
      if (auto k = stream_.take()) return k;
      if (stream_.ended()) return std::nullopt;
      if (!stream_.fill(block ? -1 : 0) && !block) return std::nullopt;
    }
  }

 private:
  KeyStream stream_;
};

}  // namespace

std::unique_ptr<KeySource> makePipeKeys(int fd) { return std::make_unique<PipeKeys>(fd); }

}  // namespace pc
