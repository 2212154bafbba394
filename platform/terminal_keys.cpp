#include "platform/key_stream.h"
#include "platform/terminal_session.h"

namespace pc {
namespace {

// An ESC with nothing after it for this long is the Esc key.
constexpr int kEscWaitMs = 40;

class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(std::shared_ptr<TerminalSession> session)
      : session_(std::move(session)), stream_(session_->inFd(), decoderFor(*session_)) {}

  std::optional<Key> next(bool block) override {
    for (;;) {
      if (auto k = stream_.take()) return k;
      if (stream_.ended()) return std::nullopt;
      if (stream_.holdsPartial()) {
        if (!stream_.fill(kEscWaitMs)) stream_.settle();
        continue;
      }
      if (!block) {
        if (!stream_.fill(0)) return std::nullopt;
        continue;
      }
      // The screen is complete before the wait; the wait wakes (and the
      // loop redraws) for the software blink.
      session_->refresh(true);
      stream_.fill(session_->blinkWaitMs());
    }
  }

 private:
  static KeyDecoder decoderFor(const TerminalSession& s) {
    KeyDecoder d;
    for (const auto& [seq, key] : s.caps().keys) d.bind(seq, key);
    return d;
  }
  std::shared_ptr<TerminalSession> session_;
  KeyStream stream_;
};

}  // namespace

std::unique_ptr<KeySource> makeTerminalKeys(std::shared_ptr<TerminalSession> session) {
  return std::make_unique<TerminalKeys>(std::move(session));
}

}  // namespace pc
