// Terminal byte sequences to PC keystrokes: one table of xterm's sequences,
// extended by the terminal's own description, plus UTF-8 text taken to code
// page 437.
#include "platform/key_decoder.h"

namespace pc {
namespace {

constexpr char kEsc = '\x1b';

// A key of the PC's cursor and function block: the scan codes it gives
// plain and with Shift, Ctrl or Alt held, and how xterm writes it.
struct BlockKey {
  char final;     // CSI 1;m <final> and SS3 <final> form, 0 when none
  bool csiPlain;  // CSI <final> is the unmodified key too
  int tilde;      // CSI <n> ~ form, 0 when none
  uint8_t plain, shift, ctrl, alt;
};

constexpr BlockKey kBlock[] = {
    {'A', true, 0, 72, 72, 141, 152},   // Up
    {'B', true, 0, 80, 80, 145, 160},   // Down
    {'C', true, 0, 77, 77, 116, 157},   // Right
    {'D', true, 0, 75, 75, 115, 155},   // Left
    {'H', true, 1, 71, 71, 119, 151},   // Home
    {'F', true, 4, 79, 79, 117, 159},   // End
    {0, false, 7, 71, 71, 119, 151},    // Home (rxvt)
    {0, false, 8, 79, 79, 117, 159},    // End (rxvt)
    {'P', false, 11, 59, 84, 94, 104},  // F1
    {'Q', false, 12, 60, 85, 95, 105},  // F2
    {'R', false, 13, 61, 86, 96, 106},  // F3
    {'S', false, 14, 62, 87, 97, 107},  // F4
    {0, false, 15, 63, 88, 98, 108},    // F5
    {0, false, 17, 64, 89, 99, 109},    // F6
    {0, false, 18, 65, 90, 100, 110},   // F7
    {0, false, 19, 66, 91, 101, 111},   // F8
    {0, false, 20, 67, 92, 102, 112},   // F9
    {0, false, 21, 68, 93, 103, 113},   // F10
    {0, false, 23, 133, 135, 137, 139}, // F11
    // F12 stands in for Alt-F2 where the terminal keeps Alt-F2 for itself.
    {0, false, 24, scan::AltF2, 136, 138, 140},
    {0, false, 2, 82, 82, 146, 162},    // Ins
    {0, false, 3, 83, 83, 147, 163},    // Del
    {0, false, 5, 73, 73, 132, 153},    // PgUp
    {0, false, 6, 81, 81, 118, 161},    // PgDn
};

// Scan codes of the PC's other control characters (Ctrl-@, Ctrl-\, Ctrl-],
// Ctrl-^, Ctrl-_).
constexpr struct {
  uint8_t ch, scan;
} kOtherControls[] = {{28, 43}, {29, 27}, {30, 7}, {31, 12}};

// Bytes an ESC sequence of unknown meaning occupies: 0 when it is not
// complete yet, 1 for an ESC that starts no sequence (the Esc key).
std::size_t unknownEscapeLength(std::string_view s, bool& complete) {
  complete = true;
  if (s.size() < 2) {
    complete = false;
    return s.size();
  }
  if (s[1] == 'O') {
    if (s.size() < 3) {
      complete = false;
      return 2;
    }
    return (s[2] >= 0x40 && s[2] <= 0x7E) ? 3 : 2;
  }
  if (s[1] != '[') return 1;
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == s.size()) {
    complete = false;
    return i;
  }
  return (s[i] >= 0x40 && s[i] <= 0x7E) ? i + 1 : i;
}

// One UTF-8 character at the front of s. Returns the bytes it takes (0: more
// are needed); cp is set only for a well-formed character.
std::size_t utf8Char(std::string_view s, bool final, std::optional<char32_t>& cp) {
  const uint8_t lead = uint8_t(s[0]);
  std::size_t need;
  uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  char32_t value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3, value = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4, value = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= s.size()) return final ? s.size() : 0;
    const uint8_t c = uint8_t(s[i]);
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return i;
    value = (value << 6) | (c & 0x3F);
  }
  cp = value;
  return need;
}

}  // namespace

