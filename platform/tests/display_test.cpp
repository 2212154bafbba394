// The presenter's output read back through a model terminal, and the
// terminal session on a pseudo-terminal.
#include "platform/display.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/bios.h"
#include "platform/key_decoder.h"
#include "platform/memory.h"
#include "platform/presenter.h"
#include "platform/terminal_session.h"
#include "platform/tests/ansi_screen.h"

namespace pc {
namespace {

using testing::AnsiScreen;

Frame blankFrame() {
  Frame f;
  // The low byte is the character and the high byte the attribute, as in video memory: 0x0720 is a
  // blank (20h) in attribute 07h.
  f.cells.fill(0x0720);
  return f;
}

void setCell(Frame& f, int row, int col, uint8_t ch, uint8_t attr) {
  f.cells[row * TermCaps::kCols + col] = uint16_t(ch | (attr << 8));
}

// Compares characters only; a test that cares about colours checks them itself. A failed ASSERT
// here returns from this helper, not from the test that called it.
void expectScreenShows(const AnsiScreen& s, const Frame& f) {
  for (int r = 0; r < TermCaps::kRows; ++r)
    for (int c = 0; c < TermCaps::kCols; ++c)
      ASSERT_EQ(s.at(r, c).cp, cp437ToUnicode(uint8_t(f.cells[r * TermCaps::kCols + c])))
          << "row " << r << " col " << c;
}

TEST(DisplayPresenter, EveryByteArrivesAsItsGlyph) {
  const TermCaps caps = xtermCaps(256, true);
  Presenter p(caps);
  Frame f = blankFrame();
  // Characters and attributes run at different speeds, so both pass through all 256 values in the
  // 2000 cells and meet in many pairs. Cell 300, for example, holds character 300 % 256 = 44 in
  // attribute 300 / 7 = 42.
  for (int i = 0; i < Frame::kCells; ++i) f.cells[i] = uint16_t((i % 256) | (((i / 7) % 256) << 8));
  const std::string out = p.draw(f, false);
  for (char c : out) {
    // Without the cast, a signed char would make the bytes of UTF-8 characters negative, and they
    // would pass for control bytes below 20h.
    const uint8_t b = uint8_t(c);
    // ESC is the one control byte let through, since it begins the terminal's sequences. A raw
    // 07h, 08h or 0Ah from video memory would ring, move the cursor or scroll instead of showing a
    // glyph.
    ASSERT_FALSE((b < 0x20 && b != 0x1B) || b == 0x7F) << "raw control byte " << int(b);
  }
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(out)) << s.error;
  expectScreenShows(s, f);
  EXPECT_NE(out.find("\xe2\x98\xba"), std::string::npos);  // 01h as a smiling face
}

TEST(DisplayPresenter, ColoursInTheTerminalsOrder) {
  // The PC counts blue as 1 and red as 4, the terminal the other way round; green is 2 in both. So
  // 1Eh, foreground 14 = 8+4+2 on background 1, becomes 8+1+2 = 11 on 4. With 8 colours the
  // foreground is 3 and the intensity shows as bold instead.
  const struct {
    int colors;
    uint8_t attr;
    int fg, bg;
    bool bold, blink;
  } table[] = {
      {256, 0x07, 7, 0, false, false},  {256, 0x1E, 11, 4, false, false},
      {256, 0x4F, 15, 1, false, false}, {256, 0x31, 4, 6, false, false},
      {256, 0x62, 2, 3, false, false},  {256, 0x85, 5, 0, false, true},
      {256, 0x78, 8, 7, false, false},  {8, 0x1E, 3, 4, true, false},
      {8, 0x08, 0, 0, true, false},     {8, 0x13, 6, 4, false, false},
  };
  for (const auto& t : table) {
    SCOPED_TRACE("colors " + std::to_string(t.colors) + " attr " + std::to_string(t.attr));
    const TermCaps caps = xtermCaps(t.colors, true);
    Presenter p(caps);
    Frame f = blankFrame();
    setCell(f, 3, 4, 'A', t.attr);
    AnsiScreen s(25, 80);
    ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
    const auto& cell = s.at(3, 4);
    EXPECT_EQ(cell.fg, t.fg);
    EXPECT_EQ(cell.bg, t.bg);
    EXPECT_EQ(cell.bold, t.bold);
    EXPECT_EQ(cell.blink, t.blink);
    EXPECT_EQ(s.at(3, 5).fg, 7);  // the next cell is back to 07h
  }
}

TEST(DisplayPresenter, WritesOnlyWhatChanged) {
  const TermCaps caps = xtermCaps(256, true);
  Presenter p(caps);
  Frame f = blankFrame();
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  // The same frame in the same blink phase costs no bytes at all, not even a cursor move.
  EXPECT_EQ(p.draw(f, false), "");

  // These two cells are neighbours in the frame (879 and 880) but lie at the end of one row and
  // the start of the next. The session turns automatic wrapping off where it can, so running on
  // past column 79 would not reach row 11.
  setCell(f, 10, 79, 0xDB, 0x0C);
  setCell(f, 11, 0, 0xB0, 0x0C);
  const std::string out = p.draw(f, false);
  // Drawing all 2000 cells would take at least 2000 bytes, so this bound proves that the unchanged
  // ones were left out.
  EXPECT_LT(out.size(), 60u);
  ASSERT_TRUE(s.feed(out)) << s.error;
  expectScreenShows(s, f);
  // Attribute 0Ch is bright red: 8+4 on the PC, 8+1 = 9 on the terminal.
  EXPECT_EQ(s.at(10, 79).fg, 9);
}

// The PC's cursor shape on a terminal: a block where the shape fills the
// upper part of the cell (the line editor's insert state), an underline
// otherwise; sent only when it changes, and again after a repaint.
TEST(DisplayPresenter, CursorShapeBecomesBlockOrUnderline) {
  const TermCaps caps = xtermCaps(256, true);
  Presenter p(caps);
  Frame f = blankFrame();
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  // A blank frame asks for no block cursor, so the first draw sends the underline style.
  EXPECT_EQ(s.cursorStyle, 4);
  f.blockCursor = true;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  EXPECT_EQ(s.cursorStyle, 2);
  EXPECT_EQ(p.draw(f, false), "");
  f.cursorVisible = false;
  f.blockCursor = false;
  // The model remembers the last style it was sent. Setting it to -1 makes a later sequence
  // visible even if it repeats the old value.
  s.cursorStyle = -1;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  EXPECT_EQ(s.cursorStyle, -1);  // a hidden cursor needs no style
  f.cursorVisible = true;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  // The shape changed while the cursor was hidden, so the underline is still owed and goes out
  // when the cursor shows again.
  EXPECT_EQ(s.cursorStyle, 4);
  p.repaint();
  s.cursorStyle = -1;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  // The shape is the same as before; the style is sent again because a repaint assumes nothing
  // about the state the terminal is in.
  EXPECT_EQ(s.cursorStyle, 4);

  TermCaps plain = xtermCaps(256, true);
  // Empty strings are how a description says that the terminal cannot change its cursor, and then
  // no style sequence may appear.
  plain.blockCursor = plain.underlineCursor = plain.cursorStyleReset = "";
  Presenter q(plain);
  AnsiScreen t(25, 80);
  ASSERT_TRUE(t.feed(q.draw(f, false))) << t.error;
  EXPECT_EQ(t.cursorStyle, -1);
}

TEST(DisplayPresenter, CursorFollowsAndHides) {
  const TermCaps caps = xtermCaps(256, true);
  Presenter p(caps);
  Frame f = blankFrame();
  f.cursorRow = 5;
  f.cursorCol = 7;
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  EXPECT_EQ(std::pair(s.row, s.col), std::pair(5, 7));
  EXPECT_TRUE(s.cursorVisible);

  f.cursorVisible = false;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  EXPECT_FALSE(s.cursorVisible);

  f.cursorVisible = true;
  // The bottom right cell, counted from zero. The cursor was hidden before, so this draw has to
  // show it as well as place it.
  f.cursorRow = 24;
  f.cursorCol = 79;
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(std::pair(s.row, s.col), std::pair(24, 79));
}

TEST(DisplayPresenter, SoftwareBlinkWhereTheTerminalHasNone) {
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "terminal blinks" : "software blink");
    const TermCaps caps = xtermCaps(256, hard);
    Presenter p(caps);
    Frame f = blankFrame();
    // Attribute 87h is 07h with bit 7, the blink bit, set.
    setCell(f, 0, 0, 'X', 0x87);
    AnsiScreen s(25, 80);
    ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
    EXPECT_EQ(s.at(0, 0).cp, U'X');
    EXPECT_EQ(s.at(0, 0).blink, hard);
    EXPECT_EQ(p.softBlinking(), !hard);
    // The second argument asks for the off phase. In software the character is replaced by a
    // blank; a terminal that blinks by itself keeps the character and gets only the blink
    // attribute.
    ASSERT_TRUE(s.feed(p.draw(f, true))) << s.error;
    EXPECT_EQ(s.at(0, 0).cp, hard ? U'X' : U' ');
  }
}

