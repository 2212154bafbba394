/*
 * Runs the shared start-up against a scratch board and checks what a program is left with: lines
 * read, colours, cursor, title, and the exit code when it is stopped. Most start-up cases write a
 * KORVEN.CFG of a chosen length, open a session on that board and go through Start, which turns
 * the ProgramExit of a stop into a value that can be compared. Two exit codes matter throughout: 0
 * is the orderly stop for something missing, short or out of range, and 1 is a file that is there
 * but cannot be opened. The board has to be filled before the start-up runs, and a handle meant to
 * block it has to stay alive until the run is over. The title bar and the required-file check are
 * also tested on their own.
 */
#include "lib/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/title_bar.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace korven {
namespace {

// A stop leaves linesRead at -1 and path145 empty, because both are filled only after RunStartup
// has returned. That keeps a stop apart from a run that read nothing, which gives 0.
struct Outcome {
  std::optional<int> exitCode;  // set when the start-up stopped the program
  std::vector<int> seen;        // line numbers the program's hook was given
  int linesRead = -1;
  std::string path145;
};

// Runs the start-up for the named program's row and records the line numbers its hook gets. Only
// ProgramExit is caught; another exception would reach the test and fail it. Lines handed to the
// hook before a stop stay in seen, so a test can tell how far the reading came.
Outcome Start(testkit::Session& s, std::string_view program,
              const std::string& configFile = "KORVEN.CFG") {
  Outcome o;
  try {
    const Config cfg = RunStartup(
        s.m(), StartupRowFor(program), [&](int n, Config&) { o.seen.push_back(n); }, configFile);
    o.linesRead = cfg.LinesRead();
    if (cfg.Has(145)) o.path145 = cfg.Path(145);
  } catch (const pc::ProgramExit& e) {
    o.exitCode = e.code;
  }
  return o;
}

// The standard configuration with some lines replaced. An entry in extra wins over the standard
// text of the same number, and the remaining lines keep theirs.
std::map<int, std::string> Lines(std::map<int, std::string> extra) {
  std::map<int, std::string> lines = testkit::Board::standardConfig();
  for (auto& [n, text] : extra) lines[n] = text;
  return lines;
}

// An exclusive open succeeds only while nobody else has the file open, so success shows that the
// start-up let go of its handle. The handle gained here is a temporary and is closed again before
// the caller goes on.
bool ConfigClosed(testkit::Session& s) {
  int error = 0;
  return s.m().dos.open("KORVEN.CFG", pc::Access::ReadWrite, pc::Share::Exclusive, error) !=
         nullptr;
}

// The bar is background times 16 plus foreground, and the title swaps the two: 7 on 1 gives 0x17
// for the bar and 0x71 for the title. Equal colours would make the title invisible when swapped,
// so 1 on 1 shows it as 0x19, the foreground raised by 8. The column is that of the blank before
// the title, (78 - length) / 2: 35 for the 8 letters of CATBUILD, 38 for X.
TEST(TitleBar, CentredTitleInTheBarsColours) {
  const struct {
    std::string text;
    int fg, bg, col, barAttr, textAttr;
  } cases[] = {
      {"CATBUILD", 7, 1, 35, 0x17, 0x71},
      {"CATBUILD", 1, 1, 35, 0x11, 0x19},
      {"AREABILD", 4, 14, 35, 0xE4, 0x4E},
      {"TIERSET", 7, 1, 35, 0x17, 0x71},
      {"X", 7, 1, 38, 0x17, 0x71},
      {"POSTSHFT - Renumber Tavrin's Message Base", 7, 1, 18, 0x17, 0x71},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    testkit::Session s(board);
    // Parks the cursor away from the bar, so that the checks at the end show that drawing the
    // title puts it back.
    s.m().con.locate(5, 9);
    TitleBar(s.m(), c.text, c.fg, c.bg);
    const std::string shown = " " + c.text + " ";
    const int end = c.col + int(shown.size());  // first column after the title
    EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(c.col - 1, ' ') + " " + c.text) << c.text;
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(testkit::attrAt(s.m(), 1, col), col >= c.col && col < end ? c.textAttr : c.barAttr)
          << c.text << " col " << col;
    // The row below keeps the default colours: the bar colours row 1 alone.
    EXPECT_EQ(testkit::attrAt(s.m(), 2, 1), 0x07);
    EXPECT_EQ(testkit::cursor(s.m()).row, 5);
    EXPECT_EQ(testkit::cursor(s.m()).col, 9);
  }
}

