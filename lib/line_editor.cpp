/*
 * Runs a modal edit of one fixed-width field: EditLine builds a FieldEdit over the caller's buffer
 * and returns when its key loop yields an exit key. Each key goes through handle, which changes
 * the text or position or hands back an exit value; if the edit goes on, the field is redrawn and
 * the cursor placed again. Throughout, 0 <= pos_ <= len_ <= width_ and the buffer keeps its
 * length. The insert state lives in the BIOS keyboard flags, not in the editor.
 */
#include "lib/line_editor.h"

#include <algorithm>
#include <optional>

#include "lib/video_target.h"
#include "platform/machine.h"

namespace korven {

namespace {

struct EditOptions {
  char fill = '_';
  bool extExit = false;
  bool beepInvalid = false;
  bool beepFull = false;
  int startPos = 0;
  bool autoExit = false;
};
EditOptions options;

constexpr uint8_t kInsertBit = 0x80;
constexpr int kEnter = 13, kEsc = 27;

namespace ctrl {
constexpr uint8_t A = 1, C = 3, D = 4, E = 5, F = 6, G = 7, Backspace = 8, Q = 17, R = 18, S = 19,
                  V = 22, X = 24, Y = 25, Del = 127;
}

struct CursorShape {
  uint8_t start, end;
};

// Picks the one class bit of c and tests it in the mask. With allow 34 (bits 1 and 5), '7' gives
// bit 1 and passes, while 'A' gives bit 0 and is refused.
bool allowed(uint8_t c, int allow) {
  int bit;
  if (c == ' ')
    bit = 5;
  else if (c >= 128)
    bit = 4;
  else if (c >= '0' && c <= '9')
    bit = 1;
  else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
    bit = 0;
  else
    bit = 2;
  return (allow >> bit) & 1;
}

class FieldEdit {
 public:
  FieldEdit(pc::Machine& m, std::string& buf, int len, int allow, bool mustFill, uint8_t attr,
            bool masked)
      : m_(m),
        buf_(buf),
        width_(int(buf.size())),
        len_(std::clamp(len, 0, width_)),
        allow_(allow & 0xFF),
        mustFill_(mustFill),
        attr_(attr),
        masked_(masked) {
    page_ = m.mem.bdaByte(pc::bda::kActivePage);
    // The cursor position on entry anchors the field; it is read once, because the edit itself
    // moves the cursor afterwards.
    const pc::CursorInfo c = m.bios.cursor(page_);
    row_ = c.row;
    col_ = c.col;
    const bool mono = m.bios.mode().mode == 7;
    insertShape_ = mono ? CursorShape{0, 13} : CursorShape{0, 7};
    overtypeShape_ = mono ? CursorShape{10, 13} : CursorShape{4, 7};
    // startPos counts from 1 and pos_ from 0: with 5 characters of text, startPos 3 gives 2, and 9
    // is clamped to 5, just after the text.
    pos_ = options.startPos != 0 ? std::clamp(options.startPos - 1, 0, len_) : len_;
  }

  int len() const { return len_; }

  // The key loop; returns the exit key.
  int run() {
    redraw();
    placeCursor();
    followInsertState();
    for (;;) {
      pc::Key k = m_.kbd.readKey();
      bool prefix = false;
      // Ctrl-Q only marks the key after it, and repeated ones collapse into a single prefix. The
      // mark changes the meaning of Ctrl-S, Ctrl-D and Ctrl-Y; other keys act as they do without
      // it.
      while (k.ch == ctrl::Q) {
        prefix = true;
        k = m_.kbd.readKey();
      }
      if (const std::optional<int> exit = handle(k, prefix)) return *exit;
      redraw();
      placeCursor();
    }
  }

 private:
  std::optional<int> handle(pc::Key k, bool prefix) {
    if (k.extended()) return handleExtended(k.scan);
    switch (k.ch) {
      case ctrl::S: prefix ? home() : left(); return {};
      case ctrl::D: prefix ? end() : right(); return {};
      case ctrl::A: wordLeft(); return {};
      case ctrl::F: wordRight(); return {};
      case ctrl::G: deleteAt(); return {};
      case ctrl::Backspace:
      case ctrl::Del: backspace(); return {};
      case ctrl::Y: prefix ? clearToEnd() : refuse(); return {};
      case ctrl::V:
        // Unlike Ins, Ctrl-V has to flip the insert bit here before the cursor shape can follow
        // it.
        m_.kbd.setFlags(uint8_t(m_.kbd.flags() ^ kInsertBit));
        followInsertState();
        return {};
      case kEnter:
      case kEsc: return finish(k.ch);
      // These four share the path of the extended keys, so they end the edit only with extExit on,
      // and the caller sees the same negative code for either key.
      case ctrl::E: return handleExtended(pc::scan::Up);
      case ctrl::X: return handleExtended(pc::scan::Down);
      case ctrl::R: return handleExtended(pc::scan::PgUp);
      case ctrl::C: return handleExtended(pc::scan::PgDn);
      default: break;
    }
    if (k.ch < 32) {
      refuse();
      return {};
    }
    return type(k.ch);
  }

  std::optional<int> handleExtended(uint8_t scan) {
    switch (scan) {
      case pc::scan::Left: left(); return {};
      case pc::scan::Right: right(); return {};
      case pc::scan::Home: home(); return {};
      case pc::scan::End: end(); return {};
      case pc::scan::CtrlLeft: wordLeft(); return {};
      case pc::scan::CtrlRight: wordRight(); return {};
      case pc::scan::Del: deleteAt(); return {};
      case pc::scan::CtrlEnd: clearToEnd(); return {};
      // The keyboard has already switched the insert state for this key.
      case pc::scan::Ins: followInsertState(); return {};
      default: break;
    }
    if (!options.extExit) {
      refuse();
      return {};
    }
    return finish(-int(scan));
  }