TEST(DisplayPresenter, RepaintClearsAndDrawsEverything) {
  const TermCaps caps = xtermCaps(256, true);
  Presenter p(caps);
  Frame f = blankFrame();
  setCell(f, 12, 40, '*', 0x1F);
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  p.repaint();
  ASSERT_TRUE(s.feed(p.draw(f, false))) << s.error;
  // One clear comes from the new presenter's first draw, the other from the draw after repaint.
  EXPECT_EQ(s.clears, 2);
  expectScreenShows(s, f);
  EXPECT_EQ(s.at(12, 40).bg, 4);
}

// A pseudo-terminal whose output is collected while the test runs.
class Pty {
 public:
  explicit Pty(int cols, int rows) {
    winsize ws{};
    ws.ws_col = uint16_t(cols);
    ws.ws_row = uint16_t(rows);
    ok = openpty(&master, &slave, nullptr, nullptr, &ws) == 0;
    // The modes are kept before a session touches them, for comparing at the end and for playing
    // the shell's part in the stop test.
    if (ok) tcgetattr(slave, &initial);
  }
  ~Pty() {
    // The reader thread uses master and this object's members, so it has to be joined before the
    // descriptors are closed.
    stopReading();
    if (ok) {
      ::close(master);
      ::close(slave);
    }
  }
  void startReading() {
    // A pseudo-terminal holds only a limited amount of unread output. Reading on a thread keeps a
    // session that writes whole screens from blocking in the middle of a draw.
    reader_ = std::thread([this] {
      char buf[4096];
      while (!stop_) {
        pollfd p{master, POLLIN, 0};
        // The 20 ms timeout lets the loop look at stop_ even when no output comes.
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        std::lock_guard lock(m_);
        out_.append(buf, std::size_t(n));
      }
    });
  }
  void stopReading() {
    // A second call does nothing, so the destructor can follow a test that has already stopped the
    // reader. stop_ stays set, so one Pty reads in the background only once.
    if (!reader_.joinable()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // let the last bytes arrive
    stop_ = true;
    reader_.join();
  }
  // Everything read so far (after stopReading, or when not reading: drains now).
  std::string output() {
    // With no reader thread running, out_ needs no lock here. The loop takes what is waiting and
    // ends when nothing has come for 50 ms; with a reader running, the call returns what it has
    // collected so far.
    if (!reader_.joinable()) {
      char buf[4096];
      pollfd p{master, POLLIN, 0};
      while (poll(&p, 1, 50) > 0) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out_.append(buf, std::size_t(n));
      }
    }
    std::lock_guard lock(m_);
    return out_;
  }
  // What is written to the master arrives at the slave as if typed, passing through the modes the
  // slave is in.
  void type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  termios modes() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }

  bool ok = false;
  int master = -1, slave = -1;
  termios initial{};

 private:
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::string out_;
};