// Returns 5 only if RequireFile came back, so the exit code tells the three results apart: 5 for a
// file found, 0 for a missing one, 1 for one that could not be opened.
int RequireUsers(pc::Machine& m, const std::vector<std::string>&) {
  RequireFile(m, "C:\\DATA\\USERS", "FLAGSWEP");
  return 5;
}

TEST(RequireFile, StandardStopAtRowTwelve) {
  testkit::Board board;
  testkit::Session s(board);
  // Yellow on blue is 1 * 16 + 14 = 0x1E. Finding that value on row 12 shows that the stop prints
  // in the colours in force and does not choose its own.
  s.m().con.color(14, 1);
  EXPECT_EQ(s.run(RequireUsers), 0);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "File C:\\DATA\\USERS couldn't be found!  FLAGSWEP terminated.");
  EXPECT_EQ(testkit::attrAt(s.m(), 12, 1), 0x1E);
  EXPECT_EQ(s.m().speaker.beeps(), 1);
  EXPECT_EQ(testkit::cursor(s.m()).row, 13);
  EXPECT_EQ(testkit::cursor(s.m()).col, 1);

  board.mkdir("DATA");
  // An empty file is enough: being there is what counts, not the size.
  board.write("DATA/USERS", "");
  testkit::Session found(board);
  EXPECT_EQ(found.run(RequireUsers), 5);
  EXPECT_TRUE(found.m().speaker.log().empty());
}

// A USERS that another program holds unshared, or a directory by that name,
// is there: taking it for a missing one would let a program go on as if the
// board had none.
TEST(RequireFile, AFileThatIsThereButCannotBeOpenedIsAFailedOpen) {
  testkit::Board board;
  board.mkdir("DATA");
  board.write("DATA/USERS", "users");
  testkit::Session holder(board);
  int error = 0;
  // The holder is a second machine on the same board, so the refusal has to work between machines
  // and not just within one. The handle must outlive the run below.
  auto held = holder.m().dos.open("C:\\DATA\\USERS", pc::Access::ReadWrite, pc::Share::Exclusive, error);
  ASSERT_TRUE(held);
  testkit::Session s(board);
  EXPECT_EQ(s.run(RequireUsers), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 12),
            "Cannot open C:\\DATA\\USERS: access was denied.  FLAGSWEP terminated.");
  // Let go before the file is replaced by a directory, so that the second refusal can come only
  // from the directory.
  held.reset();

  board.remove("DATA/USERS");
  board.mkdir("DATA/USERS");
  testkit::Session dir(board);
  EXPECT_EQ(dir.run(RequireUsers), 1);
  EXPECT_EQ(testkit::rowText(dir.m(), 12),
            "Cannot open C:\\DATA\\USERS: access was denied.  FLAGSWEP terminated.");
}

TEST(Startup, MissingConfigurationStops) {
  testkit::Board board;
  testkit::Session s(board);
  const Outcome o = Start(s, "CATBUILD");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "File KORVEN.CFG couldn't be found!  CATBUILD terminated.");
  ASSERT_EQ(s.m().speaker.log().size(), 1u);
  EXPECT_EQ(s.m().speaker.log()[0].hz, 0);  // the standard beep
}

