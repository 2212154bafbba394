/*
 * Prints text and reads typed replies on the emulated screen, with 1-based rows and columns
 * outside and 0-based ones towards the BIOS calls. Output passes through printRun, which writes at
 * most the rest of one row and may leave a wrap pending in wrap_ and wrapRow_; the next character
 * or newline carries it out. While a reply is typed, echo_ holds the screen position of its
 * characters, and scrollScreen keeps those positions in step.
 */
#include "platform/console.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/speaker.h"

namespace pc {

namespace {
constexpr int kRows = 25, kCols = 80;
// Zones start at columns 1, 15, 29, 43, 57 and 71; from 71 on, zone() goes to a new line.
constexpr int kZoneWidth = 14, kLastZone = 71;
}  // namespace

uint8_t Console::page() const { return mem_.bdaByte(bda::kActivePage); }

int Console::row() const { return bios_.cursor(page()).row + 1; }
int Console::col() const { return bios_.cursor(page()).col + 1; }

void Console::setPos(int row0, int col0) {
  bios_.setCursorPos(page(), uint8_t(row0), uint8_t(col0));
}

// The flag counts only while the cursor is still in the last column of the row that was filled, so
// a cursor moved elsewhere through the BIOS calls cancels the wrap.
bool Console::wrapPending() const {
  if (!wrap_) return false;
  const CursorInfo c = bios_.cursor(page());
  return c.row == wrapRow_ && c.col == kCols - 1;
}

void Console::color(int fg, int bg) {
  if (fg >= 0) fg_ = fg;
  if (bg >= 0) bg_ = bg;
  // Foreground 30 on background 1 gives 0x10 | 0x0E | 0x80 = 0x9E: foreground bit 4 and background
  // bit 3 both end up in the top bit.
  attr_ = uint8_t(((bg_ & 7) << 4) | (fg_ & 15) | ((fg_ & 16) || (bg_ & 8) ? 0x80 : 0));
}

void Console::cls() {
  bios_.scrollUp(0, attr_, 0, 0, kRows - 1, kCols - 1);
  setPos(0, 0);
  wrap_ = false;
}

void Console::locate(std::optional<int> row, std::optional<int> col) {
  const CursorInfo c = bios_.cursor(page());
  const int r = row ? *row - 1 : c.row;
  const int k = col ? *col - 1 : c.col;
  setPos(r, k);
  wrap_ = false;
}

void Console::showCursor(bool visible) {
  const CursorInfo c = bios_.cursor(page());
  const uint8_t start = visible ? uint8_t(c.startLine & ~0x20) : uint8_t(c.startLine | 0x20);
  bios_.setCursorShape(start, c.endLine);
}

void Console::cursorShape(int start, int stop) {
  const bool hidden = bios_.cursorHidden();
  bios_.setCursorShape(uint8_t((start & 0x1F) | (hidden ? 0x20 : 0)), uint8_t(stop & 0x1F));
}

void Console::scrollScreen() {
  bios_.scrollUp(1, attr_, 0, 0, kRows - 1, kCols - 1);
  // Echoed characters move up with the screen. One that leaves the top gets row -1, which
  // readReply takes as no longer erasable.
  for (auto& p : echo_) --p.first;
}

void Console::lineFeed() {
  const CursorInfo c = bios_.cursor(page());
  int r = c.row + 1;
  if (r >= kRows) {
    scrollScreen();
    r = kRows - 1;
  }
  setPos(r, 0);
  wrap_ = false;
}

void Console::putChar(uint8_t ch) {
  if (ch == 7) {
    speaker_.beep();
    return;
  }
  const char c = char(ch);
  printRun(std::string_view(&c, 1));
}

// The text must be non-empty and free of bells, as print and putChar see to. The result is the
// number of characters used up, and print calls again for the rest.
std::size_t Console::printRun(std::string_view text) {
  if (wrapPending()) lineFeed();
  wrap_ = false;
  const uint8_t pg = page();
  const CursorInfo c = bios_.cursor(pg);
  std::size_t run = 1;
  if (c.col < kCols) {
    // From column 75 (0-based), 12 characters are cut to 5.
    run = std::min(text.size(), std::size_t(kCols - c.col));
    // A display drawn from within the write sees the cells and the cursor
    // as they stood when that byte was written one character at a time.
    if (mem_.onVideoWrites) run = std::min<std::size_t>(run, (mem_.writesBeforeHook() + 1) / 2);
  }
  const int lastCol = c.col + int(run) - 1;
  setPos(c.row, lastCol);
  const uint32_t off = bios_.cellOffset(pg, c.row, c.col);
  mem_.pokeCells(bios_.videoSeg(), uint16_t(off), text.substr(0, run), attr_);
  if (lastCol + 1 < kCols) {
    setPos(c.row, lastCol + 1);
  } else if (immediateWrap_) {
    lineFeed();
  } else {
    // The cursor stays on the last column, so a line of exactly 80 characters on the bottom row
    // does not scroll the screen until more output follows.
    wrap_ = true;
    wrapRow_ = c.row;
  }
  return run;
}

void Console::print(const std::string& text) {
  const std::string_view all(text);
  std::size_t bell = all.find('\a');
  for (std::size_t i = 0; i < all.size();) {
    if (i == bell) {
      speaker_.beep();
      bell = all.find('\a', ++i);
      continue;
    }
    i += printRun(all.substr(i, std::min(bell, all.size()) - i));
  }
}

// After a full row, the pending wrap and the newline together make one line feed, so no blank row
// appears.
void Console::newline() {
  if (wrapPending()) {
    wrap_ = false;
    lineFeed();
    return;
  }
  lineFeed();
}

void Console::printItem(int64_t v) { print(intText(v) + " "); }
void Console::printItem(float v) { print(realText(v) + " "); }

void Console::zone() {
  const int c = wrapPending() ? kCols + 1 : col();
  if (c >= kLastZone) {
    newline();
    return;
  }
  // Column 5 gives (4 / 14 + 1) * 14 + 1 = 15, so 10 blanks are printed.
  const int next = ((c - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  print(std::string(next - c, ' '));
}

void Console::beep() { speaker_.beep(); }

std::string Console::readReply() {
  std::string reply;
  echo_.clear();
  for (;;) {
    const Key k = kbd_.readKey();
    if (k.ch == 13) break;
    if (k.ch == 0) continue;
    if (k.ch == 8 || k.ch == 127 || k.ch == 27) {
      // Backspace takes back one character, Esc the whole reply.
      std::size_t n = k.ch == 27 ? reply.size() : (reply.empty() ? 0 : 1);
      for (; n > 0; --n) {
        reply.pop_back();
        const auto [r, c] = echo_.back();
        echo_.pop_back();
        if (r >= 0) {
          setPos(r, c);
          const uint32_t off = bios_.cellOffset(page(), uint8_t(r), uint8_t(c));
          mem_.poke(bios_.videoSeg(), uint16_t(off), ' ');
          mem_.poke(bios_.videoSeg(), uint16_t(off + 1), attr_);
        }
        wrap_ = false;
      }
      continue;
    }
    if (k.ch < 32) continue;
    // The wrap is done before the position is noted; left to putChar, it would make echo_ name the
    // old row's last cell. The position in turn is noted before putChar, so that a scroll caused
    // there shifts it too.
    if (wrapPending()) lineFeed();
    echo_.emplace_back(row() - 1, col() - 1);
    reply += char(k.ch);
    putChar(k.ch);
  }
  echo_.clear();
  return reply;
}

namespace {
// Splits a reply into items: commas separate, quotes hold a comma, blanks
// around an item are dropped.
std::vector<std::string> splitItems(const std::string& reply) {
  // The reply a, "b, c" x,,d gives four items: a, then b, c without its quotes, then an empty one,
  // then d. Text after a closing quote is dropped up to the next comma, and a quote inside an
  // unquoted item stays as a character.
  std::vector<std::string> items;
  std::string cur;
  bool quoted = false, wasQuoted = false;
  auto finish = [&] {
    if (!wasQuoted) {
      const auto b = cur.find_first_not_of(' ');
      cur = b == std::string::npos ? "" : cur.substr(b, cur.find_last_not_of(' ') - b + 1);
    }
    items.push_back(cur);
    cur.clear();
    wasQuoted = false;
  };
  for (std::size_t i = 0; i < reply.size(); ++i) {
    const char ch = reply[i];
    if (quoted) {
      if (ch == '"') quoted = false;
      else cur += ch;
    } else if (ch == '"' && cur.find_first_not_of(' ') == std::string::npos) {
      cur.clear();
      quoted = wasQuoted = true;
    } else if (ch == ',') {
      finish();
    } else if (!wasQuoted) {
      cur += ch;
    }
  }
  finish();
  return items;
}
}  // namespace

std::vector<std::string> Console::input(const std::string& prompt,
                                        const std::vector<ItemKind>& kinds, bool keepCursor) {
  for (;;) {
    print(prompt);
    const std::string reply = readReply();
    std::vector<std::string> items = splitItems(reply);
    // A blank reply stands for all the items at once, whatever their number; number items left
    // empty are returned as "0" below.
    if (reply.find_first_not_of(' ') == std::string::npos)
      items.assign(kinds.size(), std::string());
    bool ok = items.size() == kinds.size();
    for (std::size_t i = 0; ok && i < kinds.size(); ++i)
      if (kinds[i] == ItemKind::Number && !isNumber(items[i])) ok = false;
    if (ok) {
      if (!keepCursor) newline();
      for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == ItemKind::Number && items[i].empty()) items[i].assign(1, '0');
      return items;
    }
    newline();
    printLine(kRedoNotice);
  }
}

std::string Console::inputText(const std::string& prompt, bool keepCursor) {
  // An unquoted comma makes two items, so the reply is refused and asked for again; in quotes it
  // is kept. An accepted reply has exactly one item, so index 0 exists.
  return input(prompt, {ItemKind::Text}, keepCursor)[0];
}

double Console::inputNumber(const std::string& prompt, bool keepCursor) {
  return parseNumber(input(prompt, {ItemKind::Number}, keepCursor)[0]);
}

std::string Console::readKeyChars() {
  const Key k = kbd_.readKey();
  // A key without a character gives two characters, a null and the scan code, so callers can tell
  // it by the length.
  if (k.ch == 0) return std::string{'\0', char(k.scan)};
  return std::string(1, char(k.ch));
}

}  // namespace pc
