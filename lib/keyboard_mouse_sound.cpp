/*
 * Translates the BIOS keyboard flag byte to and from separate -1/0 switches and passes the key
 * test and the alert tones to the machine's devices, keeping no state of its own between calls.
 */
#include "lib/keyboard_mouse_sound.h"

#include <cstdint>

#include "platform/machine.h"

namespace korven {

namespace {
constexpr uint8_t kInsert = 0x80, kCaps = 0x40, kNum = 0x20, kScroll = 0x10;
constexpr uint8_t kAlt = 0x08, kCtrl = 0x04, kLeftShift = 0x02, kRightShift = 0x01;
constexpr uint8_t kShiftBits = 0x0F;
constexpr double kTickSeconds = 1.0 / 18.2;

int Bit(uint8_t flags, uint8_t mask) { return (flags & mask) ? -1 : 0; }
}  // namespace

void GetLockKeys(pc::Machine& m, int& ins, int& caps, int& num, int& scroll) {
  const uint8_t f = m.kbd.flags();
  ins = Bit(f, kInsert);
  caps = Bit(f, kCaps);
  num = Bit(f, kNum);
  scroll = Bit(f, kScroll);
}

void SetLockKeys(pc::Machine& m, int ins, int caps, int num, int scroll) {
  // The byte is written back whole, so it starts from the live shift bits: with left Shift held
  // (0x02) and only caps set, the result is 0x42.
  uint8_t f = m.kbd.flags() & kShiftBits;
  if (ins) f |= kInsert;
  if (caps) f |= kCaps;
  if (num) f |= kNum;
  if (scroll) f |= kScroll;
  m.kbd.setFlags(f);
}

void GetShiftKeys(pc::Machine& m, int& leftShift, int& rightShift, int& ctrl, int& alt) {
  const uint8_t f = m.kbd.flags();
  leftShift = Bit(f, kLeftShift);
  rightShift = Bit(f, kRightShift);
  ctrl = Bit(f, kCtrl);
  alt = Bit(f, kAlt);
}

void KeyWaiting(pc::Machine& m, int& flag) { flag = m.kbd.keyWaiting() ? -1 : 0; }

void MouseReset(pc::Machine&, int& buttons) { buttons = 0; }
void MouseHide(pc::Machine&) {}
void MouseShow(pc::Machine&) {}

void Chirp(pc::Machine& m) {
  // The tones last about 6.6 ms (0.12 / 18.2 s) and 12.1 ms (0.22 / 18.2 s).
  m.speaker.tone(420, 0.12 * kTickSeconds);
  m.speaker.tone(1020, 0.22 * kTickSeconds);
}

}  // namespace korven
