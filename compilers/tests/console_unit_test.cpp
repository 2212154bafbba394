/*
 * Checks the console unit from the outside: text formatting by plain calls, and file lookups,
 * cursor, colours, screen output and file copies on an emulated PC. A Board holds the files and a
 * Session built on it supplies the machine, so the files go on the board before the session that
 * looks for them. Routines that may halt are wrapped in small program functions and started
 * through Session::run, which turns the halt into an exit code. The tests then read the screen
 * rows, cursor, speaker log and board files that the run left behind.
 */
#include "compilers/console_unit.h"

#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/screen.h"

using namespace korven::console_unit;

namespace {

// The last separator in a mask splits whole digits from decimals, even when it is a comma, so
// "#,###,###,###,###" takes 12345 as 12345.000 and shows 12,345,000. A number that is too wide
// turns the digit places into stars while separators and a leading plus stay: 1234 needs four
// places before the comma of "#,###" and gets "*,***".
TEST(ConsoleUnitStrings, FormatPictureMergesTheDigitsIntoTheFirstField) {
  const struct {
    std::string mask;
    double r;
    std::string out;
  } cases[] = {
      {"", 5, ""},
      {"no field here", 5, "no field here"},
      // The one separator is the decimal position: 1234.000 does not fit.
      {"#,###", 1234, "*,***"},
      {"#,###,###,###,###", 12345, "       12,345,000"},
      {"#,###,###,###,###", 0, "            0,000"},
      {"Total: ###.## units", 3.14159, "Total:   3.14 units"},
      {"#.##", 0.125, "0.13"},  // half away from zero
      {"$###.##", 12.5, " $12.50"},
      {"@@@@", 42, "0042"},
      {"@$@@", 42, "0042"},  // zero fill cancels the currency sign
      {"***", 5, "**5"},
      {"###", -12, "-12"},
      {"##", -12, "**"},  // no room left for the minus sign
      {"+###", -12, "- 12"},
      {"+###", 12, "+ 12"},
      {"###-", -12, " 12-"},
      {"###-", 12, " 12 "},
      {"+##", 123, "+**"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(c.mask, c.r), c.out) << '"' << c.mask << "\" " << c.r;
}

// A width below thirteen is raised to thirteen, room enough for 1,234,567,890, so 999 at width 6
// still gets ten blanks. A larger width pads further: 7 at width 100 has its digit in column 100,
// beyond the cut, and 80 blanks remain.
TEST(ConsoleUnitStrings, FormatCountGroupsThreesRightJustifiedInThirteen) {
  const struct {
    int32_t v;
    int width;
    std::string out;
  } cases[] = {
      {0, 0, std::string(12, ' ') + "0"},
      {999, 6, std::string(10, ' ') + "999"},
      {1000, 0, std::string(8, ' ') + "1,000"},
      {12345, 0, std::string(7, ' ') + "12,345"},
      {1234567890, 0, "1,234,567,890"},
      {999, 16, std::string(13, ' ') + "999"},
      {7, 100, std::string(80, ' ')},  // cut at 80, from the right
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCount(c.v, c.width), c.out) << c.v;
}

TEST(ConsoleUnitStrings, PartsPaddingAndRepeats) {
  EXPECT_EQ(RightStr("abc", 5), "abc");
  EXPECT_EQ(RightStr("abcdef", 2), "ef");
  EXPECT_EQ(LeftStr("abc", 0), "");
  EXPECT_EQ(LeftStr("abc", 2), "ab");
  EXPECT_EQ(TrimLeading("    "), "");
  EXPECT_EQ(TrimLeading("  a b "), "a b ");
  EXPECT_EQ(PadLeftWith("7", '0', 3), "007");
  EXPECT_EQ(PadLeft("abcd", 2), "abcd");
  EXPECT_EQ(RepeatString(0, "ab"), "");
  EXPECT_EQ(RepeatString(-3, "ab"), "");
  EXPECT_EQ(RepeatString(3, "ab"), "ababab");
  // 200 repeats of two characters would make 400; the result stops at 255.
  EXPECT_EQ(RepeatString(200, "ab").size(), 255u);
  EXPECT_EQ(FixedText(45.678, 2, 0), "45.68");
  EXPECT_EQ(FixedText(100.0 / 3, 2, 0), "33.33");
  // As a double, 9.995 lies just below its written value, so exact binary rounding to two places
  // would give 9.99. The expected 10.00 needs rounding that makes up for this.
  EXPECT_EQ(FixedText(9.995, 2, 7), "  10.00");
}

TEST(ConsoleUnitFiles, DirFoundTakesTheDirectoryAndTheRootAsDosDid) {
  testkit::Board board;
  {
    testkit::Session s(board);
    EXPECT_FALSE(DirFound(s.m(), "C:\\"));  // a root without entries
    EXPECT_FALSE(DirFound(s.m(), "C:"));
  }
  // With entries in it the bare root is now found. The plain file passes too, so a true result
  // from DirFound does not prove that the path is a directory.
  board.mkdir("HUBHOME");
  board.write("PLAIN.TXT", "x");
  testkit::Session s(board);
  const struct {
    std::string path;
    bool found;
  } cases[] = {
      {"C:\\HUBHOME", true}, {"C:\\HUBHOME\\", true}, {"c:\\hubhome", true},
      {"C:\\NOPE", false},   {"C:\\NOPE\\", false},   {"C:\\PLAIN.TXT", true},
      {"C:", true},          {"C:\\", true},
  };
  for (const auto& c : cases) EXPECT_EQ(DirFound(s.m(), c.path), c.found) << c.path;
}

TEST(ConsoleUnitFiles, FileFoundCountsDirectoriesAndWildcards) {
  testkit::Board board;
  board.mkdir("CALLERS");
  board.write("TAVTEXT", std::string(1234, 'x'));
  testkit::Session s(board);
  EXPECT_TRUE(FileFound(s.m(), "TAVTEXT"));
  EXPECT_TRUE(FileFound(s.m(), "CALLERS"));
  EXPECT_TRUE(FileFound(s.m(), "TAV*.*"));
  EXPECT_FALSE(FileFound(s.m(), "KORVEN.CFG"));
  EXPECT_EQ(FileSizeOf(s.m(), "TAVTEXT"), 1234u);
  // A missing file gives size 0, just as an empty one would, so FileFound is needed to tell them
  // apart.
  EXPECT_EQ(FileSizeOf(s.m(), "KORVEN.CFG"), 0u);
}

TEST(ConsoleUnitConsole, CursorShapeIsSavedHiddenAndRestored) {
  testkit::Board board;
  testkit::Session s(board);
  ConsoleUnit unit(s.m());
  unit.SetCursorShape(4, 7);
  // The save has to come before the hiding, because RestoreCursor brings back the saved shape,
  // here 4 to 7.
  unit.SaveCursorShape();
  unit.SetCursorVisible(false, 0, 0);
  EXPECT_TRUE(s.m().bios.cursorHidden());
  unit.RestoreCursor();
  const pc::CursorInfo c = s.m().bios.cursor(0);
  EXPECT_EQ(c.startLine, 4);
  EXPECT_EQ(c.endLine, 7);
  EXPECT_FALSE(unit.IsMonoMode());
}

TEST(ConsoleUnitConsole, MonochromeTakesTheColourShapesAsItsOwn) {
  testkit::Board board;
  pc::MachineOptions options = board.options();
  options.mono = true;
  // Both colour shapes must end as 11 to 12, so on a monochrome machine the numbers passed to
  // SetCursorShape do not come back unchanged.
  for (const auto& [start, end] : {std::pair{0, 0x67}, std::pair{6, 7}}) {
    testkit::Session s(options);
    ConsoleUnit unit(s.m());
    EXPECT_TRUE(unit.IsMonoMode());
    unit.SetCursorShape(uint8_t(start), uint8_t(end));
    unit.SaveCursorShape();
    unit.SetCursorVisible(false, 0, 0);
    unit.RestoreCursor();
    EXPECT_EQ(s.m().bios.cursor(0).startLine, 11);
    EXPECT_EQ(s.m().bios.cursor(0).endLine, 12);
  }
}

TEST(ConsoleUnitConsole, ColoursSoundAndTitleBar) {
  testkit::Board board;
  testkit::Session s(board);
  ConsoleUnit unit(s.m());
  unit.SetColors(20, 9);  // blinking 4 on 1: the kit drops the background's bright bit
  // The foreground 20 is 16 for blinking plus 4, which gives 0x84 in the attribute; the background
  // 9 loses its 8, and the remaining 1 adds 0x10.
  EXPECT_EQ(s.m().con.attr(), 0x94);
  unit.SetColors(7, 9);
  EXPECT_EQ(s.m().con.attr(), 0x17);

  unit.ErrorBeep();
  const std::vector<pc::Tone> tones{{420, 0.015}, {1020, 0.025}, {400, 0.015}};
  EXPECT_EQ(s.m().speaker.log(), tones);

  // The name with a blank on either side is ten wide, so it is centred in columns 35 to 44. It
  // shows 1 on 7, attribute 0x71, while the bar around it is 1 on 1, attribute 0x11.
  unit.DrawTitleBar("PHRASBNK", 7, 1);
  EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(34, ' ') + " PHRASBNK");
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 1), 0x11);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 34), 0x11);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 35), 0x71);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 44), 0x71);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 45), 0x11);
  EXPECT_EQ(testkit::cursor(s.m()).col, 45);
  EXPECT_EQ(s.m().con.attr(), 0x71);  // the name's colours stay set
}

