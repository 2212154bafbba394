/*
 * Drives the line editor with scripted keys and checks the returned text, length and exit key
 * together with screen, cursor, beeps and keyboard state. A test calls start, which builds a fresh
 * machine with the key script, then editOn; edit does both. Options and start position live
 * outside the machine, so they may be set before start, while the insert state lives in the
 * machine and must be set after it. Where the waiting state itself matters, the script runs out
 * without an ending key and the test expects pc::InputEnded.
 */
#include "lib/line_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/program_exit.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace korven {
namespace {

using testkit::attrAt;
using testkit::cells;

// A field on a fresh machine, the cursor on its first cell (row 5, column 11
// unless moved), the editor's options at their start values.
class EditLineTest : public ::testing::Test {
 protected:
  struct Result {
    std::string text;  // the first len characters of the buffer
    int len;
    int exitKey;
  };

  // The options outlast a test, so without this a test would inherit the fill character or beeps
  // set by the one before.
  void SetUp() override {
    SetEditOptions("_", 0, 0, 0, 0);
    SetEditStart(0, 0);
  }

  // row and col count from 1 and the BIOS from 0. The editor takes the field's place from the
  // cursor, so a test that moves the field changes row or col before calling this.
  pc::Machine& start(const std::string& keys, bool mono = false) {
    pc::MachineOptions o = board.options();
    o.mono = mono;
    session = std::make_unique<testkit::Session>(o, keys);
    m().bios.setCursorPos(0, uint8_t(row - 1), uint8_t(col - 1));
    return m();
  }
  pc::Machine& m() { return session->m(); }

