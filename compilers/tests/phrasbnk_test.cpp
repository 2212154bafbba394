/*
 * Runs the prompt text converter on scratch boards and checks the records it writes, the progress
 * bar, the copies and the exit status. Configure writes the configuration, each test adds a
 * TAVTEXT, and a Session runs the program and keeps its screen for the checks. Failures are told
 * apart by status: 1 when an input is missing or the output cannot be written, 2 when a copy
 * target is in use. The last test starts the built executable instead and reads the screen from
 * its standard output.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

int run_phrasbnk(pc::Machine&, const std::vector<std::string>&);

namespace {

// The bar has 69 cells because "Converting " takes 11 of the 80 columns. The bytes are the full
// block and the light shade of the PC character set.
const std::string kFull(69, '\xDB'), kEmpty(69, '\xB0');

// The text must not be longer than 80 characters: the subtraction is unsigned, so 81 would ask for
// a huge string and throw.
std::string Record(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Each line adds length + 2 bytes to the file, as the line end counts in its size but not in the
// bytes reported as converted.
std::string Lines(int count, std::size_t length) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(length, char('a' + i % 26)) + "\r\n";
  return s;
}

// A board with the standard colours and the two directories of the copies.
void Configure(const testkit::Board& board, const std::string& rwPath, const std::string& copyPath) {
  auto lines = testkit::Board::standardConfig();
  lines[28] = rwPath;
  lines[92] = copyPath;
  board.config(lines);
}

TEST(Phrasbnk, WritesOneRecordPerLineAndReportsTheSizes) {
  testkit::Board board;
  Configure(board, "", "");
  const std::string longLine(100, 'L');
  // The literal is split after \x1A because the "a" of "after" would be read as another hex digit.
  // That byte ends a DOS text, so what follows it is not converted.
  board.write("TAVTEXT", "Hello\r\n" + longLine + "\r\n\r\nlast\x1A" "after the end\r\n");
  board.write("TAVTEXT.RND", std::string(4000, 'o'));
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_phrasbnk), 0);

  EXPECT_EQ(board.read("TAVTEXT.RND"),
            Record("Hello") + longLine.substr(0, 80) + Record("") + Record("last"));
  EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(34, ' ') + " PHRASBNK");
  EXPECT_EQ(testkit::rowText(s.m(), 3), "Converting " + kFull);
  EXPECT_EQ(testkit::rowText(s.m(), 4), "");  // the full row wrapped at once
  // The count is taken after the cut at 80 and without line ends: 5 + 80 + 0 + 4 = 89. Four
  // records of 80 make 320.
  EXPECT_EQ(testkit::rowText(s.m(), 5), "89 bytes in 4 lines converted to TAVTEXT.RND @ 320 bytes.");
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 1), 0x11);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 36), 0x71);
  EXPECT_EQ(testkit::attrAt(s.m(), 3, 1), 0x17);
  EXPECT_EQ(testkit::attrAt(s.m(), 3, 12), 0x71);
  EXPECT_EQ(testkit::attrAt(s.m(), 5, 1), 0x17);
  const testkit::Cursor c = testkit::cursor(s.m());
  EXPECT_EQ(c.row, 10);
  EXPECT_TRUE(c.visible);
}

// The line count goes past 16 bits instead of wrapping to 1.
TEST(Phrasbnk, CountsMoreThan65535Lines) {
  testkit::Board board;
  Configure(board, "", "");
  std::string text;
  for (int i = 0; i < 65537; ++i) text += "x\r\n";
  board.write("TAVTEXT", text);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_phrasbnk), 0);
  EXPECT_EQ(board.read("TAVTEXT.RND").size(), 65537u * 80);
  EXPECT_EQ(testkit::rowText(s.m(), 5),
            "65,537 bytes in 65,537 lines converted to TAVTEXT.RND @ 5,242,960 bytes.");
}

TEST(Phrasbnk, TheBarGrowsEveryFiftyLinesByTheBytesConverted) {
  const struct {
    int lines;
    std::string barBeforeTheEnd;
    std::string summary;
  } cases[] = {
      // 12,000 of 12,600 bytes: 65.7 cells, so the bar reaches column 77.
      {300, std::string(66, '\xDB') + std::string(3, '\xB0'),
       "12,000 bytes in 300 lines converted to TAVTEXT.RND @ 24,000 bytes."},
      {49, kEmpty, "1,960 bytes in 49 lines converted to TAVTEXT.RND @ 3,920 bytes."},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    Configure(board, "", "");
    board.write("TAVTEXT", Lines(c.lines, 40));
    testkit::Session s(board);
    std::string bar;  // row 3 at the last file operation, the output's write
    // Each file operation overwrites bar, so what remains is its state before the program fills it
    // up at the end.
    s.m().dos.setIoHook([&] { bar = testkit::cells(s.m(), 3, 12, 69); });
    EXPECT_EQ(s.run(run_phrasbnk), 0);
    EXPECT_EQ(bar, c.barBeforeTheEnd) << c.lines;
    // Line ends are in the file's size but not in the bytes converted, so the share stays below
    // the whole; the full bar has to be drawn as a step of its own.
    EXPECT_EQ(testkit::rowText(s.m(), 3), "Converting " + kFull);
    EXPECT_EQ(testkit::rowText(s.m(), 5), c.summary);
  }
}

TEST(Phrasbnk, CopiesTheDataDirectorysFileToTheHostDirectories) {
  // A copy directory equal to the data directory is left out, and so is a HUBHOME that does not
  // exist. In the last case the HOST line moves up to row 7.
  const struct {
    bool hubHome;
    std::string copyPath;
    std::vector<std::string> lines;
  } cases[] = {
      {true, "C:\\HOST\\",
       {"C:\\DATA\\TAVTEXT.RND copied to C:\\HUBHOME\\TAVTEXT.RND.",
        "C:\\DATA\\TAVTEXT.RND copied to C:\\HOST\\TAVTEXT.RND."}},
      {true, "C:\\DATA\\", {"C:\\DATA\\TAVTEXT.RND copied to C:\\HUBHOME\\TAVTEXT.RND.", ""}},
      {false, "C:\\HOST\\", {"C:\\DATA\\TAVTEXT.RND copied to C:\\HOST\\TAVTEXT.RND.", ""}},
  };
  // Differs from the text converted in the same run, which shows that the copies come from the
  // data directory and not from the fresh output.
  const std::string dataCopy = Record("the data directory's prompt text");
  for (const auto& c : cases) {
    testkit::Board board;
    Configure(board, "C:\\DATA\\", c.copyPath);
    for (const char* dir : {"DATA", "HOST"}) board.mkdir(dir);
    if (c.hubHome) board.mkdir("HUBHOME");
    board.write("DATA/TAVTEXT.RND", dataCopy);
    board.write("TAVTEXT", "fresh\r\n");
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_phrasbnk), 0);
    EXPECT_EQ(board.read("TAVTEXT.RND"), Record("fresh"));
    EXPECT_EQ(board.exists("HUBHOME/TAVTEXT.RND"), c.hubHome);
    if (c.hubHome) {
      EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), dataCopy);
    }
    EXPECT_EQ(board.exists("HOST/TAVTEXT.RND"), c.copyPath == "C:\\HOST\\");
    if (c.copyPath == "C:\\HOST\\") {
      EXPECT_EQ(board.read("HOST/TAVTEXT.RND"), dataCopy);
    }
    EXPECT_EQ(testkit::rowText(s.m(), 7), c.lines[0]);
    EXPECT_EQ(testkit::rowText(s.m(), 8), c.lines[1]);
  }
}

TEST(Phrasbnk, ACopyTargetHeldByANodeStopsTheRunWithExitCodeTwo) {
  testkit::Board board;
  Configure(board, "", "C:\\HOST\\");
  board.mkdir("HUBHOME");
  board.mkdir("HOST");
  board.write("HUBHOME/TAVTEXT.RND", "in use");
  board.write("TAVTEXT", "fresh\r\n");
  testkit::Session s(board);
  int error = 0;
  // HUBHOME is the first target, so holding its file also stops the copy to HOST.
  auto node = s.m().dos.open("C:\\HUBHOME\\TAVTEXT.RND", pc::Access::Read, pc::Share::Shared, error);
  ASSERT_TRUE(node);
  EXPECT_EQ(s.run(run_phrasbnk), 2);
  node.reset();
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), "in use");
  EXPECT_FALSE(board.exists("HOST/TAVTEXT.RND"));  // the rest of the run is skipped
  EXPECT_EQ(board.read("TAVTEXT.RND"), Record("fresh"));
  EXPECT_EQ(testkit::rowText(s.m(), 8), "I can't update C:\\HUBHOME\\TAVTEXT.RND!");
  EXPECT_EQ(testkit::rowText(s.m(), 9), "Shut down all nodes and try it again.");
  EXPECT_TRUE(testkit::cursor(s.m()).visible);
}

TEST(Phrasbnk, AnOutputThatCannotBeWrittenLeavesTheOldOneWhole) {
  // A held output is refused before the bar is drawn, a failing write shows up only after it,
  // hence the two message rows.
  for (const bool held : {true, false}) {
    testkit::Board board;
    Configure(board, "", "");
    board.write("TAVTEXT", Lines(2000, 60));
    board.write("TAVTEXT.RND", "the old prompt text");
    testkit::Session s(board);
    int error = 0;
    // Stays null in the pass with the failing write, where the reset below does nothing.
    std::unique_ptr<pc::DosFile> node;
    if (held) node = s.m().dos.open("TAVTEXT.RND", pc::Access::Read, pc::Share::Shared, error);
    else s.m().dos.failWriteAfter(2);
    EXPECT_EQ(s.run(run_phrasbnk), 1) << held;  // 2 is the copy targets' status
    node.reset();
    EXPECT_EQ(board.read("TAVTEXT.RND"), "the old prompt text");
    const int row = held ? 2 : 4;  // below the title before the bar, or below the bar
    EXPECT_EQ(testkit::rowText(s.m(), row), "I can't create TAVTEXT.RND!") << held;
    EXPECT_NE(testkit::rowText(s.m(), row + 1).find("TAVTEXT.RND"), std::string::npos);
  }
}

TEST(Phrasbnk, AMissingFileStopsWithExitCodeOne) {
  testkit::Board board;
  // Both runs use one board: the first finds no configuration, the second finds one but no
  // TAVTEXT.
  testkit::Session noConfig(board);
  EXPECT_EQ(noConfig.run(run_phrasbnk), 1);
  EXPECT_EQ(testkit::rowText(noConfig.m(), 12), "File KORVEN.CFG wasn't found!  PHRASBNK terminated.");

  Configure(board, "", "");
  testkit::Session noText(board);
  EXPECT_EQ(noText.run(run_phrasbnk), 1);
  EXPECT_EQ(testkit::rowText(noText.m(), 12), "File TAVTEXT wasn't found!  PHRASBNK terminated.");
  EXPECT_EQ(noText.m().speaker.log().size(), 3u);
  EXPECT_FALSE(board.exists("TAVTEXT.RND"));
}

TEST(Phrasbnk, AShortConfigurationLeavesNoTitleButReadableText) {
  testkit::Board board;
  board.config({{14, "7"}}, 14);
  board.write("TAVTEXT", "one\r\n");
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_phrasbnk), 0);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "");
  EXPECT_EQ(testkit::rowText(s.m(), 5), "3 bytes in 1 lines converted to TAVTEXT.RND @ 80 bytes.");
  // 0x07 is light grey on black, used here for the bar as well as the text.
  EXPECT_EQ(testkit::attrAt(s.m(), 3, 12), 0x07);
  EXPECT_EQ(testkit::attrAt(s.m(), 5, 1), 0x07);
}

TEST(Phrasbnk, AConfigurationStopGivesTheCursorBack) {
  testkit::Board board;
  auto lines = testkit::Board::standardConfig();
  lines[14] = "99999";  // no colour fits that
  board.config(lines);
  board.write("TAVTEXT", "one\r\n");
  testkit::Session s(board);
  // A shape set beforehand lets the test tell the caller's cursor from one the program chose; it
  // must be back although the run stops early.
  s.m().bios.setCursorShape(4, 7);
  s.run(run_phrasbnk);
  EXPECT_FALSE(board.exists("TAVTEXT.RND"));
  const pc::CursorInfo c = s.m().bios.cursor(0);
  EXPECT_EQ(c.startLine, 4);
  EXPECT_EQ(c.endLine, 7);
}

TEST(Phrasbnk, RunsAsAnExecutableWithoutATerminal) {
  testkit::Board board;
  // Both directories are C:\, so HUBHOME is the sole copy target.
  Configure(board, "C:\\", "C:\\");
  board.mkdir("HUBHOME");
  board.write("TAVTEXT", "Welcome!\r\n");
  // The child process cannot share the test's machine, so drive C is passed to it in the
  // environment.
  const auto r = testkit::runExecutable("phrasbnk", {}, board.dir(), "",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("TAVTEXT.RND"), Record("Welcome!"));
  EXPECT_EQ(board.read("HUBHOME/TAVTEXT.RND"), Record("Welcome!"));
  std::istringstream screen(r.out);
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row);
  // Ends the test here if rows are missing, because the indexes below would read past the end.
  // They count from 0, so rows[4] is screen row 5.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], std::string(34, ' ') + " PHRASBNK");
  EXPECT_EQ(rows[4], "8 bytes in 1 lines converted to TAVTEXT.RND @ 80 bytes.");
  EXPECT_EQ(rows[6], "C:\\TAVTEXT.RND copied to C:\\HUBHOME\\TAVTEXT.RND.");
}

}  // namespace