// The order of the checks shows in which name is reported when both files are missing: TALLYFIX
// asks for FILEHIST.RND before the configuration, AREABILD for SECTIONS.TXT after it.
TEST(Startup, FilesRequiredAroundTheConfiguration) {
  const struct {
    std::string program;
    bool config, other;
    std::string missing;  // "" = no stop
  } cases[] = {
      {"TALLYFIX", false, false, "FILEHIST.RND"}, {"TALLYFIX", true, false, "FILEHIST.RND"},
      {"TALLYFIX", false, true, "KORVEN.CFG"},    {"AREABILD", false, false, "KORVEN.CFG"},
      {"AREABILD", true, false, "SECTIONS.TXT"},  {"AREABILD", true, true, ""},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    if (c.config) board.config(testkit::Board::standardConfig());
    if (c.other) board.write(c.program == "TALLYFIX" ? "FILEHIST.RND" : "SECTIONS.TXT", "");
    testkit::Session s(board);
    const Outcome o = Start(s, c.program);
    const std::string what = c.program + " " + std::to_string(c.config) + std::to_string(c.other);
    if (c.missing.empty()) {
      EXPECT_FALSE(o.exitCode) << what;
      EXPECT_EQ(o.linesRead, 117) << what;
    } else {
      EXPECT_EQ(o.exitCode, 0) << what;
      EXPECT_EQ(testkit::rowText(s.m(), 12),
                "File " + c.missing + " couldn't be found!  " + c.program + " terminated.")
          << what;
      // This holds even for AREABILD with its configuration present: the other file is checked
      // before the first line reaches the program.
      EXPECT_TRUE(o.seen.empty()) << what;
    }
  }
}

// A fixed count is judged at the end of the file, not beforehand, so the program's hook has
// already been given all 116 lines when the stop comes. A hook must therefore not take its being
// called as a sign that the start-up will succeed.
TEST(Startup, FixedCountStopsOnAShortFile) {
  testkit::Board board;
  board.config(testkit::Board::standardConfig(), 116);
  testkit::Session s(board);
  const Outcome o = Start(s, "LVLSHIFT");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "KORVEN.CFG has only 116 lines; LVLSHIFT needs 117.");
  EXPECT_EQ(s.m().speaker.beeps(), 1);
  ASSERT_EQ(o.seen.size(), 116u);
  EXPECT_EQ(o.seen.back(), 116);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "");  // no title bar
  EXPECT_TRUE(ConfigClosed(s));
}

// The boundary itself: 117 lines are enough both for rows that stop on a short file, such as
// LVLSHIFT, and for rows that run on, such as INTAKE. The title column is the number of blanks
// before the name, (78 - 6) / 2 = 36 for INTAKE and 35 for the names of 8 letters.
TEST(Startup, ExactCountSatisfiesFixedAndStopAfterRows) {
  const struct {
    std::string program;
    int titleCol;
  } cases[] = {{"LVLSHIFT", 35}, {"GUIDEPAK", 35}, {"INTAKE", 36}, {"FLAGSWEP", 35},
               {"FILEVETO", 35}};
  for (const auto& [program, titleCol] : cases) {
    testkit::Board board;
    board.config(testkit::Board::standardConfig(), 117);
    testkit::Session s(board);
    const Outcome o = Start(s, program);
    EXPECT_FALSE(o.exitCode) << program;
    EXPECT_EQ(o.linesRead, 117) << program;
    EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(titleCol, ' ') + program) << program;
    EXPECT_TRUE(ConfigClosed(s)) << program;
  }
}

TEST(Startup, ToEndOfFileRunsOnWithoutTitle) {
  testkit::Board board;
  board.config(testkit::Board::standardConfig(), 116);
  testkit::Session s(board);
  const Outcome o = Start(s, "INTAKE");
  EXPECT_FALSE(o.exitCode);
  EXPECT_EQ(o.linesRead, 116);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "");
  EXPECT_TRUE(s.m().speaker.log().empty());
}

TEST(Startup, StopAfter145IgnoresLaterLines) {
  const struct {
    int fileLines;
    int read;
    std::string path;
  } cases[] = {{150, 145, "C:\\TAV\\DIRS.TXT"}, {145, 145, "C:\\TAV\\DIRS.TXT"}, {120, 120, ""}};
  for (const std::string program : {"CATBUILD", "LISTTRIM"}) {
    for (const auto& c : cases) {
      testkit::Board board;
      board.config(Lines({{145, "C:\\TAV\\DIRS.TXT"}, {146, "junk"}, {149, "99999"}}),
                   c.fileLines);
      testkit::Session s(board);
      const Outcome o = Start(s, program);
      EXPECT_FALSE(o.exitCode) << program << " " << c.fileLines;
      EXPECT_EQ(o.linesRead, c.read) << program << " " << c.fileLines;
      EXPECT_EQ(o.seen.back(), c.read) << program << " " << c.fileLines;
      EXPECT_EQ(o.path145, c.path) << program << " " << c.fileLines;
      EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(34, ' ') + " " + program);
    }
  }
}