  // Enter, Esc and the extended exit keys all pass through here, so with mustFill_ set even Esc is
  // refused until the field is full.
  std::optional<int> finish(int exitKey) {
    if (mustFill_ && len_ < width_) {
      refuse();
      return {};
    }
    return exitKey;
  }

  void left() { pos_ = std::max(pos_ - 1, 0); }
  void right() { pos_ = std::min(pos_ + 1, len_); }
  void home() { pos_ = 0; }
  void end() { pos_ = len_; }

  bool wordStart(int k) const { return buf_[k] != ' ' && buf_[k - 1] == ' '; }
  void wordLeft() {
    int k = pos_ - 1;
    while (k >= 2 && !wordStart(k)) --k;
    pos_ = k >= 2 ? k : 0;
  }
  void wordRight() {
    int k = pos_ + 1;
    while (k < len_ && !wordStart(k)) ++k;
    pos_ = std::min(k, len_);
  }

  void deleteAt() {
    if (pos_ >= len_) return;
    // The tail moves left and a blank fills the freed cell, which keeps the buffer length: "ABCD"
    // with pos_ 1 becomes "ACD " and len_ drops to 3.
    buf_.replace(pos_, len_ - pos_, buf_.substr(pos_ + 1, len_ - pos_ - 1) + ' ');
    --len_;
  }
  void backspace() {
    if (pos_ == 0) {
      refuse();
      return;
    }
    --pos_;
    deleteAt();
  }
  void clearToEnd() {
    std::fill(buf_.begin() + pos_, buf_.begin() + len_, ' ');
    len_ = pos_;
  }

  std::optional<int> type(uint8_t c) {
    // The full-field test precedes the class test, so at the end of the field even a character
    // outside the mask gives the beepFull signal.
    if (pos_ == width_) {
      if (options.beepFull) beep();
      return {};
    }
    if (allow_ == 0) return {};
    if (!allowed(c, allow_)) {
      refuse();
      return {};
    }
    if (m_.kbd.flags() & kInsertBit) {
      if (len_ == width_) return {};
      buf_.insert(buf_.begin() + pos_, char(c));
      // len_ is below width_ here, so the dropped last cell lies past the text, and the buffer
      // returns to its fixed length.
      buf_.pop_back();
      ++len_;
    } else {
      buf_[pos_] = char(c);
      if (pos_ == len_) ++len_;
    }
    ++pos_;
    // This tests the length, not the position, so overtyping a character inside an already full
    // field also ends the edit.
    if (options.autoExit && len_ == width_) {
      // run returns on an exit value without redrawing, so the last character has to be shown
      // here.
      redraw();
      placeCursor();
      return 0;
    }
    return {};
  }

  void refuse() {
    if (options.beepInvalid) beep();
  }
  void beep() { m_.bios.teletype(7, page_); }

  // The text (or one "*" per character when masked), then the fill character.
  void redraw() {
    std::string shown = masked_ ? std::string(len_, '*') : buf_.substr(0, len_);
    // Padding to the full width overwrites the cells of characters just deleted.
    shown.append(width_ - len_, options.fill);
    const int cols = m_.mem.bdaWord(pc::bda::kColumns);
    // Two bytes per cell, character and attribute: row 2, column 10 on 80 columns is (2 * 80 + 10)
    // * 2 = 340 past the page start.
    const uint16_t off = uint16_t((row_ * cols + col_) * 2 + m_.mem.bdaWord(pc::bda::kPageStart));
    writeRun(m_, videoTarget(m_, AdapterTest::MonoIfB4), off, shown, attr_);
  }

  // A field running past the last column keeps the cursor on that column.
  void placeCursor() {
    const int cols = m_.mem.bdaWord(pc::bda::kColumns);
    const int col = std::min(col_ + pos_, cols - 1);
    m_.bios.setCursorPos(page_, row_, uint8_t(col));
  }

  void followInsertState() {
    const CursorShape s = (m_.kbd.flags() & kInsertBit) ? insertShape_ : overtypeShape_;
    m_.bios.setCursorShape(s.start, s.end);
  }

  pc::Machine& m_;
  std::string& buf_;
  // Must stay declared before len_, whose initial clamp uses it; members are initialised in
  // declaration order.
  const int width_;
  int len_;
  const int allow_;
  const bool mustFill_;
  const uint8_t attr_;
  const bool masked_;
  uint8_t page_ = 0, row_ = 0, col_ = 0;
  CursorShape insertShape_{}, overtypeShape_{};
  int pos_ = 0;
};

}  // namespace

void SetEditOptions(const std::string& fill, int extExit, int beepInvalid, int beepFull,
                    int /*noSnow*/) {
  if (!fill.empty()) options.fill = fill[0];
  options.extExit = extExit != 0;
  options.beepInvalid = beepInvalid != 0;
  options.beepFull = beepFull != 0;
}

void SetEditStart(int startPos, int autoExit) {
  options.startPos = startPos;
  options.autoExit = autoExit != 0;
}

void EditLine(pc::Machine& m, std::string& buf, int& len, int allow, int mustFill, int attr,
              int& exitKey, bool masked) {
  if (buf.empty()) {
    exitKey = 0;
    return;
  }
  // Taken before run, which sets its own shapes; the high byte is the start line and the low byte
  // the end line.
  const uint16_t savedShape = m.mem.bdaWord(pc::bda::kCursorShape);
  FieldEdit edit(m, buf, len, allow, mustFill != 0, uint8_t(attr), masked);
  exitKey = edit.run();
  len = edit.len();
  m.bios.setCursorShape(uint8_t(savedShape >> 8), uint8_t(savedShape));
}

}  // namespace korven