  // Edits text (padded to width) with the keys.
  Result edit(const std::string& keys, const std::string& text, int width = 10, int allow = -1,
              int mustFill = 0, bool masked = false) {
    start(keys);
    return editOn(text, width, allow, mustFill, masked);
  }
  // Needs start first. text must not be longer than width, or the padding count goes negative and
  // turns into a huge size. len replaces the length passed in, for calls whose length disagrees
  // with the text.
  Result editOn(const std::string& text, int width, int allow = -1, int mustFill = 0,
                bool masked = false, std::optional<int> len = std::nullopt) {
    buf = text + std::string(width - int(text.size()), ' ');
    int n = len.value_or(int(text.size()));
    int exitKey = 99;
    EditLine(m(), buf, n, allow, mustFill, 0x70, exitKey, masked);
    // The editor works inside the buffer and must not change its size, which is the field width.
    EXPECT_EQ(int(buf.size()), width);
    return Result{buf.substr(0, n), n, exitKey};
  }
  int beeps() { return m().speaker.beeps(); }
  void setInsert(bool on) { m().kbd.setFlags(on ? 0x80 : 0x00); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
  std::string buf;
  int row = 5, col = 11;
};

TEST_F(EditLineTest, KeysEditTheText) {
  // Ctrl-Q is a prefix: with Ctrl-S it goes to the start, with Ctrl-D to the end, and with Ctrl-Y
  // it cuts from the cursor on. A second Ctrl-Q keeps it waiting. Before Left it is dropped and
  // the key does its usual work, hence ABX.
  struct Case {
    const char* keys;
    const char* text;  // the result
    int exitKey;
  };
  // Field width 10, text "ABC", cursor after the text, overtype.
  const Case cases[] = {
      {"{Enter}", "ABC", 13},
      {"{Esc}", "ABC", 27},
      {"{End}{Backspace}{Enter}", "AB", 13},
      {"{Ctrl-Backspace}{Enter}", "AB", 13},
      {"{Home}{Backspace}{Enter}", "ABC", 13},
      {"{Home}X{Enter}", "XBC", 13},
      {"{Left}X{Enter}", "ABX", 13},
      {"{Ctrl-S}{Ctrl-S}X{Enter}", "AXC", 13},
      {"{Home}{Right}X{Enter}", "AXC", 13},
      {"{Home}{Ctrl-D}X{Enter}", "AXC", 13},
      {"{Right}{Right}X{Enter}", "ABCX", 13},
      {"{Left}{Left}{Left}{Left}{Left}X{Enter}", "XBC", 13},
      {"{Ctrl-Q}{Ctrl-S}X{Enter}", "XBC", 13},
      {"{Home}{Ctrl-Q}{Ctrl-D}X{Enter}", "ABCX", 13},
      {"{Ctrl-Q}{Ctrl-Q}{Ctrl-S}X{Enter}", "XBC", 13},
      {"{Ctrl-Q}{Left}X{Enter}", "ABX", 13},
      {"{Home}{Del}{Enter}", "BC", 13},
      {"{Home}{Right}{Ctrl-G}{Enter}", "AC", 13},
      {"{Del}{Ctrl-G}{Enter}", "ABC", 13},
      {"{Home}{Right}{Ctrl-End}{Enter}", "A", 13},
      {"{Home}{Right}{Ctrl-Q}{Ctrl-Y}{Enter}", "A", 13},
      {"{Home}{Ctrl-Y}{Enter}", "ABC", 13},
      {"{Home}{Ins}X{Enter}", "XABC", 13},
      {"{Home}{Ctrl-V}X{Ctrl-V}Y{Enter}", "XYBC", 13},
      {"{Tab}{Ctrl-B}{Enter}", "ABC", 13},
      {"{Up}{Down}{PgUp}{PgDn}{F1}{F10}{Ctrl-E}{Ctrl-X}{Ctrl-R}{Ctrl-C}{Esc}", "ABC", 27},
      {"{Home}{Ctrl-Home}Z{Enter}", "ZBC", 13},
      {"{Backspace}{Backspace}{Backspace} {#130}z{Enter}", " \x82z", 13},
  };
  for (const Case& c : cases) {
    const Result r = edit(c.keys, "ABC");
    EXPECT_EQ(r.text, c.text) << c.keys;
    EXPECT_EQ(r.len, int(std::string(c.text).size())) << c.keys;
    EXPECT_EQ(r.exitKey, c.exitKey) << c.keys;
    // Characters removed from the text are blanked in the buffer, not merely left beyond the
    // length.
    EXPECT_EQ(buf.substr(r.len), std::string(10 - r.len, ' ')) << c.keys;
  }
}

TEST_F(EditLineTest, ShowsTextAndFillAndPlacesTheCursorAfterTheText) {
  // The state while a key is awaited: the key script ending stops the edit there.
  start("");
  std::string b = "ABC       ";
  int len = 3, exitKey = 0;
  EXPECT_THROW(EditLine(m(), b, len, -1, 0, 0x1E, exitKey), pc::InputEnded);
  // Eleven cells are read for a field of ten, so a write past its end would show; column 21
  // likewise keeps attribute 0x07.
  EXPECT_EQ(cells(m(), 5, 11, 11), "ABC_______ ");
  EXPECT_EQ(attrAt(m(), 5, 11), 0x1E);
  EXPECT_EQ(attrAt(m(), 5, 20), 0x1E);
  EXPECT_EQ(attrAt(m(), 5, 21), 0x07);
  EXPECT_EQ(testkit::cursor(m()).row, 5);
  EXPECT_EQ(testkit::cursor(m()).col, 14);
  EXPECT_TRUE(testkit::cursor(m()).visible);
}

TEST_F(EditLineTest, EndingKeepsTheCursorAndRestoresItsShape) {
  start("{Home}{Right}{Ctrl-End}{Enter}");
  m().bios.setCursorShape(0x26, 7);  // hidden, as a window leaves it
  const Result r = editOn("ABC", 10);
  EXPECT_EQ(r.text, "A");
  EXPECT_EQ(cells(m(), 5, 11, 10), "A_________");
  EXPECT_EQ(testkit::cursor(m()).col, 12);
  EXPECT_EQ(m().bios.cursor(0).startLine, 0x26);
  EXPECT_EQ(m().bios.cursor(0).endLine, 7);
}

TEST_F(EditLineTest, CursorShapesFollowTheInsertStateAndTheAdapter) {
  struct Case {
    bool mono;
    const char* keys;
    uint8_t start, end;
    bool insertAfter;
  };
  const Case cases[] = {
      {false, "", 4, 7, false},        {false, "{Ins}", 0, 7, true},
      {false, "{Ctrl-V}", 0, 7, true}, {false, "{Ins}{Ctrl-V}", 4, 7, false},
      {true, "", 10, 13, false},       {true, "{Ins}", 0, 13, true},
  };
  for (const Case& c : cases) {
    start(c.keys, c.mono);
    std::string b = "ABC";
    int len = 3, exitKey = 0;
    EXPECT_THROW(EditLine(m(), b, len, -1, 0, 0x07, exitKey), pc::InputEnded);
    EXPECT_EQ(m().bios.cursor(0).startLine, c.start) << c.keys << c.mono;
    EXPECT_EQ(m().bios.cursor(0).endLine, c.end) << c.keys << c.mono;
    // The insert state is the keyboard's: it outlives the edit.
    EXPECT_EQ((m().kbd.flags() & 0x80) != 0, c.insertAfter) << c.keys;
  }
}

TEST_F(EditLineTest, MonochromeFieldIsWrittenToSegmentB000) {
  start("{Enter}", true);
  const Result r = editOn("AB", 4);
  EXPECT_EQ(r.text, "AB");
  // Row 5, column 11 is cell 4 * 80 + 10 = 330, byte 660: the character is there, its attribute at
  // 661. Offset + 6 is the fourth cell, the last of the fill.
  const uint16_t off = (4 * 80 + 10) * 2;
  EXPECT_EQ(m().mem.peek(pc::kMonoSeg, off), 'A');
  EXPECT_EQ(m().mem.peek(pc::kMonoSeg, uint16_t(off + 1)), 0x70);
  EXPECT_EQ(m().mem.peek(pc::kMonoSeg, uint16_t(off + 6)), '_');
}

TEST_F(EditLineTest, FillCharacterOption) {
  SetEditOptions(" ", 0, 0, 0, -1);
  start("{Enter}");
  editOn("AB", 4);
  EXPECT_EQ(cells(m(), 5, 11, 4), "AB  ");

  SetEditOptions("", 0, 0, 0, 0);  // keeps the blank
  SetEditOptions("#x", 0, 0, 0, 0);
  start("{Enter}");
  editOn("AB", 4);
  EXPECT_EQ(cells(m(), 5, 11, 4), "AB##");
}

TEST_F(EditLineTest, StartPositionAndLengthAreClamped) {
  struct Case {
    int startPos;
    int len;  // given by the caller
    const char* text;
    const char* result;
  };
  // A start of 0 means after the text; 9 falls back to there and -3 to the first character. A
  // length of 14 is cut to the width of 10, and -2 counts as 0, so the ABC in the buffer is
  // ignored.
  const Case cases[] = {
      {1, 3, "ABC", "XBC"},
      {1, 0, "", "X"},
      {2, 3, "ABC", "AXC"},
      {4, 3, "ABC", "ABCX"},
      {9, 3, "ABC", "ABCX"},
      {-3, 3, "ABC", "XBC"},
      {0, 14, "ABCDEFGHIJ", "ABCDEFGHIJ"},
      {1, 14, "ABCDEFGHIJ", "XBCDEFGHIJ"},
      {0, -2, "ABC", "X"},
  };
  for (const Case& c : cases) {
    SetEditStart(c.startPos, 0);
    start("X{Enter}");
    const Result r = editOn(c.text, 10, -1, 0, false, c.len);
    EXPECT_EQ(r.text, c.result) << c.startPos << " " << c.len;
  }
}

TEST_F(EditLineTest, AFullFieldRefusesOrReplaces) {
  SetEditOptions("_", 0, -1, -1, 0);
  struct Case {
    bool insert;
    const char* keys;
    const char* result;
    int beeps;
  };
  const Case cases[] = {
      {true, "{Home}XY{Enter}", "ABC", 0},  // insert into a full field: ignored silently
      {true, "X{Enter}", "ABC", 1},         // past the last cell: beepFull
      {false, "{Left}X{Enter}", "ABX", 0},  // overtype on the last cell replaces it
      {false, "X{Enter}", "ABC", 1},
  };
  for (const Case& c : cases) {
    start(c.keys);
    setInsert(c.insert);
    const Result r = editOn("ABC", 3);
    EXPECT_EQ(r.text, c.result) << c.keys;
    EXPECT_EQ(beeps(), c.beeps) << c.keys;
  }

  // The same key without beepFull: still refused, but silent, although beepInvalid stays on.
  SetEditOptions("_", 0, -1, 0, 0);
  start("X{Enter}");
  EXPECT_EQ(editOn("ABC", 3).text, "ABC");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(EditLineTest, InsertMovesTheRestRight) {
  // ABC becomes AXYBC with the cursor still on B; End then puts Z behind the C.
  start("{Home}{Right}XY{End}Z{Enter}");
  setInsert(true);
  EXPECT_EQ(editOn("ABC", 10).text, "AXYBCZ");
}

TEST_F(EditLineTest, RefusedKeysBeepOnlyWithBeepInvalid) {
  const char* refused = "{Home}{Backspace}{Ctrl-Y}{Tab}{Up}{F1}{Ctrl-E}";
  start(std::string(refused) + "{Enter}");
  editOn("ABC", 10);
  EXPECT_EQ(beeps(), 0);

  SetEditOptions("_", 0, 1, 0, 0);
  start(std::string(refused) + "{Enter}");
  const Result r = editOn("ABC", 10);
  EXPECT_EQ(r.text, "ABC");
  // Seven keys, of which Home is accepted: six beeps.
  EXPECT_EQ(beeps(), 6);
}

TEST_F(EditLineTest, ExtendedKeysEndTheEditWithExtExit) {
  SetEditOptions("_", -1, 0, 0, 0);
  struct Case {
    const char* keys;
    int exitKey;
  };
  // The exit key is the negated scan code, 59 for F1. Control letters answer as the key they stand
  // for: Ctrl-E gives Up's -72, Ctrl-C PgDn's -81. Editing keys do not end the edit, so the last
  // row runs on to Enter.
  const Case cases[] = {
      {"{F1}", -59},     {"{Up}", -72},      {"{Ctrl-E}", -72},
      {"{Ctrl-X}", -80}, {"{Ctrl-R}", -73},  {"{Ctrl-C}", -81},
      {"{PgDn}", -81},   {"{Alt-F2}", -105}, {"{Left}{Ctrl-Left}{Home}{End}{Del}{Ins}{Enter}", 13},
  };
  for (const Case& c : cases) {
    const Result r = edit(c.keys, "ABC");
    EXPECT_EQ(r.exitKey, c.exitKey) << c.keys;
  }
}

TEST_F(EditLineTest, MustFillRefusesEveryExitUntilTheFieldIsFull) {
  SetEditOptions("_", -1, -1, 0, 0);
  // Enter, Esc and F1 are each refused with a beep while one cell is empty; C fills it and the
  // second Esc gets through.
  start("{Enter}{Esc}{F1}C{Esc}");
  const Result r = editOn("AB", 3, -1, 1);
  EXPECT_EQ(r.text, "ABC");
  EXPECT_EQ(r.exitKey, 27);
  EXPECT_EQ(beeps(), 3);
}

TEST_F(EditLineTest, AutoExitEndsWhenTheTextFillsTheField) {
  SetEditStart(0, 1);
  // B and C fill the three cells, and the edit ends without an ending key, which exit key 0
  // reports.
  start("BCD{Enter}");
  const Result r = editOn("A", 3);
  EXPECT_EQ(r.text, "ABC");
  EXPECT_EQ(r.exitKey, 0);
  EXPECT_EQ(cells(m(), 5, 11, 3), "ABC");
  EXPECT_TRUE(m().kbd.keyWaiting());  // D and Enter are left for the caller
}

TEST_F(EditLineTest, AnEmptyBufferEndsAtOnce) {
  start("X{Enter}");
  std::string empty;
  int len = 5, exitKey = 99;
  EditLine(m(), empty, len, -1, 0, 0x70, exitKey);
  EXPECT_EQ(exitKey, 0);
  EXPECT_EQ(len, 5);
  EXPECT_TRUE(m().kbd.keyWaiting());
}

TEST_F(EditLineTest, AllowMaskSelectsCharacterClasses) {
  // Five characters are typed, one per class. 0x03 joins the letter and digit bits, so a1 stays
  // and the other three beep.
  struct Case {
    int allow;
    const char* result;
  };
  // Typed: a letter, a digit, another printable, a blank, a high character.
  const Case cases[] = {
      {0x01, "a"}, {0x02, "1"},  {0x04, "!"},      {0x20, " "},   {0x10, "\x82"},
      {0x08, ""},  {0x03, "a1"}, {-1, "a1! \x82"}, {0x100, "AB"},  // only the low 8 bits count:
                                                                   // nothing is allowed, so nothing
                                                                   // is typed
  };
  for (const Case& c : cases) {
    SetEditOptions("_", 0, 1, 0, 0);
    start("a1! {#130}{Enter}");
    const std::string before = c.allow == 0x100 ? "AB" : "";
    const Result r = editOn(before, 10, c.allow);
    EXPECT_EQ(r.text, c.result) << c.allow;
    // A mask of 0 ignores characters without a beep; a set mask beeps on the rest.
    const int refused = c.allow == 0x100 ? 0 : 5 - int(std::string(c.result).size());
    EXPECT_EQ(beeps(), refused) << c.allow;
  }
}

TEST_F(EditLineTest, WordMovesStopAtWordStarts) {
  // From inside a word Ctrl-Left goes to its first letter, from a first letter to the word before.
  // Ctrl-Right without a further word goes behind the text, so X is appended.
  struct Case {
    int startPos;  // 1-based character the cursor starts on
    const char* keys;
    const char* result;
  };
  // "ONE TWO": X typed (overtype) shows where the cursor went.
  const Case cases[] = {
      {6, "{Ctrl-Left}X", "ONE XWO"},  {6, "{Ctrl-A}X", "ONE XWO"},
      {1, "{Ctrl-Right}X", "ONE XWO"}, {1, "{Ctrl-F}X", "ONE XWO"},
      {5, "{Ctrl-Left}X", "XNE TWO"},  {5, "{Ctrl-Right}X", "ONE TWOX"},
      {2, "{Ctrl-Left}X", "XNE TWO"},  {1, "{Ctrl-Right}{Ctrl-Right}X", "ONE TWOX"},
  };
  for (const Case& c : cases) {
    SetEditStart(c.startPos, 0);
    start(std::string(c.keys) + "{Enter}");
    EXPECT_EQ(editOn("ONE TWO", 10).text, c.result) << c.startPos << c.keys;
  }
}

TEST_F(EditLineTest, AFieldEndingInColumn80KeepsTheCursorOnIt) {
  // Columns 71 to 80 hold the ten cells, so the place after the text would be column 81; the
  // cursor stays on 80.
  col = 71;
  start("{End}");
  std::string b = "ABCDEFGHIJ";
  int len = 10, exitKey = 0;
  EXPECT_THROW(EditLine(m(), b, len, -1, 0, 0x70, exitKey), pc::InputEnded);
  EXPECT_EQ(testkit::cursor(m()).col, 80);
  EXPECT_EQ(testkit::cursor(m()).row, 5);

  // A field running past column 80 continues on the next row.
  col = 76;
  start("");
  b = "ABCDEFGHIJ";
  len = 10;
  EXPECT_THROW(EditLine(m(), b, len, -1, 0, 0x70, exitKey), pc::InputEnded);
  EXPECT_EQ(cells(m(), 5, 76, 5), "ABCDE");
  EXPECT_EQ(cells(m(), 6, 1, 5), "FGHIJ");
  EXPECT_EQ(testkit::cursor(m()).col, 80);
  EXPECT_EQ(testkit::cursor(m()).row, 5);
}

TEST_F(EditLineTest, MaskedDisplayNeverShowsTheText) {
  // SECRET loses its S, gets an R at the end, and E is inserted before that R: ECRETER, seven
  // stars.
  start("{Home}{Del}{End}R{Left}{Ins}E{Enter}");
  const Result r = editOn("SECRET", 10, -1, 0, true);
  EXPECT_EQ(r.text, "ECRETER");
  EXPECT_EQ(cells(m(), 5, 11, 10), "*******___");
  // Nothing but blanks, stars and fill characters ever reached video memory.
  const uint8_t* v = m().mem.video();
  for (std::size_t i = 0; i < pc::Memory::kVideoSize; i += 2)
    ASSERT_TRUE(v[i] == ' ' || v[i] == '*' || v[i] == '_') << i;
}

}  // namespace
}  // namespace korven