// One of these flags left on is enough to say no. With ISIG off Ctrl-C arrives as byte 3, with
// IXON off Ctrl-Q arrives as 17, and with ICRNL off Enter stays 13 instead of becoming 10.
bool isRaw(const termios& t) {
  return !(t.c_lflag & (ECHO | ICANON | ISIG)) && !(t.c_iflag & (IXON | ICRNL));
}

class DisplayTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* term = std::getenv("TERM");
    // The name is copied because setenv may change or release the string that getenv returned.
    if (term) savedTerm_ = term;
    hadTerm_ = term != nullptr;
    setenv("TERM", "xterm-256color", 1);
    bios.initVideo(false);
  }
  void TearDown() override {
    if (hadTerm_) setenv("TERM", savedTerm_.c_str(), 1);
    else unsetenv("TERM");
  }
  // Writes straight into page 0 of the colour screen, at the base 0x8000 that the session's
  // snapshot reads when the BIOS is not in monochrome. Nothing reaches the terminal until a
  // refresh.
  void poke(int row, int col, uint8_t ch, uint8_t attr) {
    const uint32_t off = 0x8000 + bios.cellOffset(0, uint8_t(row), uint8_t(col));
    mem.video()[off] = ch;
    mem.video()[off + 1] = attr;
  }

  // mem is declared before bios because bios is built on it. Both outlive the sessions that the
  // tests create, which hold references to them.
  Memory mem;
  Bios bios{mem};

 private:
  std::string savedTerm_;
  bool hadTerm_ = false;
};