TEST(Startup, StopAt148OnlyWhenTheFileExists) {
  const struct {
    std::string line148;
    int fileLines;
    int read;
  } cases[] = {
      {"PATHS.TXT", 160, 148}, {"paths.txt", 160, 148}, {"NOPATHS.TXT", 160, 160},
      {"", 160, 160},          {"PATHS.TXT", 140, 140},
  };
  for (const std::string program : {"PATHSCAN", "LISTVRFY", "PURGLIST"}) {
    for (const auto& c : cases) {
      testkit::Board board;
      board.write("PATHS.TXT", "C:\\MORE\\\r\n");
      board.config(Lines({{148, c.line148}}), c.fileLines);
      testkit::Session s(board);
      const Outcome o = Start(s, program);
      EXPECT_FALSE(o.exitCode) << program << " " << c.line148;
      EXPECT_EQ(o.linesRead, c.read) << program << " " << c.line148 << " " << c.fileLines;
    }
  }
}

TEST(Startup, LineFifteenSetsColoursBorderAndClear) {
  const struct {
    std::string program;
    std::string line14;
    int fileLines;
    int fg;       // -1: the colours are not set
    int border;   // 0 = not set
    bool cleared;
  } cases[] = {
      {"MEMBMGR", "12", 129, 4, 3, true},   {"MEMBMGR", "16", 129, 8, 3, true},
      {"MEMBMGR", "7", 129, 7, 3, true},    {"MEMBMGR", "15", 129, 7, 3, true},
      {"ROSTDUMP", "12", 117, 4, 3, true},  {"CATBUILD", "12", 117, 12, 3, true},
      {"LVLSHIFT", "12", 117, 12, 0, true}, {"PATHSCAN", "20", 117, 20, 0, true},
      {"ROSTSYNC", "12", 120, 12, 0, false}, {"LOADPLOT", "12", 15, -1, 0, false},
      {"PHRASBNK", "12", 117, -1, 0, false},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    board.config(Lines({{14, c.line14}, {15, "3"}}), c.fileLines);
    testkit::Session s(board);
    // A mark on row 5, clear of the title bar: it survives unless the start-up clears the screen.
    s.m().con.locate(5, 1);
    s.m().con.print("X");
    const Outcome o = Start(s, c.program);
    const std::string what = c.program + " " + c.line14;
    EXPECT_FALSE(o.exitCode) << what;
    EXPECT_EQ(o.linesRead, c.fileLines) << what;
    // Where the start-up sets no colours, the screen's own 7 on 0 must still be in force.
    EXPECT_EQ(s.m().con.fg(), c.fg < 0 ? 7 : c.fg) << what;
    EXPECT_EQ(s.m().con.bg(), c.fg < 0 ? 0 : 3) << what;
    EXPECT_EQ(s.m().con.borderColor(), c.border) << what;
    EXPECT_EQ(testkit::cells(s.m(), 5, 1, 1), c.cleared ? " " : "X") << what;
    // A cleared cell has to carry the new colours, which shows that they were set before the clear
    // and not after it.
    if (c.cleared) {
      EXPECT_EQ(testkit::attrAt(s.m(), 5, 1), s.m().con.attr()) << what;
    }
  }
}

TEST(Startup, CursorShapeAndPlacement) {
  const struct {
    std::string program;
    bool shaped;
    bool visible;
    int row, col;
  } cases[] = {
      {"LVLSHIFT", true, false, 1, 1}, {"TALLYFIX", true, true, 1, 1},
      {"CALLERS", true, true, 12, 1},  {"XFERRNK", false, true, 3, 1},
      {"CATBUILD", false, false, 1, 1},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    board.config(Lines({{46, "6"}, {47, "7"}}), c.program == "XFERRNK" ? 72 : 117);
    board.write("FILEHIST.RND", "");
    testkit::Session s(board);
    // A shape unlike 6 to 7 and a hidden cursor, so that whatever the start-up leaves alone can be
    // told from what it sets.
    s.m().con.cursorShape(11, 12);
    s.m().con.showCursor(false);
    const Outcome o = Start(s, c.program);
    EXPECT_FALSE(o.exitCode) << c.program;
    const pc::CursorInfo shape = s.m().bios.cursor(0);
    // The low five bits are the scan line; the bits above can mark the cursor as hidden, as it is
    // for LVLSHIFT, and would spoil the comparison.
    EXPECT_EQ(shape.startLine & 0x1F, c.shaped ? 6 : 11) << c.program;
    EXPECT_EQ(shape.endLine, c.shaped ? 7 : 12) << c.program;
    const testkit::Cursor at = testkit::cursor(s.m());
    EXPECT_EQ(at.visible, c.visible) << c.program;
    EXPECT_EQ(at.row, c.row) << c.program;
    EXPECT_EQ(at.col, c.col) << c.program;
  }
}

