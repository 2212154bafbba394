#include "platform/terminal_session.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/bios.h"
#include "platform/memory.h"

namespace pc {
namespace {

using namespace std::chrono_literals;
constexpr auto kBlinkHalf = 500ms;    // software blink: on and off phases

}  // namespace

TerminalSession::TerminalSession(Memory& mem, Bios& bios, int inFd, int outFd, TermCaps caps,
                                 Now now)
    : mem_(mem), bios_(bios), inFd_(inFd), outFd_(outFd), caps_(std::move(caps)),
      presenter_(caps_), now_(std::move(now)), epoch_(now_()) {
  // Also the way out on a signal or exit(): colours off, cursor shown, the
  // prompt on the line under the screen.
  farewell_ = caps_.reset + caps_.showCursor + caps_.cursorStyleReset + caps_.autoWrap +
              caps_.move(TermCaps::kRows - 1, 0) + "\r\n";
}

bool TerminalSession::start(std::string& error) {
  if (!modes_.open(inFd_, farewell_, error)) return false;
  started_ = true;
  write(caps_.noAutoWrap);
  refresh(true);
  return true;
}

Frame TerminalSession::snapshot() const {
  Frame f;
  const uint8_t* video = mem_.video();
  // The adapter's 32 KiB: colour pages from B800:0 at the page start, the
  // monochrome screen at B000:0. Offsets wrap inside it.
  const bool mono = bios_.mono();
  const uint32_t base = mono ? 0 : 0x8000;
  const uint32_t start = mono ? 0 : mem_.bdaWord(bda::kPageStart);
  for (int i = 0; i < Frame::kCells; ++i) {
    const uint32_t off = start + 2u * uint32_t(i);
    f.cells[i] = uint16_t(video[base + (off & 0x7FFF)] | (video[base + ((off + 1) & 0x7FFF)] << 8));
  }
  const uint8_t page = mem_.bdaByte(bda::kActivePage) & 7;
  const uint16_t pos = mem_.bdaWord(uint16_t(bda::kCursorPos + 2 * page));
  f.cursorRow = pos >> 8;
  f.cursorCol = pos & 0xFF;
  f.cursorVisible = !bios_.cursorHidden();
  // A shape whose first scan line is at most half its last fills the upper
  // half of the cell too: a block (0-7, 1-6), not an underline (6-7, 4-7). A
  // first line after the last wraps round the cell, as a block does.
  const uint16_t shape = mem_.bdaWord(bda::kCursorShape);
  const int top = (shape >> 8) & 0x1F, bottom = shape & 0x1F;
  f.blockCursor = top > bottom || 2 * top <= bottom;
  return f;
}

bool TerminalSession::blinkOff(Clock::time_point now) const {
  return ((now - epoch_) / kBlinkHalf) % 2 == 1;
}

int TerminalSession::blinkWaitMs() const {
  if (!presenter_.softBlinking()) return -1;
  const auto intoPhase = (now_() - epoch_) % kBlinkHalf;
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(kBlinkHalf - intoPhase).count()) + 1;
}

void TerminalSession::refresh(bool force) {
  if (!started_ || suspended_ || finished_) return;
  const auto now = now_();
  if (!force && !pacer_.due(now)) return;
  if (RawMode::takeResized()) resized();
  if (tooSmall_) {
    pacer_.drawn(now, now);
    return;
  }
  write(presenter_.draw(snapshot(), blinkOff(now)));
  pacer_.drawn(now, now_());
}

// A window too small for the screen shows one line until it is big enough;
// then everything is drawn anew, since the terminal cut and moved what it had.
void TerminalSession::resized() {
  presenter_.repaint();
  winsize ws{};
  if (ioctl(outFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  caps_.rows = ws.ws_row;
  caps_.cols = ws.ws_col;
  tooSmall_ = caps_.rows < TermCaps::kRows || caps_.cols < TermCaps::kCols;
  if (!tooSmall_) return;
  std::string notice = "Make the window at least 80 x 25 to see the screen.";
  notice.resize(std::min<std::size_t>(notice.size(), std::size_t(caps_.cols)));
  write(caps_.reset + caps_.clear + notice);
}

void TerminalSession::bell() {
  if (started_ && !suspended_ && !finished_) write(caps_.bell);
}

void TerminalSession::suspend() {
  if (!started_ || suspended_ || finished_) return;
  refresh(true);
  const Frame f = snapshot();
  write(caps_.reset + caps_.showCursor + caps_.cursorStyleReset + caps_.autoWrap +
        caps_.move(std::min(f.cursorRow, TermCaps::kRows - 1), std::min(f.cursorCol, TermCaps::kCols - 1)));
  modes_.cooked();
  suspended_ = true;
}

void TerminalSession::resume() {
  if (!suspended_ || finished_) return;
  modes_.raw();
  suspended_ = false;
  write(caps_.noAutoWrap);
  presenter_.repaint();
  refresh(true);
}

void TerminalSession::finish() {
  if (!started_ || finished_) return;
  if (!suspended_) {
    refresh(true);
    write(farewell_);
  }
  modes_.close();
  finished_ = true;
}

void TerminalSession::write(std::string_view bytes) {
  while (!bytes.empty() && !broken_) {
    const ssize_t n = ::write(outFd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(std::size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      broken_ = true;  // the terminal is gone; nothing more to show
    }
  }
}

}  // namespace pc