TEST_F(DisplayTerminal, DrawsGlyphsInRawModeAndRestoresTheModes) {
  // Five rows more than the screen, so that the line under it exists and the way out need not
  // scroll.
  Pty pty(80, 30);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  std::string error;
  Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
  ASSERT_TRUE(t.display && t.keys) << error;
  EXPECT_TRUE(isRaw(pty.modes()));

  poke(2, 5, 0x01, 0x1E);
  // Row 4 gets all the characters below 20h, among them the codes for bell, backspace, line feed
  // and ESC, which have to arrive as glyphs.
  for (int c = 0; c < 32; ++c) poke(4, c, uint8_t(c), 0x07);
  bios.setCursorPos(0, 4, 40);
  t.display->refresh(true);
  t.display->finish();
  pty.stopReading();

  const termios after = pty.modes();
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG), pty.initial.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_EQ(after.c_iflag & (IXON | ICRNL), pty.initial.c_iflag & (IXON | ICRNL));

  const std::string out = pty.output();
  EXPECT_NE(out.find("\xe2\x98\xba"), std::string::npos);
  // As many rows as the pseudo-terminal has. The farewell goes to row 24 and one line down, which
  // would scroll the picture in a 25-row model.
  AnsiScreen s(30, 80);
  ASSERT_TRUE(s.feed(out)) << s.error;
  EXPECT_EQ(s.at(2, 5).cp, U'\u263A');
  EXPECT_EQ(s.at(2, 5).fg, 11);
  EXPECT_EQ(s.at(2, 5).bg, 4);
  for (int c = 0; c < 32; ++c) EXPECT_EQ(s.at(4, c).cp, cp437ToUnicode(uint8_t(c))) << c;
  // Left on the line under the screen, cursor shown, screen kept.
  EXPECT_EQ(std::pair(s.row, s.col), std::pair(25, 0));
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.clears, 1);
}

