/*
 * Gives a character its keystroke by finding it in the rows of a US keyboard, where a scan code is
 * the row's first code plus the position in the row.
 */
#include "platform/keys.h"

#include <cctype>

namespace pc {

namespace {
// Scan codes of the US keyboard's character keys, by the character they give.
uint8_t scanOf(uint8_t ch) {
  static const char* rows[] = {
      "1234567890-=",  // scan 2..13
      "qwertyuiop[]",  // 16..27
      "asdfghjkl;'`",  // 30..41
      "\\zxcvbnm,./",  // 43..53
  };
  // Must match the unshifted rows in length, since one index and one end test serve both. 'd' and
  // 'D' both give 30 + 2 = 32.
  static const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  static const uint8_t first[] = {2, 16, 30, 43};
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; rows[r][i]; ++i) {
      if (rows[r][i] == ch || shifted[r][i] == ch) return uint8_t(first[r] + i);
    }
  }
  if (ch == ' ') return 57;
  return 0;
}
}  // namespace

Key charKey(uint8_t ch) {
  switch (ch) {
    case 8:
    case 127:
      return Key{ch, scan::Backspace};
    case 9:
      return Key{ch, scan::Tab};
    case 10:
    case 13:
      return Key{13, scan::Enter};
    case 27:
      return Key{27, scan::Esc};
    default:
      break;
  }
  // Control characters take their letter's scan code: 3 becomes 'c', scan 46.
  if (ch >= 1 && ch <= 26) return Key{ch, scanOf(uint8_t('a' + ch - 1))};
  return Key{ch, ch < 128 ? scanOf(ch) : uint8_t(0)};
}

}  // namespace pc
