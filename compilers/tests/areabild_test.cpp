/*
 * Runs the whole AREABILD program, and its DirExists helper alone, against a board of files made
 * afresh for each test. A test writes the input and any older output, starts a Session on the
 * board, then compares the exit code, the files left behind, the screen cells and sometimes the
 * beeps. The recurring rule is that exactly 255 input lines give 255 records of 80 bytes, while
 * any other count leaves the older files alone. Board set-up comes before the Session that uses
 * it.
 */
#include "compilers/areabild.h"

#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/screen.h"

int run_areabild(pc::Machine& m, const std::vector<std::string>& args);

namespace {

using testkit::rowText;

// resize works both ways: a short text is padded with blanks, a longer one is cut at 80.
std::string Record(std::string text) {
  text.resize(80, ' ');
  return text;
}

// n lines "Section 1" .. "Section n", each with its line end.
std::string Sections(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Section " + std::to_string(i) + "\r\n";
  return text;
}

void MakeBoard(const testkit::Board& board, const std::string& text) {
  board.config(testkit::Board::standardConfig());
  board.write("SECTIONS.TXT", text);
}

TEST(Areabild, ConvertsTheLinesIntoRecords) {
  // Line 200 is longer than a record; the last has no line end.
  std::string text, expected;
  int64_t bytes = 0;
  // Every seventh line is empty, so blank records fall between full ones and a skipped or doubled
  // line would shift all that follow.
  for (int i = 1; i <= 255; ++i) {
    std::string line = i == 200     ? std::string(85, 'L')
                       : i % 7 == 0 ? ""
                                    : "Name " + std::to_string(i);
    text += line + (i == 255 ? "" : "\r\n");
    expected += Record(line.substr(0, 80));
    bytes += int64_t(line.size());
  }
  testkit::Board board;
  MakeBoard(board, text);
  auto lines = testkit::Board::standardConfig();
  lines[116] = "4";  // a counter colour of its own
  lines[117] = "2";
  board.config(lines);
  // Longer than the 255 * 80 = 20400 bytes of the new file, so a tail of the old one left in place
  // would fail the comparison.
  board.write("SECTIONS.RND", std::string(30000, 'o'));
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_areabild), 0);
  EXPECT_EQ(board.read("SECTIONS.RND"), expected);

  const auto& m = s.m();
  EXPECT_EQ(testkit::cells(m, 1, 35, 10), " AREABILD ");
  EXPECT_EQ(testkit::cells(m, 1, 74, 4), " 255");
  EXPECT_EQ(testkit::attrAt(m, 1, 75), 0x24);  // colour 4 on colour 2
  // Oldest at the top; the window scrolled, the title bar did not.
  const std::vector<std::string> bottom = {
      "Name 253", "Name 254", "Name 255",
      "",         "",         std::to_string(bytes) + " bytes in 255 lines converted.",
      "",         "",         "",
      "",         "",
  };
  // The eleven entries cover rows 14 to 24, which puts the summary, at index 5, on row 19.
  for (std::size_t i = 0; i < bottom.size(); ++i)
    EXPECT_EQ(rowText(m, int(14 + i)), bottom[i]) << "row " << 14 + i;
  EXPECT_EQ(testkit::attrAt(m, 19, 1), 0x17);
  EXPECT_EQ(testkit::cursor(m).row, 23);
  EXPECT_EQ(testkit::cursor(m).col, 1);
  EXPECT_EQ(s.m().speaker.beeps(), 0);
}

TEST(Areabild, ALongLineIsShownWhole) {
  // The long line comes last, so that no later line scrolls its two parts away.
  std::string text = Sections(254) + std::string(100, 'W') + "\r\n";
  testkit::Board board;
  MakeBoard(board, text);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_areabild), 0);
  // It ran on into row 25, outside the window: only its first 80 moved up.
  EXPECT_EQ(rowText(s.m(), 16), std::string(80, 'W'));
  EXPECT_EQ(rowText(s.m(), 25), std::string(20, 'W'));
  // The first 254 records end at byte 20320; what follows must be one record of 80, without the 20
  // characters that were cut.
  EXPECT_EQ(board.read("SECTIONS.RND").substr(254 * 80), std::string(80, 'W'));
}

