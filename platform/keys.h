#pragma once
// A keystroke as the BIOS keyboard service gives it: the character and the
// scan code. Extended keys have character 0.
#include <cstdint>

namespace pc {

struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

namespace scan {
constexpr uint8_t Esc = 1, Backspace = 14, Tab = 15, Enter = 28;
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                  F9 = 67, F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PgDn = 81, Ins = 82, Del = 83;
constexpr uint8_t ShiftTab = 15, AltF2 = 105;
constexpr uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
                  CtrlPgUp = 132;
}  // namespace scan

inline Key extendedKey(uint8_t s) { return Key{0, s}; }
// An ordinary character with the scan code a PC keyboard would give it
// (0 where it does not matter to the programs).
Key charKey(uint8_t ch);

}  // namespace pc
