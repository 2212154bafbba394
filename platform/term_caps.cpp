// Terminal descriptions through terminfo, expanded into plain strings once so
// that drawing needs no terminfo call.
#include "platform/term_caps.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
// term.h names every capability as a macro; these clash with our members.
#undef bell
#undef lines
#undef columns

#include <cctype>
#include <cstdlib>

namespace pc {
namespace {

// PC colour number (blue = 1, red = 4) to the ANSI one (red = 1, blue = 4).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Padding ("$<5>", "$<2*/>") is a delay for tputs to make on a slow line, not
// text: written as it stands it would show on the screen. A terminal
// emulator needs no delay, so it is dropped.
std::string withoutPadding(std::string s) {
  // After an erase the search resumes at the same index, where the text behind has moved up. In
  // "ab$<5>c", at is 2 and end stops at 5, so four characters go and "abc" is left.
  for (std::size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
    std::size_t end = at + 2;
    while (end < s.size() && (std::isdigit(uint8_t(s[end])) || s[end] == '.' || s[end] == '*' ||
                              s[end] == '/'))
      ++end;
    if (end < s.size() && s[end] == '>' && end > at + 2) {
      s.erase(at, end + 1 - at);
    } else {
      // Not a delay, so it stays as text; without this step the search would find the same "$<"
      // forever.
      at += 2;
    }
  }
  return s;
}

std::string cap(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability. Both become an empty string, which the callers test for. The result is a copy, so
  // it outlives del_curterm.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(s);
}

const struct {
  const char* name;
  Key key;
} kKeyCaps[] = {
    {"kf1", extendedKey(scan::F1)},    {"kf2", extendedKey(scan::F2)},
    {"kf3", extendedKey(scan::F3)},    {"kf4", extendedKey(scan::F4)},
    {"kf5", extendedKey(scan::F5)},    {"kf6", extendedKey(scan::F6)},
    {"kf7", extendedKey(scan::F7)},    {"kf8", extendedKey(scan::F8)},
    {"kf9", extendedKey(scan::F9)},    {"kf10", extendedKey(scan::F10)},
    {"kf11", extendedKey(133)},        {"kf12", extendedKey(scan::AltF2)},
    {"khome", extendedKey(scan::Home)}, {"kend", extendedKey(scan::End)},
    {"kich1", extendedKey(scan::Ins)}, {"kdch1", extendedKey(scan::Del)},
    {"kpp", extendedKey(scan::PgUp)},  {"knp", extendedKey(scan::PgDn)},
    {"kcuu1", extendedKey(scan::Up)},  {"kcud1", extendedKey(scan::Down)},
    {"kcub1", extendedKey(scan::Left)}, {"kcuf1", extendedKey(scan::Right)},
    {"kcbt", extendedKey(scan::ShiftTab)},
    {"kHOM5", extendedKey(scan::CtrlHome)}, {"kEND5", extendedKey(scan::CtrlEnd)},
    {"kLFT5", extendedKey(scan::CtrlLeft)}, {"kRIT5", extendedKey(scan::CtrlRight)},
    {"kPRV5", extendedKey(scan::CtrlPgUp)}, {"kNXT5", extendedKey(scan::CtrlPgDn)},
};

}  // namespace

// Each entry begins with sgr0, so it sets its attribute whatever was in force before. Attribute
// 0x1F has fg 15 and bg 1: with 16 colours that is setaf[15] and setab[4], with 8 it is bold,
// setaf[7] and setab[4].
std::array<std::string, 256> attributeSequences(const ColourCaps& c) {
  std::array<std::string, 256> out;
  const bool colour = c.colors >= 8 && !c.setaf[0].empty() && !c.setab[0].empty();
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x0F, bg = (a >> 4) & 0x07;
    std::string s = c.sgr0;
    if (a & 0x80) s += c.blink;
    if (colour) {
      int f = kPcToAnsi[fg & 7];
      if (fg & 8) {
        if (c.colors >= 16) f += 8;
        else s += c.bold;
      }
      s += c.setaf[f];
      s += c.setab[kPcToAnsi[bg]];
    } else {
      // Without colour the hues are lost: a background other than black shows as reverse video.
      if (fg & 8) s += c.bold;
      if (bg != 0) s += c.reverse;
    }
    out[a] = std::move(s);
  }
  return out;
}

// Black on black, ignoring the intensity and blink bits: 0x08, 0x80 and 0x88 are invisible as well
// as 0x00.
bool monoInvisible(uint8_t attr) { return (attr & 0x77) == 0; }

// 0x70 becomes reverse, 0x01 underlined, 0x09 bold and underlined, 0x07 plain. An invisible
// attribute gets just the reset and perhaps blink, so the sequence by itself does not hide the
// text.
std::array<std::string, 256> monoAttributeSequences(const ColourCaps& c) {
  std::array<std::string, 256> out;
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x07, bg = (a >> 4) & 0x07;
    std::string s = c.sgr0;
    if (a & 0x80) s += c.blink;
    if (bg == 7 && fg == 0) {
      s += c.reverse;
    } else if (!monoInvisible(uint8_t(a))) {
      if (a & 0x08) s += c.bold;
      if (bg == 0 && fg == 1) s += c.underline;
    }
    out[a] = std::move(s);
  }
  return out;
}

// Overwrites the colour table in t, so going back to colour takes a freshly built TermCaps.
void useMonochrome(TermCaps& t) {
  t.attr = t.monoAttr;
  t.mono = true;
}