TEST(Areabild, EmptyLinesGiveBlankRecords) {
  testkit::Board board;
  std::string text;
  for (int i = 0; i < 255; ++i) text += "\r\n";
  MakeBoard(board, text);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_areabild), 0);
  EXPECT_EQ(board.read("SECTIONS.RND"), std::string(255 * 80, ' '));
  // Line ends aren't counted as bytes, so 255 empty lines add up to 0.
  EXPECT_EQ(rowText(s.m(), 19), "0 bytes in 255 lines converted.");
}

TEST(Areabild, ATextOfAnotherLengthIsRefusedAndTheOlderFilesStay) {
  // No lines at all, one too few and one too many.
  for (const int n : {0, 254, 256}) {
    testkit::Board board;
    MakeBoard(board, Sections(n));
    board.write("SECTIONS.RND", "older names");
    board.write("HUBHOME/SECTIONS.RND", "host's names");
    testkit::Session s(board);
    // A refused text still ends with exit code 0; the beep and the message are what tell it from a
    // success.
    EXPECT_EQ(s.run(run_areabild), 0);
    EXPECT_EQ(board.read("SECTIONS.RND"), "older names") << n;
    EXPECT_EQ(board.read("HUBHOME/SECTIONS.RND"), "host's names") << n;
    EXPECT_EQ(s.m().speaker.beeps(), 1) << n;
    const int row = n == 0 ? 4 : 22;  // the window had not filled for none
    EXPECT_EQ(rowText(s.m(), row), "SECTIONS.TXT was not exactly 255 lines long!") << n;
    if (n) {
      EXPECT_EQ(testkit::cells(s.m(), 1, 74, 4), " " + std::to_string(n));
    }
  }
}

// Lines are counted past 16 bits: 65,791 lines are not 255 lines that
// wrapped round.
TEST(Areabild, ALongTextIsCountedWhole) {
  testkit::Board board;
  // 65791 is 255 more than 65536, so a 16-bit count would come out at 255 and the text would be
  // accepted.
  MakeBoard(board, std::string(65536 + 255, '\n'));
  board.write("SECTIONS.RND", "older names");
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_areabild), 0);
  EXPECT_EQ(testkit::cells(s.m(), 1, 74, 6), " 65791");
  EXPECT_EQ(rowText(s.m(), 22), "SECTIONS.TXT was not exactly 255 lines long!");
  EXPECT_EQ(board.read("SECTIONS.RND"), "older names");
}

TEST(Areabild, CopiesToHubhomeWhenItExists) {
  const struct {
    bool hubhome, blocked;  // C:\HUBHOME there; its SECTIONS.RND a directory
    std::string line;
  } cases[] = {
      {false, false, ""},
      {true, false, "SECTIONS.RND copied to C:\\HUBHOME\\SECTIONS.RND"},
      {true, true, "SECTIONS.RND could not be copied to C:\\HUBHOME\\SECTIONS.RND"},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    MakeBoard(board, Sections(255));
    if (c.hubhome) board.write("HUBHOME/SECTIONS.RND", "host's names");
    // A directory under the target's name makes the copy fail while HUBHOME itself still exists.
    // The older file has to go first to free the name.
    if (c.blocked) {
      board.remove("HUBHOME/SECTIONS.RND");
      board.mkdir("HUBHOME/SECTIONS.RND");
    }
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_areabild), c.blocked ? 1 : 0);  // a failed copy is a failure
    EXPECT_EQ(rowText(s.m(), 20), c.line);
    if (c.hubhome && !c.blocked) {
      EXPECT_EQ(board.read("HUBHOME/SECTIONS.RND"), board.read("SECTIONS.RND"));
    }
    // Checked in the blocked case too: a failed copy must not cost the program its own output.
    EXPECT_EQ(board.read("SECTIONS.RND").size(), 255u * 80);
  }
}

