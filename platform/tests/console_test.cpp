/*
 * Runs the text console on a test machine and checks its screen, cursor and attributes, mostly
 * with the rows and columns counted from 1. The input tests give the session a script of keys,
 * which the console's reads use up in order. One test instead runs the whole host entry point in a
 * child process, because it needs a closed standard input.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/host_main.h"
#include "platform/machine.h"
#include "testkit/board.h"
#include "testkit/screen.h"

using testkit::attrAt;
using testkit::rowText;

namespace {

// The order of the members matters: the session is built from the board, and con refers into the
// session's machine.
struct ConsoleTest : ::testing::Test {
  testkit::Board board;
  testkit::Session s{board};
  pc::Console& con = s.m().con;
};

TEST_F(ConsoleTest, ColoursMakeTheAttribute) {
  con.color(14, 1);
  EXPECT_EQ(con.attr(), 0x1E);
  // 30 is 16 + 14: the 16 becomes the blink bit 80h, which joins background 10h and foreground
  // 0Eh.
  con.color(30, 1);  // blinking yellow
  EXPECT_EQ(con.attr(), 0x9E);
  con.color(7, 9);  // a bright background sets bit 7
  EXPECT_EQ(con.attr(), 0x97);
}

TEST_F(ConsoleTest, ColumnEightyWaitsForTheNextCharacter) {
  con.locate(3, 75);
  con.print("ABCDEF");  // F lands on column 80
  EXPECT_EQ(testkit::cursor(s.m()).row, 3);
  EXPECT_EQ(testkit::cursor(s.m()).col, 80);
  con.newline();  // the waiting wrap is the line end: no blank row
  con.print("x");
  EXPECT_EQ(rowText(s.m(), 4), "x");
  con.locate(5, 80);
  con.print("Y");
  con.print("Z");  // wraps now
  EXPECT_EQ(rowText(s.m(), 6), "Z");
}

TEST_F(ConsoleTest, LocateKeepsWhatItIsNotGivenAndCancelsTheWaitingWrap) {
  con.locate(5, 10);
  // An argument without a value keeps that coordinate, here column 10.
  con.locate(7, std::nullopt);
  EXPECT_EQ(con.row(), 7);
  EXPECT_EQ(con.col(), 10);
  con.locate(std::nullopt, 33);
  EXPECT_EQ(con.row(), 7);
  EXPECT_EQ(con.col(), 33);
  con.locate(9, 80);
  con.print("Q");
  con.locate(std::nullopt, 80);  // the wrap no longer waits: R overwrites Q
  con.print("R");
  EXPECT_EQ(testkit::cells(s.m(), 9, 80, 1), "R");
  con.color(7, 2);
  con.cls();  // a clear cancels it too, and homes the cursor
  con.print("S");
  EXPECT_EQ(rowText(s.m(), 1), "S");
  EXPECT_EQ(attrAt(s.m(), 25, 80), 0x27);
}

TEST_F(ConsoleTest, AZoneStepWhileTheWrapWaitsEndsTheLineOnce) {
  con.locate(3, 1);
  // Eighty characters fill row 3 and leave the wrap waiting. The zone step only completes that
  // wrap; it moves neither to row 5 nor on to column 15.
  con.print(std::string(80, 'a'));
  con.zone();
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 1);
  // Zones are 14 columns wide and start at 1, 15, 29, 43, 57 and 71.
  con.locate(5, 57);
  con.zone();  // from the sixth zone to the last one
  EXPECT_EQ(con.col(), 71);
}

TEST_F(ConsoleTest, ImmediateWrapLeavesABlankRowAfterAFullLine) {
  con.setImmediateWrap(true);
  con.locate(3, 1);
  // In this mode the 80th character already moves the cursor to row 4, so the newline goes on to
  // row 5.
  con.print(std::string(80, '-'));
  con.newline();
  con.print("after");
  EXPECT_EQ(rowText(s.m(), 4), "");
  EXPECT_EQ(rowText(s.m(), 5), "after");
}

TEST_F(ConsoleTest, OutputPastRow25ScrollsTheWholeScreen) {
  con.color(7, 1);
  con.cls();
  con.print("title");
  con.locate(25, 1);
  con.print("last");
  con.newline();
  EXPECT_EQ(rowText(s.m(), 24), "last");
  EXPECT_EQ(rowText(s.m(), 25), "");
  // The row that scrolls in takes the current colours, 7 on 1, hence 17h.
  EXPECT_EQ(attrAt(s.m(), 25, 1), 0x17);
  EXPECT_EQ(rowText(s.m(), 1), "");  // the title scrolled away
  con.locate(25, 80);
  con.print("A");
  con.print("B");  // the waiting wrap on row 25 scrolls too
  EXPECT_EQ(rowText(s.m(), 25), "B");
  EXPECT_EQ(testkit::cursor(s.m()).row, 25);
}

TEST_F(ConsoleTest, NumbersAndZones) {
  // A number has a sign position before it and a blank after it: " 5 " and "-12 " fill seven
  // columns, and the zone step goes on to column 15.
  con.printItem(int64_t(5));
  con.printItem(int64_t(-12));
  con.zone();
  con.print("z");
  EXPECT_EQ(rowText(s.m(), 1), " 5 -12        z");
  con.locate(2, 71);
  con.zone();
  EXPECT_EQ(testkit::cursor(s.m()).row, 3);
  EXPECT_EQ(testkit::cursor(s.m()).col, 1);
}

TEST_F(ConsoleTest, ALineEndWritesNothingAndTheBellWritesNoCell) {
  con.print("keep this text");
  con.locate(1, 1);
  con.print(std::string("ab\x07", 3));
  con.newline();
  EXPECT_EQ(rowText(s.m(), 1), "abep this text");
  EXPECT_EQ(s.m().speaker.beeps(), 1);
}

TEST_F(ConsoleTest, ControlBytesAreShownAsGlyphs) {
  con.print(std::string("\x01\x0D\x0A", 3));
  EXPECT_EQ(testkit::cells(s.m(), 1, 1, 3), std::string("\x01\x0D\x0A", 3));
}

TEST(ConsoleInput, ItemsQuotesAndRetries) {
  testkit::Board board;
  // The first line is refused, the second answers the repeated question, and the last Enter is the
  // empty reply to inputNumber.
  testkit::Session s(board, "abc{Enter} 12 , \"x,y\" {Enter}{Enter}");
  pc::Console& con = s.m().con;
  // A non-number is asked again; then two items, the quoted one holding a comma.
  auto items = con.input("N? ", {pc::ItemKind::Number, pc::ItemKind::Text});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "12");
  EXPECT_EQ(items[1], "x,y");
  EXPECT_EQ(rowText(s.m(), 1), "N? abc");
  EXPECT_EQ(rowText(s.m(), 2), "?Redo from start");
  EXPECT_EQ(rowText(s.m(), 3), "N?  12 , \"x,y\"");
  // An empty reply is 0.
  EXPECT_EQ(con.inputNumber("Again "), 0.0);
  EXPECT_EQ(testkit::cursor(s.m()).row, 5);
}

TEST(ConsoleInput, TheEchoWrapsAtColumn80AndAWrongItemCountAsksAgain) {
  testkit::Board board;
  testkit::Session s(board, "abcd{Enter}1,2{Enter}7{Enter}");
  pc::Console& con = s.m().con;
  con.locate(10, 1);
  // The prompt leaves two columns on row 10, so "ab" ends that row and "cd" goes to the next;
  // Enter then moves to row 12.
  EXPECT_EQ(con.inputText(std::string(78, '>')), "abcd");
  EXPECT_EQ(rowText(s.m(), 10), std::string(78, '>') + "ab");
  EXPECT_EQ(rowText(s.m(), 11), "cd");
  EXPECT_EQ(con.row(), 12);
  EXPECT_EQ(con.inputNumber("N "), 7.0);
  EXPECT_EQ(rowText(s.m(), 12), "N 1,2");
  EXPECT_EQ(rowText(s.m(), 13), "?Redo from start");
  EXPECT_EQ(rowText(s.m(), 14), "N 7");
}

TEST(ConsoleInput, BackspaceAndKeepCursor) {
  testkit::Board board;
  testkit::Session s(board, "abX{Backspace}c{Enter}");
  pc::Console& con = s.m().con;
  EXPECT_EQ(con.inputText("> ", true), "abc");
  EXPECT_EQ(rowText(s.m(), 1), "> abc");
  // With the second argument true, Enter leaves the cursor behind the reply: two prompt characters
  // and three typed ones put it in column 6.
  EXPECT_EQ(testkit::cursor(s.m()).col, 6);
  EXPECT_EQ(testkit::cursor(s.m()).row, 1);
}

TEST(ConsoleInput, OneKeyReadsGiveExtendedKeysAsTwoCharacters) {
  testkit::Board board;
  testkit::Session s(board, "y{F1}");
  EXPECT_EQ(s.m().con.readKeyChars(), "y");
  // F1 reads as 00h followed by its scan code 3Bh, a semicolon. The length is given because the
  // literal would otherwise end at the 00h.
  EXPECT_EQ(s.m().con.readKeyChars(), std::string("\0;", 2));
  EXPECT_THROW(s.m().con.readKeyChars(), pc::InputEnded);
}

// Without a terminal: a standard input that the caller closed is an input
// that has ended, not the first file the program opens.
int ReadsAKeyWithAFileOpen(pc::Machine& m, const std::vector<std::string>&) {
  // Opened before the key is read: if descriptor 0 were still free, this file could take it and
  // its text would be read as keys.
  pc::TextReader data(m.dos, "DATA.TXT");
  m.con.print("key=" + m.con.readKeyChars());
  return 0;
}

TEST(HostMain, AClosedStandardInputIsAnEndedInput) {
  testkit::Board board;
  board.write("DATA.TXT", "HELLO\r\n");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child changes its directory, environment and descriptors, so it leaves through _exit and
  // never returns into the test runner.
  if (child == 0) {
    if (chdir(board.dir().c_str()) != 0) _exit(99);
    setenv("KORVEN_DRIVE_C", board.dir().c_str(), 1);
    close(0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    _exit(pc::hostMain(1, argv, ReadsAKeyWithAFileOpen, pc::ProgramKind::Screen));
  }
  // The parent's own write end has to go, or the read loop below would never see the end of the
  // pipe.
  close(out[1]);
  std::string text;
  char buf[4096];
  // Reads to the end before waiting, so a child with much output cannot block on a full pipe.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << text;
  EXPECT_EQ(text.find("key="), std::string::npos) << text;
  EXPECT_NE(text.find("input ended"), std::string::npos) << text;
  EXPECT_EQ(board.read("DATA.TXT"), "HELLO\r\n");
}

}  // namespace

namespace {

// The final screen drops trailing cells that show as blanks, 00h included.
TEST(ScreenText, TrailingBlankCellsAreDropped) {
  testkit::Board board;
  testkit::Session s(board);
  // The explicit length keeps the two 00h cells in the string; with the space they make three
  // trailing cells to drop.
  s.m().con.print(std::string("ab\0\0 ", 5));
  const std::string text = testkit::screenText(s.m());
  EXPECT_EQ(text.substr(0, text.find('\n')), "ab");
}

}  // namespace