// Descriptions of slow terminals ask for padding ("$<5>" after a cursor move):
// a delay, never text on the screen.
TEST_F(DisplayTerminal, PaddingOfTheDescriptionIsNeverWritten) {
  setenv("TERM", "vt100", 1);
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  std::string error;
  Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
  // Whether a vt100 description is installed depends on the machine, so its absence skips the
  // test.
  if (!t.display) GTEST_SKIP() << "no vt100 description here: " << error;
  // A different attribute in each cell brings many of the attribute strings into the output beside
  // the cursor moves, so padding in either would be found.
  for (int c = 0; c < 80; ++c) poke(3, c, 'A', uint8_t(c));
  bios.setCursorPos(0, 10, 10);
  t.display->refresh(true);
  t.display->finish();
  pty.stopReading();
  const std::string out = pty.output();
  EXPECT_EQ(out.find("$<"), std::string::npos) << out;
}

// A stop from outside gives the terminal back to the shell while the program
// is stopped; going on makes it raw again (after SIGSTOP too, which cannot
// be caught and after which the shell has put its own modes back).
TEST_F(DisplayTerminal, AStoppedProgramGivesTheTerminalBackAndTakesItAgain) {
  for (int sig : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(strsignal(sig));
    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it does not run the test program's own
    // cleanup or go on with the remaining tests.
    if (child == 0) {
      setpgid(0, 0);  // a group with a parent outside it: the stop is not discarded
      std::string error;
      Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
      if (!t.display) _exit(10);
      // The child stops inside raise and goes on from here after SIGCONT, so the next line looks
      // at the modes after the return. Exit code 10 means the terminal did not open, 13 that it
      // was not raw again.
      raise(sig);
      const int code = isRaw(pty.modes()) ? 0 : 13;
      t.display->finish();
      _exit(code);
    }
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child too; without it the call would wait for an
    // exit that cannot come before SIGCONT.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    // Checked for SIGTSTP only: on SIGSTOP the program gets no chance to run, so the modes are
    // still raw until the shell's part below.
    if (sig == SIGTSTP) {
      EXPECT_FALSE(isRaw(pty.modes()));
    }
    tcsetattr(pty.slave, TCSANOW, &pty.initial);  // what the shell does
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(isRaw(pty.modes()));  // and given back at the end
  }
}

// The cursor's style follows the BIOS shape while the program runs, and the
// terminal's own style comes back at the end.
TEST_F(DisplayTerminal, CursorStyleFollowsTheShapeAndIsResetAtTheEnd) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  std::string error;
  Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
  ASSERT_TRUE(t.display) << error;
  bios.setCursorShape(0, 7);
  t.display->refresh(true);
  bios.setCursorShape(6, 7);
  t.display->refresh(true);
  // The reader stops before finish, which splits the output in two: what the running program
  // wrote, and the farewell that the later call to output drains.
  pty.stopReading();
  const std::string running = pty.output();
  t.display->finish();
  const std::string all = pty.output();
  AnsiScreen s(25, 80);
  ASSERT_TRUE(s.feed(running)) << s.error;
  EXPECT_EQ(s.cursorStyle, 4);
  EXPECT_NE(running.find("\x1b[2 q"), std::string::npos);  // the block came first
  // Output is only ever appended, so all begins with running and the rest is what finish wrote.
  ASSERT_TRUE(s.feed(all.substr(running.size()))) << s.error;
  EXPECT_EQ(s.cursorStyle, 0);  // the terminal's own default
}

