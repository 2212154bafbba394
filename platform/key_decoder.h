#pragma once
// One table from terminal byte sequences to PC keystrokes, used for the real
// terminal and for keys piped on standard input alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace pc {

class KeyDecoder {
 public:
  KeyDecoder();

  // Adds (or replaces) one sequence, for sequences a terminal's own
  // description names (terminfo), beside the fixed xterm table.
  void bind(std::string seq, Key key);

  // Decodes the keys at the front of `bytes`. Returns the keys found and
  // removes their bytes. A sequence that could still grow stays in `bytes`
  // unless `final` is true (no more input is coming now), in which case a
  // lone ESC is the Esc key and an unknown sequence is dropped.
  std::vector<Key> decode(std::string& bytes, bool final);

  // True when `bytes` is a proper prefix of some sequence of the table.
  bool isPrefix(std::string_view bytes) const;

 private:
  struct Entry {
    std::string seq;
    Key key;
  };
  std::optional<Key> match(std::string_view bytes, std::size_t& used, bool& partial) const;
  std::vector<Entry> table_;
  bool afterCr_ = false;  // an LF right after a CR belongs to the same Enter
};

// Code page 437 byte for a Unicode code point, when the code page has it.
std::optional<uint8_t> unicodeToCp437(char32_t cp);
// The glyph that shows a code page 437 byte (every byte has one, 00h-1Fh and 7Fh too).
char32_t cp437ToUnicode(uint8_t b);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);
// A code page 437 text as UTF-8 glyphs.
std::string cp437ToUtf8(std::string_view text);

}  // namespace pc
