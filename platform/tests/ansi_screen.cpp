/*
 * Interprets a byte stream as terminal output and keeps the resulting cells, cursor and pen, so
 * that a test can compare them with the frame that was drawn. feed() takes one byte at a time:
 * plain characters and finished UTF-8 characters go to put(), finished CSI sequences to
 * sequence(). An incomplete character or sequence stays in pending_ between calls, so output may
 * be fed in pieces. Each rejection passes through fail(), which ends the feed at that byte.
 */
#include "platform/tests/ansi_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/key_decoder.h"

namespace pc::testing {

AnsiScreen::AnsiScreen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(std::size_t(rows * cols)) {}

// Keeps the first reason only, and returns false so that callers can return its result directly.
bool AnsiScreen::fail(std::string why) {
  if (error.empty()) error = std::move(why);
  return false;
}

std::string AnsiScreen::rowText(int r) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) appendUtf8(out, at(r, c).cp);
  return out;
}

void AnsiScreen::lineFeed() {
  if (row + 1 < rows_) {
    ++row;
    return;
  }
  // On the last row the cursor stays and the cells move up by one row; the new row gets default
  // cells, not the pen's colours.
  std::copy(cells_.begin() + cols_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - cols_, cells_.end(), AnsiCell{});
}

void AnsiScreen::put(char32_t cp) {
  AnsiCell cell = pen_;
  cell.cp = cp;
  // After a full row col equals cols_, so on 80 columns another character overwrites column 79
  // instead of wrapping.
  cells_[row * cols_ + std::min(col, cols_ - 1)] = cell;
  if (col < cols_ - 1) ++col;
  else col = cols_;  // pending wrap; auto wrap is off for the presenter
}

bool AnsiScreen::sequence(std::string_view params, char final) {
  // The space before the final q is still part of params: ESC [ 2 SP q arrives as "2 " and sets
  // style 2, while no digits give 0.
  if (final == 'q' && !params.empty() && params.back() == ' ') {  // DECSCUSR
    params.remove_suffix(1);
    cursorStyle = 0;
    for (char ch : params) {
      if (ch < '0' || ch > '9') return fail("bad cursor style " + std::string(params));
      cursorStyle = cursorStyle * 10 + (ch - '0');
    }
    return true;
  }
  std::vector<int> n;
  bool priv = !params.empty() && params[0] == '?';
  std::string_view p = priv ? params.substr(1) : params;
  int cur = -1;
  for (char ch : p) {
    if (ch >= '0' && ch <= '9') {
      // -1 marks a parameter left empty, so it can be told from an explicit 0.
      cur = (cur < 0 ? 0 : cur * 10) + (ch - '0');
    } else if (ch == ';') {
      n.push_back(cur);
      cur = -1;
    } else {
      return fail("bad parameter byte in CSI " + std::string(params) + final);
    }
  }
  n.push_back(cur);
  if (priv) {
    if (final != 'h' && final != 'l') return fail("private mode " + std::string(params) + final);
    for (int m : n) {
      if (m == 25) cursorVisible = final == 'h';
      else if (m != 12 && m != 7) return fail("private mode " + std::to_string(m));
    }
    return true;
  }
  switch (final) {
    case 'H':
      // Positions count from 1 and a missing or zero one means 1: "25;80" becomes row 24, column
      // 79.
      row = std::clamp((n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1, 0, rows_ - 1);
      col = std::clamp((n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1, 0, cols_ - 1);
      return true;
    case 'J':
      if (n[0] != 2) return fail("erase other than the whole screen");
      std::fill(cells_.begin(), cells_.end(), AnsiCell{});
      ++clears;
      return true;
    case 'm':
      for (int v : n) {
        if (v <= 0) pen_ = AnsiCell{};
        else if (v == 1) pen_.bold = true;
        else if (v == 5) pen_.blink = true;
        else if (v >= 30 && v <= 37) pen_.fg = v - 30;
        else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
        else if (v >= 40 && v <= 47) pen_.bg = v - 40;
        else return fail("SGR " + std::to_string(v));
      }
      return true;
    default:
      return fail(std::string("CSI final ") + final);
  }
}

bool AnsiScreen::feed(std::string_view bytes) {
  for (char c : bytes) {
    const uint8_t b = uint8_t(c);
    if (!pending_.empty() && pending_[0] == '\x1b') {
      pending_ += c;
      if (pending_.size() == 2) {
        if (c != '[' && c != '(') return fail("ESC " + std::string(1, c));
        continue;
      }
      if (pending_[1] == '(') {
        pending_.clear();  // character set selection: no effect here
        continue;
      }
      if (b >= 0x40 && b <= 0x7E) {
        const std::string seq = pending_;
        pending_.clear();
        // Drops the ESC, the bracket and the final byte: ESC [ 2 J has four bytes and leaves "2".
        if (!sequence(std::string_view(seq).substr(2, seq.size() - 3), c)) return false;
      } else if (b < 0x20 || b > 0x3F) {
        return fail("malformed CSI");
      }
      continue;
    }
    if (!pending_.empty()) {  // inside a UTF-8 character
      if ((b & 0xC0) != 0x80) return fail("malformed UTF-8");
      pending_ += c;
      const uint8_t lead = uint8_t(pending_[0]);
      const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (pending_.size() < len) continue;
      // The lead byte gives the top bits and each further byte six more: E2 98 BA goes 2h, 98h,
      // 263Ah.
      char32_t cp = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (uint8_t(pending_[i]) & 0x3F);
      pending_.clear();
      if (cp >= 0x80 && cp <= 0x9F) return fail("C1 control character");
      put(cp);
      continue;
    }
    if (b == 0x1B || b >= 0xC2) {
      pending_ = c;
    } else if (b == '\r') {
      col = 0;
    } else if (b == '\n') {
      lineFeed();
    } else if (b == 0x07) {
      ++bells;
    } else if (b < 0x20 || b == 0x7F) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "control byte %02Xh", b);
      return fail(buf);
    } else if (b >= 0x80) {
      return fail("malformed UTF-8");
    } else {
      put(b);
    }
  }
  return true;
}

}  // namespace pc::testing