KeyDecoder::KeyDecoder() {
  auto add = [this](std::string seq, Key key) { table_.push_back({std::move(seq), key}); };
  const std::string csi = "\x1b[", ss3 = "\x1bO";

  // Control bytes are the keys that give them on a PC (CR and LF: Enter; 8:
  // Backspace, 127: Ctrl-Backspace; 9: Tab).
  add(std::string(1, '\0'), extendedKey(3));
  for (uint8_t c = 1; c <= 26; ++c) add(std::string(1, char(c)), charKey(c));
  for (auto [ch, sc] : kOtherControls) add(std::string(1, char(ch)), Key{ch, sc});
  add("\x7f", charKey(127));
  add(csi + "Z", extendedKey(scan::ShiftTab));

  const struct {
    int param;
    uint8_t BlockKey::*scan;
  } modifiers[] = {{2, &BlockKey::shift}, {5, &BlockKey::ctrl}, {3, &BlockKey::alt}};
  for (const BlockKey& k : kBlock) {
    if (k.final) {
      add(ss3 + k.final, extendedKey(k.plain));
      if (k.csiPlain) add(csi + k.final, extendedKey(k.plain));
      for (auto m : modifiers)
        add(csi + "1;" + std::to_string(m.param) + k.final, extendedKey(k.*m.scan));
    }
    if (k.tilde) {
      const std::string n = std::to_string(k.tilde);
      add(csi + n + "~", extendedKey(k.plain));
      for (auto m : modifiers)
        add(csi + n + ";" + std::to_string(m.param) + "~", extendedKey(k.*m.scan));
    }
  }
}

void KeyDecoder::bind(std::string seq, Key key) {
  if (seq.empty()) return;
  for (Entry& e : table_) {
    if (e.seq == seq) {
      e.key = key;
      return;
    }
  }
  table_.push_back({std::move(seq), key});
}

bool KeyDecoder::isPrefix(std::string_view bytes) const {
  for (const Entry& e : table_)
    if (e.seq.size() > bytes.size() && e.seq.starts_with(bytes)) return true;
  return false;
}

std::optional<Key> KeyDecoder::match(std::string_view bytes, std::size_t& used,
                                     bool& partial) const {
  std::optional<Key> best;
  used = 0;
  partial = false;
  for (const Entry& e : table_) {
    if (e.seq.size() > bytes.size()) {
      partial = partial || e.seq.starts_with(bytes);
    } else if (e.seq.size() > used && bytes.starts_with(e.seq)) {
      best = e.key;
      used = e.seq.size();
    }
  }
  return best;
}

std::vector<Key> KeyDecoder::decode(std::string& bytes, bool final) {
  std::vector<Key> keys;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::string_view rest = std::string_view(bytes).substr(pos);
    const uint8_t b = uint8_t(rest[0]);
    if (b == '\n' && afterCr_) {
      afterCr_ = false;
      ++pos;
      continue;
    }
    afterCr_ = false;
    if (b >= 0x20 && b < 0x7F) {
      keys.push_back(charKey(b));
      ++pos;
      continue;
    }
    if (b >= 0x80) {
      std::optional<char32_t> cp;
      const std::size_t used = utf8Char(rest, final, cp);
      if (used == 0) break;
      pos += used;
      // Code points whose byte would be a control character are no text.
      if (auto c = cp ? unicodeToCp437(*cp) : std::nullopt; c && *c >= 0x80) keys.push_back(charKey(*c));
      continue;
    }
    std::size_t used;
    bool partial;
    const std::optional<Key> key = match(rest, used, partial);
    if (partial && !final) break;
    if (key) {
      keys.push_back(*key);
      pos += used;
      afterCr_ = (b == '\r' && used == 1);
      continue;
    }
    if (b != uint8_t(kEsc)) {
      ++pos;
      continue;
    }
    bool complete;
    const std::size_t len = unknownEscapeLength(rest, complete);
    if (!complete && !final) break;
    if (len == 1) keys.push_back(Key{27, scan::Esc});
    pos += len;
  }
  bytes.erase(0, pos);
  return keys;
}

}  // namespace pc