// Builds the tables from fixed sequences without asking terminfo, and adds no keys. With blink
// false the blink sequence is empty, so attributes with bit 7 set look like those without it.
TermCaps xtermCaps(int colors, bool blink) {
  TermCaps t;
  t.rows = TermCaps::kRows;
  t.cols = TermCaps::kCols;
  t.clear = "\x1b[H\x1b[2J";
  t.hideCursor = "\x1b[?25l";
  t.showCursor = "\x1b[?12l\x1b[?25h";
  t.bell = "\a";
  t.reset = "\x1b(B\x1b[m";
  t.noAutoWrap = "\x1b[?7l";
  t.autoWrap = "\x1b[?7h";
  t.hardBlink = blink;
  t.blockCursor = "\x1b[2 q";
  t.underlineCursor = "\x1b[4 q";
  t.cursorStyleReset = "\x1b[0 q";
  ColourCaps c;
  c.colors = colors;
  c.sgr0 = t.reset;
  c.bold = "\x1b[1m";
  c.blink = blink ? "\x1b[5m" : "";
  c.reverse = "\x1b[7m";
  c.underline = "\x1b[4m";
  for (int i = 0; i < 16; ++i) {
    c.setaf[i] = "\x1b[" + std::to_string(i < 8 ? 30 + i : 90 + i - 8) + "m";
    c.setab[i] = "\x1b[" + std::to_string(i < 8 ? 40 + i : 100 + i - 8) + "m";
  }
  t.attr = attributeSequences(c);
  t.monoAttr = monoAttributeSequences(c);
  // Stored row by row, so the move to r, col is at r * kCols + col. The sequence counts from 1:
  // row 0, column 0 gives "1;1".
  for (int r = 0; r < TermCaps::kRows; ++r)
    for (int col = 0; col < TermCaps::kCols; ++col)
      t.moves.push_back("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(col + 1) + "H");
  return t;
}

std::optional<TermCaps> loadTermCaps(int fd, std::string& error) {
  const char* termName = std::getenv("TERM");
  const std::string shown = termName && *termName ? termName : "(not set)";
  int status = 0;
  // status is passed so that setupterm returns on failure; given a null pointer there, it would
  // print a message and end the program.
  if (termName == nullptr || *termName == '\0' || setupterm(nullptr, fd, &status) != OK) {
    error = "The terminal type TERM=" + shown + " is not described on this system.";
    return std::nullopt;
  }
  TermCaps t;
  const std::string cup = cap("cup");
  if (cup.empty()) {
    error = "The terminal type TERM=" + shown + " cannot move its cursor.";
    del_curterm(cur_term);
    return std::nullopt;
  }
  // The live window size comes first. Where the terminal reports none, or a zero, terminfo's
  // figures stand in, and tigetnum gives a negative number when those are absent.
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    t.rows = ws.ws_row;
    t.cols = ws.ws_col;
  } else {
    t.rows = tigetnum("lines");
    t.cols = tigetnum("cols");
  }
  t.clear = cap("clear");
  t.hideCursor = cap("civis");
  t.showCursor = cap("cnorm");
  t.bell = cap("bel");
  t.reset = cap("sgr0");
  t.noAutoWrap = cap("rmam");
  t.autoWrap = cap("smam");
  // The cursor style (DECSCUSR), an extension that terminfo names Ss. Style
  // 0 gives the terminal's default back, the one its user chose; Se would
  // leave a steady block instead.
  if (const std::string style = cap("Ss"); !style.empty()) {
    t.blockCursor = tiparm(style.c_str(), 2);
    t.underlineCursor = tiparm(style.c_str(), 4);
    t.cursorStyleReset = tiparm(style.c_str(), 0);
  }

  ColourCaps c;
  c.colors = tigetnum("colors");
  c.sgr0 = t.reset;
  c.bold = cap("bold");
  c.blink = cap("blink");
  c.reverse = cap("rev");
  c.underline = cap("smul");
  t.hardBlink = !c.blink.empty();
  const std::string setaf = cap("setaf"), setab = cap("setab");
  if (!setaf.empty() && !setab.empty()) {
    // With 8 colours, entries 8 to 15 stay empty, and attributeSequences uses them only from 16
    // colours up. A terminal without colours has a negative count, so the loop does not run.
    for (int i = 0; i < 16 && i < c.colors; ++i) {
      c.setaf[i] = tiparm(setaf.c_str(), i);
      c.setab[i] = tiparm(setab.c_str(), i);
    }
  }
  t.attr = attributeSequences(c);
  t.monoAttr = monoAttributeSequences(c);

  t.moves.reserve(TermCaps::kRows * TermCaps::kCols);
  for (int r = 0; r < TermCaps::kRows; ++r)
    for (int col = 0; col < TermCaps::kCols; ++col) t.moves.push_back(tiparm(cup.c_str(), r, col));

  for (const auto& k : kKeyCaps) {
    std::string seq = cap(k.name);
    // Only escape sequences: a key described as a plain control byte
    // (Backspace as Left) would take that byte from its own key.
    if (seq.size() >= 2 && seq[0] == '\x1b') t.keys.emplace_back(std::move(seq), k.key);
  }
  // By now t holds its own copies of the strings, so terminfo's data can go.
  del_curterm(cur_term);
  return t;
}

}  // namespace pc
