#pragma once
// One open terminal, shared by its presenter (Display) and its key source:
// the modes, the description, and the drawing of the active page.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/draw_pacer.h"
#include "platform/presenter.h"
#include "platform/raw_mode.h"
#include "platform/term_caps.h"

namespace pc {

class TerminalSession {
 public:
  using Clock = DrawPacer::Clock;
  using Now = std::function<Clock::time_point()>;
  // now is the clock the drawing is paced by (a test's own clock).
  TerminalSession(Memory& mem, Bios& bios, int inFd, int outFd, TermCaps caps,
                  Now now = Clock::now);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() { finish(); }

  // Raw mode, a clear screen and the first draw.
  bool start(std::string& error);
  // Draws what changed; without force only when the pacer says a draw is due.
  void refresh(bool force);
  void bell();
  void suspend();
  void resume();
  void finish();

  int inFd() const { return inFd_; }
  const TermCaps& caps() const { return caps_; }
  // Milliseconds until the software blink changes the screen; -1 when
  // nothing blinks in software.
  int blinkWaitMs() const;

 private:
  Frame snapshot() const;
  void resized();
  bool blinkOff(Clock::time_point now) const;
  void write(std::string_view bytes);

  Memory& mem_;
  Bios& bios_;
  int inFd_, outFd_;
  TermCaps caps_;
  Presenter presenter_;
  RawMode modes_;
  std::string farewell_;
  Now now_;
  Clock::time_point epoch_;
  DrawPacer pacer_;
  bool started_ = false, suspended_ = false, finished_ = false, broken_ = false;
  bool tooSmall_ = false;  // the window is smaller than the screen
};

// The key source of a session: keys read from its terminal with the
// terminal's own sequences bound, an ESC alone for a moment being Esc.
std::unique_ptr<KeySource> makeTerminalKeys(std::shared_ptr<TerminalSession> session);

}  // namespace pc