TEST(ConsoleUnitConsole, WritingColumnEightyWrapsAtOnce) {
  testkit::Board board;
  testkit::Session s(board);
  ConsoleUnit unit(s.m());
  s.m().con.locate(5, 1);
  s.m().con.print(std::string(80, 'x'));
  EXPECT_EQ(testkit::cursor(s.m()).row, 6);
  EXPECT_EQ(testkit::cursor(s.m()).col, 1);
  // The cursor already stands on row 6, so this empty line ends row 6 and leaves it blank. Code
  // that prints a full row and then a line end gets an extra empty row.
  s.m().con.printLine("");
  s.m().con.print("next");
  EXPECT_EQ(testkit::rowText(s.m(), 6), "");
  EXPECT_EQ(testkit::rowText(s.m(), 7), "next");

  // On the last row the full row scrolls the screen at once.
  s.m().con.locate(25, 1);
  s.m().con.print(std::string(80, 'y'));
  EXPECT_EQ(testkit::rowText(s.m(), 24), std::string(80, 'y'));
  EXPECT_EQ(testkit::rowText(s.m(), 25), "");
  // This text stood on row 7 before, which shows that the screen moved up by exactly one row.
  EXPECT_EQ(testkit::rowText(s.m(), 6), "next");
  EXPECT_EQ(testkit::cursor(s.m()).row, 25);
  EXPECT_EQ(testkit::cursor(s.m()).col, 1);
}

