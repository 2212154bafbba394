// The catalogue pruning: the listed entries and their continuation lines
// leave the catalogue text for its .GON log; the screen of a run; the stops.
#include "catalog/listtrim.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

namespace {

namespace fs = std::filesystem;
using testkit::rowText;

// The last line gets its CR LF too, so an expected text built here ends with a line end.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The catalogue text C:\DIRLIST; the list MISSING.LST; the board's root is
// the current directory.
struct ListtrimBoard {
  testkit::Board board;
  // Written to the board only when Run starts, so a test can change an entry first, as the one for
  // missing files does with 145.
  std::map<int, std::string> cfg = Defaults();
  std::unique_ptr<testkit::Session> session;

  static std::map<int, std::string> Defaults() {
    std::map<int, std::string> c = testkit::Board::standardConfig();
    c[145] = "C:\\DIRLIST";
    return c;
  }
  void Text(const std::vector<std::string>& lines) const { board.write("DIRLIST", Lines(lines)); }
  void List(const std::vector<std::string>& lines) const {
    board.write("MISSING.LST", Lines(lines));
  }
  // The keys answer the prompt for the list's name. The session stays in the member afterwards so
  // that the screen can still be read; a new run replaces it.
  int Run(const std::string& keys = "MISSING.LST{Enter}", int failWriteAfter = 0) {
    board.config(cfg, 150);
    session = std::make_unique<testkit::Session>(board, keys);
    // Has to come between making the session, which m() needs, and running it. 0 leaves all writes
    // working.
    if (failWriteAfter) m().dos.failWriteAfter(failWriteAfter);
    return session->run(run_listtrim);
  }
  pc::Machine& m() { return session->m(); }
  // The board's files, but for the configuration and the printer.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(board.dir()))
      if (e.path().filename() != "KORVEN.CFG") names.push_back(e.path().filename().string());
    // A directory is walked in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

const std::vector<std::string> kHeader = {"Tavrin file list", "================"};

TEST(Listtrim, RemovesListedEntriesWithTheirContinuationLines) {
  ListtrimBoard b;
  // A line that starts with a blank belongs to the entry above it and shares its fate. One blank
  // is enough, as BAR's continuation shows, and KEEP's continuation stays with KEEP.
  b.Text({kHeader[0], kHeader[1], "FOO      ZIP  12345  1-05-92 UT Foo utility",
          "         more about foo", "         and yet more",
          "BAR      ARC    100 03-01-93 GA Bar game", " bar's only continuation",
          "KEEP     ZIP    200 03-02-93 UT Kept", "         kept continuation",
          "LAST     TXT    300 03-03-93 TX Last", "         last line of the text"});
  // A NAME.EXT name matches the padded columns; the list need not follow
  // the text's order.
  b.List({"LAST     TXT", "FOO.ZIP", "BAR      ARC"});
  b.board.write("DIRLIST.GON", "earlier run\r\n");
  ASSERT_EQ(b.Run(), 0);

  EXPECT_EQ(b.board.read("DIRLIST"),
            Lines({kHeader[0], kHeader[1], "KEEP     ZIP    200 03-02-93 UT Kept",
                   "         kept continuation"}));
  // The log is added to, not replaced, and follows the order of the text: FOO comes first although
  // the list starts with LAST.
  EXPECT_EQ(b.board.read("DIRLIST.GON"),
            "earlier run\r\n" +
                Lines({"FOO      ZIP  12345  1-05-92 UT Foo utility", "         more about foo",
                       "         and yet more", "BAR      ARC    100 03-01-93 GA Bar game",
                       " bar's only continuation", "LAST     TXT    300 03-03-93 TX Last",
                       "         last line of the text"}));
  EXPECT_EQ(b.Files(), (std::vector<std::string>{"DIRLIST", "DIRLIST.GON", "MISSING.LST"}));

  // The three blank lines at the end scroll rows 2-24 up by three.
  std::vector<std::string> expected(25);
  // expected[i] stands for row i + 1. Row 1 lies outside the scrolled rows and is checked by
  // itself after the table.
  expected[0] = rowText(b.m(), 1);
  expected[1] = "from your C:\\DIRLIST.  This can be useful when pruning your download";
  expected[2] = "subdirectories of older files.  LISTTRIM can handle up to 1000 missing";
  expected[3] = "files.  The removed files' descriptions will be sent to a file called";
  expected[4] = "C:\\DIRLIST.GON.";
  expected[6] = "Enter the file containing the missing files list MISSING.LST";
  // Row 10 here only because of the scroll by three; runs with fewer removed lines leave this
  // message on row 13, where the other tests look for it.
  expected[9] = "An index of 3 missing files has been created.";
  expected[11] = "FOO      ZIP  12345  1-05-92 UT Foo utility";
  expected[12] = "         more about foo";
  expected[13] = "         and yet more";
  expected[14] = "BAR      ARC    100 03-01-93 GA Bar game";
  expected[15] = " bar's only continuation";
  expected[16] = "LAST     TXT    300 03-03-93 TX Last";
  expected[17] = "         last line of the text";
  // Counts entries, not lines: seven lines went to the log, but they belong to three files.
  expected[19] = "Done.  3 files were removed.  Now run CATBUILD.";
  EXPECT_EQ(expected[0], std::string(34, ' ') + " LISTTRIM");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(b.m(), r), expected[r - 1]) << "row " << r;
  EXPECT_EQ(testkit::cursor(b.m()).row, 23);
  EXPECT_EQ(testkit::cursor(b.m()).col, 1);
}

// A line shorter than a padded name is never an entry of the list; the
// lines of a text without a last line end are kept like every other.
TEST(Listtrim, ShortEntryLinesNeverMatch) {
  ListtrimBoard b;
  // The name is compared padded to 12 columns. "README" alone has 6 characters and stays, while
  // "README      x" has the padded name in front and goes. TAIL gains a line end when it is
  // written back.
  b.board.write("DIRLIST", Lines({kHeader[0], kHeader[1], "README", "README      x"}) + "TAIL");
  b.List({"README"});
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], "README", "TAIL"}));
  EXPECT_EQ(b.board.read("DIRLIST.GON"), Lines({"README      x"}));
}