// A counter that changes thousands of times between two draws costs one draw
// of where it ended; a terminal slow to take a draw is drawn on less often.
TEST_F(DisplayTerminal, ChangesBetweenDrawsGoOutOnceAsTheirEndState) {
  Pty pty(80, 30);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  // The session reads this variable through the lambda, so its time stands still until the test
  // moves it. It is declared first because the session calls the lambda to its end.
  auto now = DrawPacer::Clock::time_point{} + std::chrono::hours(1);
  TerminalSession session(mem, bios, pty.slave, pty.slave, xtermCaps(256, true), [&] { return now; });
  std::string error;
  ASSERT_TRUE(session.start(error)) << error;
  // From 10000 to 15000 the number keeps five digits, so each step fills the same cells, columns
  // 10 to 14. The clock does not move, so none of these refreshes is due after the forced draw in
  // start.
  for (int i = 0; i <= 5000; ++i) {
    const std::string digits = std::to_string(10000 + i);
    for (int c = 0; c < 5; ++c) poke(3, 10 + c, uint8_t(digits[c]), 0x07);
    session.refresh(false);
  }
  now += DrawPacer::kMinGap;
  session.refresh(false);
  // finish forces one more draw, but the cells have not changed since the last one, so it adds no
  // move to the counter.
  session.finish();
  pty.stopReading();
  const std::string out = pty.output();
  AnsiScreen s(30, 80);
  ASSERT_TRUE(s.feed(out)) << s.error;
  for (int c = 0; c < 5; ++c) EXPECT_EQ(s.at(3, 10 + c).cp, char32_t("15000"[c])) << c;
  // Each draw of the counter moves to one of its cells; the first draw of the
  // whole screen moves only to each row's start.
  const std::regex toCounter("\x1b\\[4;1[0-9]H");
  // Sequences count from 1, so row 3 is 4 and columns 10 to 14 are 11 to 15. The five digits
  // change together and lie side by side, so one draw needs one move.
  const auto draws = std::distance(std::sregex_iterator(out.begin(), out.end(), toCounter), std::sregex_iterator());
  EXPECT_EQ(draws, 1) << "the counter is drawn once, in its end state";
}

TEST(DisplayPacer, WaitsLongerAfterASlowWrite) {
  using namespace std::chrono_literals;
  const auto t0 = DrawPacer::Clock::time_point{} + 1h;
  // The rows fit a wait of 30 ms or four times the last write, whichever is longer: 5 ms of
  // writing gives 20 and so 30, while 20 ms gives 80.
  const struct {
    std::chrono::milliseconds writeTook, after;
    bool due;
  } table[] = {
      {0ms, 29ms, false}, {0ms, 30ms, true},  {5ms, 30ms, true},
      {20ms, 79ms, false}, {20ms, 80ms, true},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(std::to_string(t.writeTook.count()) + " ms write, " + std::to_string(t.after.count()) + " ms after");
    DrawPacer p;
    // A pacer that has drawn nothing yet is due at once.
    EXPECT_TRUE(p.due(t0));
    p.drawn(t0, t0 + t.writeTook);
    // The wait is counted from the end of the write, not from its start.
    EXPECT_EQ(p.due(t0 + t.writeTook + t.after), t.due);
  }
}

TEST_F(DisplayTerminal, RefusesATerminalSmallerThan80By25) {
  // Too small both ways, one column short, one row short, and tall but narrow. The 30 columns of
  // the last also force the message into many short lines.
  const struct {
    int cols, rows;
  } sizes[] = {{70, 20}, {79, 25}, {80, 24}, {30, 40}};
  for (auto [cols, rows] : sizes) {
    Pty pty(cols, rows);
    ASSERT_TRUE(pty.ok);
    std::string error;
    Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
    EXPECT_FALSE(t.display || t.keys);
    // Plain lines broken at blanks within the terminal's width, saying how to go on.
    std::string joined;
    std::istringstream lines(error);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(int(line.size()), cols) << error;
      // The lines are joined again with blanks, so the wording can be compared whole wherever the
      // width broke it.
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "The terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
                          "; these programs need at least 80 columns and 25 rows. Make the window "
                          "at least 80 x 25, or run the program without a terminal by piping its "
                          "output (for example through cat).");
    EXPECT_EQ(error.find("\x1b"), std::string::npos);
    EXPECT_FALSE(isRaw(pty.modes()));
    // The refusal is handed back as text; the terminal itself gets no bytes.
    EXPECT_EQ(pty.output(), "");
  }
}

