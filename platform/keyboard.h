#pragma once
// The BIOS keyboard: a queue of keystrokes fed from an input source (the
// terminal, standard input, or a test's script) and the flag byte at
// 0040:0017. Reading a key blocks; a test for a waiting key never removes one.
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/keys.h"
#include "platform/memory.h"

namespace pc {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next keystroke. With block false, returns nothing when no key is
  // available right now. With block true, waits; nothing means the input has ended.
  virtual std::optional<Key> next(bool block) = 0;
};

// Keys given in advance (tests): all of them count as typed ahead.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::deque<Key> keys) : keys_(std::move(keys)) {}
  std::optional<Key> next(bool) override;
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<Key> keys_;
};

class Keyboard {
 public:
  explicit Keyboard(Memory& mem) : mem_(mem) {}
  void setSource(std::unique_ptr<KeySource> src) { source_ = std::move(src); }

  // Service 01h: is a keystroke waiting? Pulls typed-ahead keys in without blocking.
  bool keyWaiting();
  // Service 00h: the next keystroke, waiting for it. Throws InputEnded when
  // the input has ended. The Ins key toggles bit 7 of the flags when delivered.
  Key readKey();
  // Called before a blocking wait (the display flushes the screen).
  std::function<void()> beforeWait;

  uint8_t flags() const { return mem_.bdaByte(bda::kKeyboardFlags); }
  void setFlags(uint8_t f) { mem_.setBdaByte(bda::kKeyboardFlags, f); }

 private:
  Memory& mem_;
  std::unique_ptr<KeySource> source_;
  std::deque<Key> queue_;
};

}  // namespace pc