TEST(Listtrim, OnlyTheFirstThousandNamesAreRead) {
  ListtrimBoard b;
  std::vector<std::string> list, text = kHeader;
  for (int i = 0; i < 1200; ++i) {
    // Twelve characters and the closing null: N and four digits, four blanks, ZIP. The names are
    // thus already in the padded form of the text.
    char name[13];
    std::snprintf(name, sizeof name, "N%04d    ZIP", i);
    list.push_back(name);
  }
  // Counting from 0, list[999] is the last name read and list[1000] the first one left out, so its
  // entry must stay although the list names it.
  text.push_back(list[999] + " the thousandth");
  text.push_back(list[1000] + " the next one");
  b.List(list);
  b.Text(text);
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 13), "An index of 1000 missing files has been created.");
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], list[1000] + " the next one"}));
  EXPECT_EQ(b.board.read("DIRLIST.GON"), Lines({list[999] + " the thousandth"}));
}

TEST(Listtrim, ListItemsEndAtCommasAndLineEnds) {
  ListtrimBoard b;
  b.Text({kHeader[0], kHeader[1], "A        ZIP", "B        ZIP", "C        ZIP", "D        ZIP"});
  // Three names from three lines: the first line gives two, the blank one none. The blanks inside
  // the last name do not split it, so only commas and line ends separate items.
  b.List({"  A.ZIP, B.ZIP", "   ", "C        ZIP"});
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 13), "An index of 3 missing files has been created.");
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], "D        ZIP"}));
}

// An empty line cannot be told as entry or continuation: the run stops and
// nothing is written.
TEST(Listtrim, AnEmptyLineStopsWithTheTextUnchanged) {
  ListtrimBoard b;
  const std::string text = Lines({kHeader[0], kHeader[1], "FOO      ZIP", "", "BAR      ZIP"});
  b.board.write("DIRLIST", text);
  b.List({"FOO      ZIP"});
  // A stop also returns 0, so the status says nothing about success; the text, the files and the
  // screen have to show it.
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("DIRLIST"), text);
  EXPECT_EQ(b.Files(), (std::vector<std::string>{"DIRLIST", "MISSING.LST"}));
  // The stop follows the removed line shown before it.
  EXPECT_EQ(rowText(b.m(), 15), "FOO      ZIP");
  EXPECT_EQ(rowText(b.m(), 16), "");
  // The heading lines count too, which makes the empty line number 4.
  EXPECT_EQ(rowText(b.m(), 17), "Line 4 of C:\\DIRLIST is empty.  LISTTRIM terminated.");
  EXPECT_EQ(b.m().speaker.log().size(), 1u);
}