int RequireTavtext(pc::Machine& m, const std::vector<std::string>&) {
  ConsoleUnit unit(m);
  // When the file is missing the program ends inside this call, so the print below is not reached.
  // The name has nine letters, and the message shows its first eight.
  unit.RequireFileOrHalt("TAVTEXT", "PHRASBNKX");
  m.con.print("found");
  return 0;
}

TEST(ConsoleUnitStops, AMissingFileStopsAtRowTwelveWithExitCodeOne) {
  testkit::Board board;
  testkit::Session s(board);
  EXPECT_EQ(s.run(RequireTavtext), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "File TAVTEXT wasn't found!  PHRASBNK terminated.");
  EXPECT_EQ(s.m().speaker.log().size(), 3u);

  // An empty file is enough, as the check is for presence and not for content.
  board.write("TAVTEXT", "");
  testkit::Session found(board);
  EXPECT_EQ(found.run(RequireTavtext), 0);
  EXPECT_EQ(testkit::rowText(found.m(), 1), "found");
}

// The copy of the tests: SOURCE.RND to HUBHOME\TAVTEXT.RND, run as a program.
int CopyToHub(pc::Machine& m, const std::vector<std::string>&) {
  ConsoleUnit unit(m);
  // The cursor is saved and hidden first, so that a test can see whether a stop makes it visible
  // again.
  unit.SaveCursorShape();
  unit.SetCursorVisible(false, 0, 0);
  unit.CopyFileOrHalt("SOURCE.RND", "C:\\HUBHOME\\TAVTEXT.RND");
  m.con.print("copied");
  return 0;
}

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  // The values repeat after 251 bytes, a length that divides no power of two, so blocks of such a
  // size differ from their neighbours and a swapped or repeated one would show.
  for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 7 % 251);
  return s;
}

