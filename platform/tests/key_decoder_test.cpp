/*
 * Checks how terminal bytes become DOS keys, each a character code paired with a scan code. One
 * table of byte strings and expected keys is run twice, once whole and once a byte at a time, and
 * both runs must agree. The decoder removes what it has used from the caller's string and leaves
 * an incomplete sequence there for the next call. Its second argument says whether the input has
 * ended, which settles what such a remainder means.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

Key ext(uint8_t s) { return extendedKey(s); }
const Key kEnter{13, scan::Enter}, kEsc{27, scan::Esc};

// Passing true means no more bytes will follow, so a lone ESC becomes the Esc key and a cut-off
// UTF-8 character is dropped. Nothing may remain in the string either way.
std::vector<Key> decodeAll(std::string bytes) {
  KeyDecoder d;
  std::vector<Key> keys = d.decode(bytes, true);
  EXPECT_TRUE(bytes.empty());
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// In the expected keys the second number is the scan code, as in {'a', 30}; characters that arrive
// as UTF-8 get scan code 0. Unknown sequences must vanish whole: for "\x1b[3;7~a" just the 'a'
// comes through, with no stray "3;7~" typed as text.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"letters", "aZ ", {{'a', 30}, {'Z', 44}, {' ', 57}}},
      {"CR", "\r", {kEnter}},
      {"LF", "\n", {kEnter}},
      {"CR LF is one Enter", "\r\n", {kEnter}},
      {"two CRs", "\r\r", {kEnter, kEnter}},
      {"LF CR is two", "\n\r", {kEnter, kEnter}},
      {"CR LF LF", "\r\n\n", {kEnter, kEnter}},
      {"lone ESC", "\x1b", {kEsc}},
      {"ESC then a letter", "\x1bx", {kEsc, {'x', 45}}},
      {"ESC ESC sequence", "\x1b\x1b[A", {kEsc, ext(scan::Up)}},
      {"Backspace 8", "\b", {{8, scan::Backspace}}},
      {"Ctrl-Backspace 127", "\x7f", {{127, scan::Backspace}}},
      {"Tab", "\t", {{9, scan::Tab}}},
      {"Shift-Tab", "\x1b[Z", {ext(scan::ShiftTab)}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4)}},
      {"F1-F4 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4)}},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {ext(scan::F5), ext(scan::F6), ext(scan::F7), ext(scan::F8), ext(scan::F9), ext(scan::F10)}},
      {"Alt-F2", "\x1b[1;3Q\x1b[12;3~", {ext(scan::AltF2), ext(scan::AltF2)}},
      {"F12 stands for Alt-F2", "\x1b[24~", {ext(scan::AltF2)}},
      {"Shift-F1 Ctrl-F10", "\x1b[1;2P\x1b[21;5~", {ext(84), ext(103)}},
      {"arrows CSI", "\x1b[A\x1b[B\x1b[D\x1b[C",
       {ext(scan::Up), ext(scan::Down), ext(scan::Left), ext(scan::Right)}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOD\x1bOC",
       {ext(scan::Up), ext(scan::Down), ext(scan::Left), ext(scan::Right)}},
      {"Home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~",
       {ext(scan::Home), ext(scan::Home), ext(scan::Home), ext(scan::Home)}},
      {"End forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~",
       {ext(scan::End), ext(scan::End), ext(scan::End), ext(scan::End)}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {ext(scan::PgUp), ext(scan::PgDn), ext(scan::Ins), ext(scan::Del)}},
      {"Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {ext(scan::CtrlHome), ext(scan::CtrlEnd)}},
      {"Ctrl-PgUp Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", {ext(scan::CtrlPgUp), ext(scan::CtrlPgDn)}},
      {"Ctrl-Left Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {ext(scan::CtrlLeft), ext(scan::CtrlRight)}},
      {"control letters", "\x01\x03\x11\x13\x1a", {{1, 30}, {3, 46}, {17, 16}, {19, 31}, {26, 44}}},
      {"Ctrl-@", std::string(1, '\0'), {ext(3)}},
      {"unknown CSI dropped", "\x1b[3;7~a\x1b[200~b", {{'a', 30}, {'b', 48}}},
      {"unknown SS3 dropped", "\x1bOzq", {{'q', 16}}},
      {"UTF-8 to code page 437", "\xc3\xa9\xc2\xbd\xe2\x96\x92", {{130, 0}, {171, 0}, {177, 0}}},
      {"UTF-8 among ASCII", "A\xc3\xa9", {{'A', 30}, {130, 0}}},
      {"code point not in the code page", "\xe2\x82\xac" "b", {{'b', 48}}},
      {"glyph of a control byte is no text", "\xe2\x98\xba", {}},
      {"stray Latin-1 byte", "\xe9" "a", {{'a', 30}}},
      {"surrogate encoding dropped", "\xed\xa0\x80" "a", {{'a', 30}}},
      {"truncated UTF-8 at the end", "a\xe2\x96", {{'a', 30}}},
  };
  return table;
}

TEST(KeyDecoder, TableOfSequences) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeAll(c.bytes), c.keys);
  }
}

// However the bytes are split between reads, the keys are the same.
TEST(KeyDecoder, SplitAcrossCalls) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The same decoder has to serve the whole case, since it remembers a CR between calls: the CR
    // gives Enter at once, and an LF arriving next is swallowed.
    KeyDecoder d;
    std::string pending;
    std::vector<Key> keys;
    for (char b : c.bytes) {
      pending += b;
      for (Key k : d.decode(pending, false)) keys.push_back(k);
    }
    // Settles what was held back while more bytes could still come, for example the final ESC of
    // the "lone ESC" case.
    for (Key k : d.decode(pending, true)) keys.push_back(k);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyDecoder, IncompleteSequencesWait) {
  const char* prefixes[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[12;3", "\xe2\x96"};
  for (const char* p : prefixes) {
    // Skips the first byte, ESC in all but the last prefix, to keep it out of the trace.
    SCOPED_TRACE(p + 1);
    KeyDecoder d;
    std::string bytes = std::string("x") + p;
    // The complete 'x' is delivered at once instead of waiting for the sequence behind it.
    EXPECT_EQ(d.decode(bytes, false), (std::vector<Key>{{'x', 45}}));
    EXPECT_EQ(bytes, p);
  }
}

TEST(KeyDecoder, IsPrefix) {
  KeyDecoder d;
  EXPECT_TRUE(d.isPrefix("\x1b"));
  EXPECT_TRUE(d.isPrefix("\x1b[1;"));
  // A complete sequence is not a prefix, and neither is "\x1b[9", which begins no known sequence.
  EXPECT_FALSE(d.isPrefix("\x1b[A"));
  EXPECT_FALSE(d.isPrefix("\x1b[9"));
  EXPECT_FALSE(d.isPrefix("a"));
}

TEST(KeyDecoder, BindAddsAndReplaces) {
  KeyDecoder d;
  d.bind("\x1b[[A", ext(scan::F1));   // a console's own F1
  d.bind("\x1b[A", ext(scan::F9));    // replaces the fixed meaning
  std::string bytes = "\x1b[[A\x1b[A";
  EXPECT_EQ(d.decode(bytes, true), (std::vector<Key>{ext(scan::F1), ext(scan::F9)}));
  // Bound sequences count for waiting too: "\x1b[[" is now the start of the bound "\x1b[[A", so it
  // stays in the string.
  std::string partial = "\x1b[[";
  EXPECT_TRUE(d.decode(partial, false).empty());
  EXPECT_EQ(partial, "\x1b[[");
}

}  // namespace
}  // namespace pc