// Once the removed lines have filled and scrolled the output window, the stop
// still comes below the last of them and overprints none.
TEST(Listtrim, AStopAfterAScrolledWindowOverprintsNoShownLine) {
  ListtrimBoard b;
  std::vector<std::string> lines = {kHeader[0], kHeader[1], "FOO      ZIP first line"};
  for (int i = 0; i < 20; ++i) lines.push_back(" " + std::string(59, 'x') + " continuation");
  lines.push_back("");
  b.Text(lines);
  b.List({"FOO      ZIP"});
  ASSERT_EQ(b.Run(), 0);
  for (int row = 12; row <= 21; ++row)
    EXPECT_EQ(rowText(b.m(), row), " " + std::string(59, 'x') + " continuation") << row;
  EXPECT_EQ(rowText(b.m(), 22), "");
  EXPECT_EQ(rowText(b.m(), 23), "Line 24 of C:\\DIRLIST is empty.  LISTTRIM terminated.");
}

// A write that fails leaves the catalogue text whole and no partial file.
TEST(Listtrim, AFailedWriteLeavesTheTextWhole) {
  for (int failing : {1, 2}) {
    ListtrimBoard b;
    const std::string text = Lines({kHeader[0], kHeader[1], "FOO      ZIP", "BAR      ZIP"});
    b.board.write("DIRLIST", text);
    b.List({"FOO      ZIP"});
    ASSERT_EQ(b.Run("MISSING.LST{Enter}", failing), 1);
    EXPECT_EQ(b.board.read("DIRLIST"), text) << failing;
    // Below the removed line that was shown, after an empty line.
    const std::string stop = testkit::cells(b.m(), 17, 1, 160);
    EXPECT_NE(stop.find("C:\\DIRLIST is unchanged.  LISTTRIM terminated."), std::string::npos)
        << stop;
    for (const std::string& name : b.Files())
      EXPECT_TRUE(name == "DIRLIST" || name == "DIRLIST.GON" || name == "MISSING.LST") << name;
  }
}

TEST(Listtrim, MissingFilesStopBeforeAnythingIsWritten) {
  struct Case {
    std::string text, list, message;
  };
  // C:\DIRLIST.GON is not on the board, yet the message is about the log and not about a missing
  // file, so the names are compared before the text is looked for.
  for (const Case& c :
       {Case{"", "MISSING.LST", "File DIR couldn't be found!  LISTTRIM terminated."},
        Case{"C:\\DIRLIST", "NOLIST", "File NOLIST couldn't be found!  LISTTRIM terminated."},
        Case{"C:\\NOTEXT", "MISSING.LST",
             "File C:\\NOTEXT couldn't be found!  LISTTRIM terminated."},
        Case{"C:\\DIRLIST.GON", "MISSING.LST",
             "Catalogue text C:\\DIRLIST.GON would be its own log.  LISTTRIM terminated."}}) {
    ListtrimBoard b;
    b.cfg[145] = c.text;
    b.Text({kHeader[0], kHeader[1], "FOO      ZIP"});
    b.List({"FOO      ZIP"});
    ASSERT_EQ(b.Run(c.list + "{Enter}"), 0);
    EXPECT_EQ(rowText(b.m(), 12), c.message);
    // No log may appear either, whichever check ends the run.
    EXPECT_EQ(b.Files(), (std::vector<std::string>{"DIRLIST", "MISSING.LST"})) << c.text;
  }
}

TEST(Listtrim, TheRemovedLinesLog) {
  struct Case {
    std::string text, log;
  };
  for (const Case& c : {Case{"DIR", "DIR.GON"}, Case{"C:\\BBS\\DIRLIST", "C:\\BBS\\DIRLIST.GON"},
                        Case{"C:\\BBS.V2\\DIRLIST", "C:\\BBS.V2\\DIRLIST.GON"},
                        Case{"C:\\BBS\\FILES.TXT", "C:\\BBS\\FILES.GON"},
                        Case{"C:/CAT.V2/DIR", "C:/CAT.V2/DIR.GON"},
                        Case{"C:\\CAT.V2/DIR", "C:\\CAT.V2/DIR.GON"},
                        Case{"C:/CAT.V2\\DIR.TXT", "C:/CAT.V2\\DIR.GON"},
                        Case{"C:DIR.TXT", "C:DIR.GON"}})
    EXPECT_EQ(korven::listtrim::RemovedLogName(c.text), c.log) << c.text;
}

