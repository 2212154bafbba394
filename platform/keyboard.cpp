/*
 * Serves keystrokes from a queue that takes one key from the source only when it is empty, so the
 * key keyWaiting finds is the one readKey returns next.
 */
#include "platform/keyboard.h"

#include "platform/program_exit.h"

namespace pc {

std::optional<Key> ScriptedKeys::next(bool) {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

bool Keyboard::keyWaiting() {
  if (queue_.empty() && source_) {
    if (auto k = source_->next(false)) queue_.push_back(*k);
  }
  return !queue_.empty();
}

Key Keyboard::readKey() {
  if (queue_.empty()) {
    // Runs before the source is asked, even if a key is ready there.
    if (beforeWait) beforeWait();
    std::optional<Key> k;
    if (source_) k = source_->next(true);
    if (!k) throw InputEnded{};
    queue_.push_back(*k);
  }
  Key k = queue_.front();
  queue_.pop_front();
  // The BIOS switches the insert state as it takes the Ins key.
  if (k.ch == 0 && k.scan == scan::Ins) setFlags(uint8_t(flags() ^ 0x80));
  return k;
}

}  // namespace pc