TEST_F(DisplayTerminal, RefusesSomethingThatIsNoTerminal) {
  // The two ends of a pipe are valid descriptors but have no terminal modes or size.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string error;
  Terminal t = openTerminalOn(fds[0], fds[1], mem, bios, error);
  EXPECT_FALSE(t.display || t.keys);
  EXPECT_FALSE(error.empty());
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(DisplayTerminal, KeysFromTheTerminal) {
  Pty pty(80, 25);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  std::string error;
  Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
  ASSERT_TRUE(t.keys) << error;
  // Without blocking, an empty input returns nothing at once instead of waiting for a key.
  EXPECT_EQ(t.keys->next(false), std::nullopt);

  pty.type("\x1b[Ax\x03\r\x11");
  // Each key is a character and a scan code. Bytes 3 and 17 come through as Ctrl-C and Ctrl-Q,
  // since raw mode keeps the terminal from acting on them.
  const Key expected[] = {extendedKey(scan::Up), {'x', 45}, {3, 46}, {13, scan::Enter}, {17, 16}};
  for (Key k : expected) EXPECT_EQ(t.keys->next(true), k);

  // An ESC with nothing after it is the Esc key, once the moment has passed.
  pty.type("\x1b");
  // The lone ESC could still begin a sequence, so the key source waits 40 ms for more and then
  // settles it as the Esc key.
  EXPECT_EQ(t.keys->next(true), (Key{27, scan::Esc}));
  t.display->finish();
}

TEST_F(DisplayTerminal, SuspendHandsTheTerminalOverAndResumeRepaints) {
  Pty pty(80, 30);
  ASSERT_TRUE(pty.ok);
  pty.startReading();
  std::string error;
  Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
  ASSERT_TRUE(t.display) << error;
  // Nothing refreshes after this write, so the K gets to the terminal through the draws that
  // suspend and resume force.
  poke(0, 0, 'K', 0x70);
  t.display->suspend();
  EXPECT_FALSE(isRaw(pty.modes()));
  t.display->resume();
  EXPECT_TRUE(isRaw(pty.modes()));
  t.display->finish();
  pty.stopReading();

  AnsiScreen s(30, 80);
  ASSERT_TRUE(s.feed(pty.output())) << s.error;
  // One clear from the start and one from the repaint in resume; suspending leaves the picture
  // standing.
  EXPECT_EQ(s.clears, 2);
  EXPECT_EQ(s.at(0, 0).cp, U'K');
  EXPECT_EQ(s.at(0, 0).bg, 7);
}

// Signals and exit() end the program without the session's own way out:
// the modes come back all the same.
TEST_F(DisplayTerminal, ModesComeBackOnSignalsAndExit) {
  // Zero stands for leaving through exit().
  const int ways[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, 0};
  for (int sig : ways) {
    SCOPED_TRACE(sig ? strsignal(sig) : "exit()");
    Pty pty(80, 25);
    ASSERT_TRUE(pty.ok);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      Terminal t = openTerminalOn(pty.slave, pty.slave, mem, bios, error);
      if (!t.display) _exit(10);
      if (!isRaw(pty.modes())) _exit(11);
      // Neither way runs the destructor of t: std::exit does not unwind the stack, and the signal
      // ends the process. Exit code 12 below would mean that the signal did not end it.
      if (sig) raise(sig);
      else std::exit(0);
      _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (sig) {
      // The child has to die of the signal itself rather than exit with a code, so that its parent
      // can see the cause.
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), sig);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(isRaw(pty.modes()));
    AnsiScreen s(25, 80);
    // The parent still holds both ends open, so the child's output can be read after its death. It
    // has to be complete sequences, with the cursor shown at the end.
    EXPECT_TRUE(s.feed(pty.output())) << s.error;
    EXPECT_TRUE(s.cursorVisible);
  }
}

}  // namespace
}  // namespace pc