// Two boards with the stem DIR in CAT.V1 and CAT.V2 must not share one log
// at the drive's root.
TEST(Listtrim, TheLogLiesBesideATextWhosePathUsesSlashes) {
  ListtrimBoard b;
  b.cfg[145] = "C:/CAT.V2/DIR";
  b.board.write("CAT.V2/DIR", Lines({kHeader[0], kHeader[1], "FOO      ZIP", "BAR      ZIP"}));
  b.List({"FOO      ZIP"});
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("CAT.V2/DIR"), Lines({kHeader[0], kHeader[1], "BAR      ZIP"}));
  EXPECT_EQ(b.board.read("CAT.V2/DIR.GON"), Lines({"FOO      ZIP"}));
  EXPECT_EQ(b.Files(), (std::vector<std::string>{"CAT.V2", "MISSING.LST"}));
}

// The host reads the text only up to a Ctrl-Z; the bytes after the mark
// come through byte for byte, so neither the text nor the log loses any.
TEST(Listtrim, BytesAfterACtrlZGoThroughUnchanged) {
  ListtrimBoard b;
  const std::string beyond = "\x1A" "GONE     ZIP hidden entry\r\n\x1A\x1A" "binary\x01\xFF";
  b.board.write("DIRLIST",
                Lines({kHeader[0], kHeader[1], "FOO      ZIP", "         foo's", "BAR      ZIP"}) +
                    beyond);
  b.List({"FOO      ZIP", "GONE     ZIP"});
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], "BAR      ZIP"}) + beyond);
  EXPECT_EQ(b.board.read("DIRLIST.GON"), Lines({"FOO      ZIP", "         foo's"}));
  EXPECT_EQ(rowText(b.m(), 18), "Done.  1 files were removed.  Now run CATBUILD.");
}

// The pruned text of a killed run (a temporary beside the text) goes at the
// next run; one that a live run holds stays.
TEST(Listtrim, AKilledRunsPrunedTextIsRemovedByTheNext) {
  ListtrimBoard b;
  b.Text({kHeader[0], kHeader[1], "FOO      ZIP", "BAR      ZIP"});
  b.List({"FOO      ZIP"});
  b.board.write("DIRLIST.korven-k1ll3d00", "half a text");
  pc::Dos other(b.board.options().dos);
  int error = 0;
  auto live = other.createTemporary("C:\\USERS", error);
  ASSERT_TRUE(live);
  ASSERT_EQ(b.Run(), 0);
  EXPECT_FALSE(b.board.exists("DIRLIST.korven-k1ll3d00"));
  EXPECT_TRUE(fs::exists(live->linuxPath()));
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], "BAR      ZIP"}));
}

TEST(Listtrim, ExecutableRunsWithoutATerminal) {
  ListtrimBoard b;
  b.Text({kHeader[0], kHeader[1], "FOO      ZIP", "         foo's", "BAR      ZIP"});
  b.List({"FOO      ZIP"});
  // Run is not used here, so the configuration has to be written before the program starts.
  b.board.config(b.cfg, 145);
  // The prompt is answered through standard input, where a carriage return stands for the Enter
  // key.
  const testkit::ExecResult r = testkit::runExecutable(
      "listtrim", {}, b.board.dir(), "MISSING.LST\r", {{"KORVEN_DRIVE_C", b.board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  // Two lines leave the text but only one entry, and the wording stays plural for a count of 1.
  EXPECT_NE(r.out.find("Done.  1 files were removed.  Now run CATBUILD."), std::string::npos)
      << r.out;
  EXPECT_EQ(b.board.read("DIRLIST"), Lines({kHeader[0], kHeader[1], "BAR      ZIP"}));
  EXPECT_EQ(b.board.read("DIRLIST.GON"), Lines({"FOO      ZIP", "         foo's"}));
}

}  // namespace