// The start-up table, row by row, as each program meets it: the share mode
// of the open, where the reading stops on a long file and whether a short one
// stops it, the folded foreground, the border, the clear and the title.
TEST(Startup, EveryRowOfTheTable) {
  enum Open { S, U, Either };
  const struct {
    std::string program;
    Open open;
    int readOfLong;    // lines read of a 150-line file whose line 148 names a file
    bool shortStops;   // a 100-line file is too short
    int fg;            // after line 15 with line 14 = 12; 7 where the program sets it
    bool border, cleared;
    std::string title;  // "" = none from the start-up
  } rows[] = {
      {"MEMBMGR", S, 129, true, 4, true, true, ""},
      {"LOADPLOT", U, 15, false, 7, false, false, ""},
      {"PATHSCAN", U, 148, false, 12, false, true, "PATHSCAN"},
      {"CATBUILD", U, 145, false, 12, true, true, "CATBUILD"},
      {"GUIDEPAK", S, 117, true, 12, true, true, "GUIDEPAK"},
      {"INTAKE", U, 117, false, 12, false, true, "INTAKE"},
      {"LISTVRFY", S, 148, false, 12, true, true, "LISTVRFY"},
      {"LISTTRIM", S, 145, false, 12, false, true, "LISTTRIM"},
      {"AREABILD", S, 117, true, 12, false, true, "AREABILD"},
      {"POSTSHFT", U, 117, true, 12, false, true, "POSTSHFT - Renumber Tavrin's Message Base"},
      {"FLAGSWEP", S, 117, false, 12, true, true, "FLAGSWEP"},
      {"FILEVETO", S, 117, false, 12, false, true, "FILEVETO"},
      {"ROSTSYNC", S, 120, true, 12, false, false, ""},
      {"ROSTDUMP", U, 117, true, 4, true, true, "ROSTDUMP"},
      {"LVLSHIFT", S, 117, true, 12, false, true, "LVLSHIFT"},
      {"PURGLIST", S, 148, false, 12, false, true, "PURGLIST"},
      {"TALYFEED", U, 117, true, 12, true, true, "TALYFEED"},
      {"TIERSET", U, 117, true, 12, false, true, "TIERSET"},
      {"TALLYFIX", S, 117, true, 12, true, true, "TALLYFIX"},
      {"REPLYLNK", U, 117, true, 12, true, true, ""},
      {"POSTRELO", S, 117, true, 12, true, true, "POSTRELO"},
      {"CALLERS", S, 117, true, 12, true, true, "CALLERS"},
      {"XFERRNK", U, 72, false, 12, true, true, ""},
      {"PHRASBNK", Either, 117, false, 7, false, false, ""},
  };
  // A row added to the start-up table without a line here fails at once instead of going untested.
  ASSERT_EQ(StartupRows().size(), std::size(rows));
  for (const auto& r : rows) {
    for (const int fileLines : {150, 100}) {
      testkit::Board board;
      board.write("FILEHIST.RND", "");
      board.write("SECTIONS.TXT", "");
      board.write("PATHS.TXT", "C:\\MORE\\\r\n");
      board.config(Lines({{14, "12"}, {15, "3"}, {148, "PATHS.TXT"}}), fileLines);
      testkit::Session s(board);
      s.m().con.locate(5, 1);
      s.m().con.print("X");
      std::optional<bool> othersMayRead;
      std::optional<int> stopped;
      int read = 0;
      try {
        read = RunStartup(s.m(), StartupRowFor(r.program), [&](int n, Config&) {
                 if (n != 1) return;
                 int error = 0;
                 othersMayRead = s.m().dos.open("KORVEN.CFG", pc::Access::Read,
                                                pc::Share::Shared, error) != nullptr;
               }).LinesRead();
      } catch (const pc::ProgramExit& e) {
        stopped = e.code;
      }
      const std::string what = r.program + " of " + std::to_string(fileLines) + " lines";
      if (r.open != Either) {
        // If the hook never ran, the optional is empty and equals neither true nor false, so a
        // probe that did not happen fails too.
        EXPECT_EQ(othersMayRead, r.open == S) << what;
      }
      if (fileLines == 100) {
        EXPECT_EQ(stopped.has_value(), r.shortStops) << what;
        // For the short file only stopping or running on is compared. The values in the row
        // describe the long file.
        continue;
      }
      ASSERT_FALSE(stopped) << what;
      EXPECT_EQ(read, r.readOfLong) << what;
      EXPECT_EQ(s.m().con.fg(), r.fg) << what;
      EXPECT_EQ(s.m().con.borderColor(), r.border ? 3 : 0) << what;
      EXPECT_EQ(testkit::cells(s.m(), 5, 1, 1), r.cleared ? " " : "X") << what;
      const int col = (78 - int(r.title.size())) / 2;
      EXPECT_EQ(testkit::rowText(s.m(), 1), r.title.empty() ? "" : std::string(col, ' ') + r.title)
          << what;
    }
  }
}