TEST(Areabild, MissingFilesStopBeforeTheScreenIsSetUp) {
  for (const std::string missing : {"KORVEN.CFG", "SECTIONS.TXT"}) {
    testkit::Board board;
    MakeBoard(board, Sections(255));
    board.remove(missing);
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_areabild), 0);
    EXPECT_EQ(rowText(s.m(), 12), "File " + missing + " couldn't be found!  AREABILD terminated.");
    // Row 1 would hold the title bar, and 0x07 below is light grey on black: neither the bar nor
    // the configured colours have been applied.
    EXPECT_EQ(rowText(s.m(), 1), "");
    EXPECT_EQ(testkit::attrAt(s.m(), 12, 1), 0x07);
    EXPECT_FALSE(board.exists("SECTIONS.RND"));
  }
}

TEST(AreabildDirExists, TellsDirectoriesFromTheRest) {
  testkit::Board board;
  board.mkdir("HUBHOME/SUB");
  board.write("FILE.TXT", "x");
  // DirExists answers -1 for a directory and 0 for anything else, a plain file included. The NUL
  // case gives its length, 15, because a string made from the bare literal would end at the NUL
  // and lose the junk.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"C:\\HUBHOME", -1},
      {"c:\\hubhome\\sub", -1},
      {"HUBHOME", -1},
      {"C:\\NOWHERE", 0},
      {"C:\\FILE.TXT", 0},
      {std::string("C:\\HUBHOME\0junk", 15), -1},  // the text ends at a NUL
      {"Q:\\HUBHOME", 0},                          // no such drive
  };
  for (const auto& [path, expected] : cases) {
    testkit::Session s(board);
    // 7 is neither answer, so a call that left result untouched would fail.
    int result = 7;
    korven::areabild::DirExists(s.m(), path, result);
    EXPECT_EQ(result, expected) << path;
    // Drives count from 0 for A here, so 2 is C; the empty directory is its root.
    EXPECT_EQ(s.m().dos.currentDrive(), 2);
    EXPECT_EQ(s.m().dos.currentDir(), "");
  }
}

TEST(AreabildDirExists, OnlyTheFirst66CharactersCount) {
  testkit::Board board;
  const std::string dir(62, 'D');  // "C:\" + 62 + "\" = 66 characters
  board.mkdir(dir);
  testkit::Session s(board);
  int result = 0;
  // Longer than a DOS name may be; cut at 66 it names the directory.
  korven::areabild::DirExists(s.m(), "C:\\" + dir + "\\" + std::string(40, 'X'), result);
  EXPECT_EQ(result, -1);
  // This path is 3 + 62 + 1 = 66 characters too, so nothing is cut and the X stays part of a name
  // that doesn't exist.
  korven::areabild::DirExists(s.m(), "C:\\" + dir + "X", result);
  EXPECT_EQ(result, 0);
}

TEST(AreabildDirExists, RestoresTheDriveAndTheTestedDrivesDirectory) {
  testkit::Board board, other;
  board.mkdir("HUBHOME");
  board.mkdir("WORK");
  other.mkdir("SUB");
  auto options = board.options();
  // The second board becomes drive D and the session starts in its SUB, so the tested drive C
  // isn't the current one.
  options.dos.drives['D'] = other.dir();
  options.dos.cwd = other.dir() + "/SUB";
  for (const std::string path : {"C:\\HUBHOME", "C:\\NOWHERE"}) {
    testkit::Session s(options);
    auto& dos = s.m().dos;
    ASSERT_EQ(dos.currentDrive(), 3);
    // Sets the directory of C while D stays current. Without it C would be at its root, and a
    // failure to restore WORK couldn't be seen.
    ASSERT_EQ(dos.changeDir("C:\\WORK"), 0);
    int result = 0;
    korven::areabild::DirExists(s.m(), path, result);
    EXPECT_EQ(result, path == "C:\\HUBHOME" ? -1 : 0);
    EXPECT_EQ(dos.currentDrive(), 3);
    EXPECT_EQ(dos.currentDir(), "SUB");
    // currentDir counts drives from 1 for A, so 3 is C here, while the 3 from currentDrive above
    // is D.
    EXPECT_EQ(dos.currentDir(3), "WORK");  // drive C
  }
}

}  // namespace