TEST(ConsoleUnitCopy, CopiesEveryBlockAndReplacesTheOldTarget) {
  testkit::Board board;
  board.mkdir("HUBHOME");
  // The old target is twice as long as the new one, so a tail left over from it would fail the
  // comparison.
  board.write("HUBHOME/TAVTEXT.RND", std::string(300000, 'o'));
  const std::string bytes = Pattern(150000);  // three blocks
  board.write("SOURCE.RND", bytes);
  testkit::Session s(board);
  EXPECT_EQ(s.run(CopyToHub), 0);
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), bytes);
  EXPECT_EQ(board.read("SOURCE.RND"), bytes);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "copied");
}

TEST(ConsoleUnitCopy, ATargetThatCannotBeReplacedStopsWithExitCodeTwo) {
  const std::string oldBytes = "the copy a node reads";
  testkit::Board board;
  board.mkdir("HUBHOME");
  board.write("HUBHOME/TAVTEXT.RND", oldBytes);
  board.write("SOURCE.RND", Pattern(1000));
  testkit::Session s(board);
  int error = 0;
  // This handle has to stay open during the run, since it is what keeps the target from being
  // replaced.
  auto held = s.m().dos.open("C:\\HUBHOME\\TAVTEXT.RND", pc::Access::Read, pc::Share::Shared, error);
  ASSERT_TRUE(held);
  // Starting on row 3 shows that the message leaves the current row and begins on the next one,
  // row 4.
  s.m().con.locate(3, 1);
  EXPECT_EQ(s.run(CopyToHub), 2);
  held.reset();
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), oldBytes);
  EXPECT_EQ(testkit::rowText(s.m(), 3), "");
  EXPECT_EQ(testkit::rowText(s.m(), 4), "I can't update C:\\HUBHOME\\TAVTEXT.RND!");
  EXPECT_EQ(testkit::rowText(s.m(), 5), "Shut down all nodes and try it again.");
  EXPECT_EQ(testkit::cursor(s.m()).row, 7);
  EXPECT_TRUE(testkit::cursor(s.m()).visible);
  EXPECT_EQ(s.m().speaker.log().size(), 3u);

  board.remove("HUBHOME/TAVTEXT.RND");
  board.remove("HUBHOME");  // no directory to create the target in
  testkit::Session gone(board);
  EXPECT_EQ(gone.run(CopyToHub), 2);
  EXPECT_EQ(testkit::rowText(gone.m(), 2), "I can't update C:\\HUBHOME\\TAVTEXT.RND!");
  EXPECT_FALSE(board.exists("HUBHOME"));
}

TEST(ConsoleUnitCopy, AFailedWriteKeepsTheOldTargetWhole) {
  const std::string oldBytes = "the good copy";
  testkit::Board board;
  board.mkdir("HUBHOME");
  board.write("HUBHOME/TAVTEXT.RND", oldBytes);
  board.write("SOURCE.RND", Pattern(150000));
  testkit::Session s(board);
  // The source takes three blocks. For the old bytes to survive a failed write, the target must
  // not be emptied or overwritten before the new content is complete.
  s.m().dos.failWriteAfter(2);
  EXPECT_EQ(s.run(CopyToHub), 2);
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), oldBytes);
  EXPECT_EQ(testkit::rowText(s.m(), 2), "I can't update C:\\HUBHOME\\TAVTEXT.RND!");
  EXPECT_NE(testkit::rowText(s.m(), 3).find("C:\\HUBHOME\\TAVTEXT.RND"), std::string::npos);
}

TEST(ConsoleUnitCopy, AMissingSourceStopsAndASelfCopyIsLeftAlone) {
  testkit::Board board;
  board.mkdir("HUBHOME");
  board.write("HUBHOME/TAVTEXT.RND", "kept");
  testkit::Session s(board);
  EXPECT_EQ(s.run(CopyToHub), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 2), "I can't read SOURCE.RND!");
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), "kept");

  testkit::Session self(board);
  // From inside HUBHOME the bare name and the full path mean the same file. The copy is called
  // directly here, since it has to return without a halt.
  self.m().dos.changeDir("HUBHOME");
  ConsoleUnit unit(self.m());
  unit.CopyFileOrHalt("TAVTEXT.RND", "C:\\HUBHOME\\TAVTEXT.RND");
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), "kept");
}

}  // namespace
