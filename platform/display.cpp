/*
 * Checks that both descriptors are terminals of sufficient size, then starts one session on them.
 * The display and the key source are both made from that shared session, so drawing and key
 * reading go through the same object. Every early return hands back an empty Terminal.
 */
#include "platform/display.h"

#include <unistd.h>

#include "platform/bios.h"
#include "platform/terminal_session.h"
#include "platform/text_wrap.h"

namespace pc {
namespace {

class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(std::shared_ptr<TerminalSession> s) : s_(std::move(s)) {}
  // Covers an owner that drops the display without calling finish(); after an explicit finish()
  // the session gets the call twice.
  ~TerminalDisplay() override { s_->finish(); }
  void refresh(bool force) override { s_->refresh(force); }
  void bell() override { s_->bell(); }
  void suspend() override { s_->suspend(); }
  void resume() override { s_->resume(); }
  void finish() override { s_->finish(); }

 private:
  std::shared_ptr<TerminalSession> s_;
};

}  // namespace

Terminal openTerminalOn(int inFd, int outFd, Memory& mem, Bios& bios, std::string& error) {
  if (!isatty(inFd) || !isatty(outFd)) {
    error = "Standard input and output are not a terminal.";
    return {};
  }
  std::optional<TermCaps> caps = loadTermCaps(outFd, error);
  if (!caps) return {};
  // Either dimension alone is enough to refuse: 132 x 24 fails on its rows.
  if (caps->cols < TermCaps::kCols || caps->rows < TermCaps::kRows) {
    const std::string text =
        "The terminal is " + std::to_string(caps->cols) + " x " + std::to_string(caps->rows) +
        "; these programs need at least 80 columns and 25 rows. Make the window at least "
        "80 x 25, or run the program without a terminal by piping its output (for example "
        "through cat).";
    error = wrapAtWords(text, caps->cols);
    error.pop_back();  // the caller ends the last line
    return {};
  }
  // Has to come before the capabilities are moved into the session on the next line.
  if (bios.mono()) useMonochrome(*caps);
  auto session = std::make_shared<TerminalSession>(mem, bios, inFd, outFd, std::move(*caps));
  if (!session->start(error)) return {};
  Terminal t;
  t.display = std::make_unique<TerminalDisplay>(session);
  t.keys = makeTerminalKeys(session);
  return t;
}

Terminal openTerminal(Memory& mem, Bios& bios, std::string& error) {
  return openTerminalOn(STDIN_FILENO, STDOUT_FILENO, mem, bios, error);
}

}  // namespace pc