TEST(Startup, TitleModes) {
  const struct {
    std::string program;
    std::string row1;
  } cases[] = {
      {"POSTSHFT", std::string(17, ' ') + " POSTSHFT - Renumber Tavrin's Message Base"},
      {"REPLYLNK", ""},
      {"MEMBMGR", ""},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    // MEMBMGR needs 129 lines; with 117 it would stop, and its empty title row would prove
    // nothing.
    board.config(testkit::Board::standardConfig(), c.program == "MEMBMGR" ? 129 : 117);
    testkit::Session s(board);
    EXPECT_FALSE(Start(s, c.program).exitCode) << c.program;
    EXPECT_EQ(testkit::rowText(s.m(), 1), c.row1) << c.program;
  }
}

TEST(Startup, IntegerOutOfRangeStopsWhenAUsedLineIsRead) {
  const struct {
    std::string program;
    int line;
    std::string text;
    std::string message;  // "" = runs on
  } cases[] = {
      {"POSTSHFT", 39, "40000",
       "KORVEN.CFG line 39: 40000 is not a whole number from -32768 to 32767."},
      {"LVLSHIFT", 116, "-32768.6",
       "KORVEN.CFG line 116: -32768.6 is not a whole number from -32768 to 32767."},
      {"CATBUILD", 39, "40000", ""},
      {"LVLSHIFT", 52, "1E30", ""},
      // Past the single-precision range the number is still named as written.
      {"POSTSHFT", 14, " 1E40 ", "KORVEN.CFG line 14: 1E40 is not a whole number from -32768 to 32767."},
      {"POSTSHFT", 14, "-1E39", "KORVEN.CFG line 14: -1E39 is not a whole number from -32768 to 32767."},
      {"POSTSHFT", 14, std::string(2000000, '7'),
       "KORVEN.CFG line 14: 77777777777777777777... is not a whole number from -32768 to 32767."},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    board.config(Lines({{c.line, c.text}}), 117);
    testkit::Session s(board);
    const Outcome o = Start(s, c.program);
    if (c.message.empty()) {
      EXPECT_FALSE(o.exitCode) << c.program;
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << c.program;
    // The message with the shortened number is wider than 80 columns and runs on into row 13, so
    // both rows are joined before comparing.
    EXPECT_EQ(testkit::rowText(s.m(), 12) + testkit::rowText(s.m(), 13), c.message);
    EXPECT_EQ(o.seen.back(), c.line - 1) << "the program never sees the line";
    EXPECT_EQ(testkit::rowText(s.m(), 1), "");
    EXPECT_TRUE(ConfigClosed(s));
  }
}

TEST(Startup, ProgramSeesLinesAfterTheStartupsHandling) {
  testkit::Board board;
  board.config(Lines({{14, "14"}, {15, "1"}}), 117);
  testkit::Session s(board);
  std::vector<std::string> notes;
  RunStartup(s.m(), StartupRowFor("CATBUILD"), [&](int n, Config& cfg) {
    if (n == 15) notes.push_back("fg " + std::to_string(s.m().con.fg()));
    if (n == 117) notes.push_back(testkit::cells(s.m(), 1, 36, 8));
    if (n == 15) {
      EXPECT_EQ(cfg.Integer(14), 14);
    }
  });
  EXPECT_EQ(notes, (std::vector<std::string>{"fg 14", "CATBUILD"}));
}

TEST(Startup, OptionalConfigurationMayBeMissing) {
  testkit::Board board;
  testkit::Session s(board);
  const Outcome o = Start(s, "LOADPLOT");
  EXPECT_FALSE(o.exitCode);
  // Zero and not -1: the start-up returned a configuration with no lines instead of stopping.
  EXPECT_EQ(o.linesRead, 0);
  EXPECT_TRUE(s.m().speaker.log().empty());
  EXPECT_EQ(testkit::rowText(s.m(), 12), "");
}

TEST(Startup, AnotherBoardsConfiguration) {
  testkit::Board board;
  board.mkdir("TARGET");
  std::string text;
  for (int n = 1; n <= 119; ++n) text += (n == 28 ? "C:\\TARGET\\" : "") + std::string("\r\n");
  board.write("TARGET/KORVEN.CFG", text);
  testkit::Session s(board);
  const Outcome shortFile = Start(s, "ROSTSYNC", "TARGET\\KORVEN.CFG");
  EXPECT_EQ(shortFile.exitCode, 0);
  EXPECT_EQ(testkit::rowText(s.m(), 12),
            "TARGET\\KORVEN.CFG has only 119 lines; ROSTSYNC needs 120.");

  board.write("TARGET/KORVEN.CFG", text + "C:\\LOCKS\\\r\n");
  testkit::Session whole(board);
  const Config cfg = RunStartup(whole.m(), StartupRowFor("ROSTSYNC"), {}, "TARGET\\KORVEN.CFG");
  EXPECT_EQ(cfg.Prefix(28), "C:\\TARGET\\");
  EXPECT_EQ(cfg.Prefix(120), "C:\\LOCKS\\");
}

TEST(Startup, UnsharedOpenWaitsForNobody) {
  testkit::Board board;
  board.config(testkit::Board::standardConfig(), 150);
  testkit::Session s(board);
  int error = 0;
  // This one handle stays open through both starts, so the different results come from the share
  // mode each program asks for.
  auto reader = s.m().dos.open("KORVEN.CFG", pc::Access::Read, pc::Share::Shared, error);
  ASSERT_TRUE(reader);
  EXPECT_FALSE(Start(s, "LISTTRIM").exitCode);  // shared: reads alongside
  EXPECT_TRUE(Start(s, "CATBUILD").exitCode);    // unshared: refused, an orderly stop
}

}  // namespace
}  // namespace korven

namespace korven {
namespace {

// A KORVEN.CFG that another program holds is refused to an unshared reader:
// an orderly stop on the screen with the program's exit code, never a crash.
TEST(Startup, AHeldConfigurationIsAnOrderlyStop) {
  testkit::Board board;
  board.config(Lines({}));
  testkit::Session holder(board);
  int error = 0;
  // A reader that shares the file is enough to turn away TIERSET, which opens it unshared. Unlike
  // a missing configuration, which ends with 0, this ends with 1.
  auto held = holder.m().dos.open("KORVEN.CFG", pc::Access::Read, pc::Share::Shared, error);
  ASSERT_TRUE(held);
  testkit::Session s(board);
  const Outcome o = Start(s, "TIERSET");
  ASSERT_TRUE(o.exitCode);
  EXPECT_EQ(*o.exitCode, 1);  // a refused open is a failed file operation
  EXPECT_EQ(testkit::rowText(s.m(), 12),
            "Cannot open KORVEN.CFG: access was denied.  TIERSET terminated.");
}

}  // namespace
}  // namespace korven
