/*
 * Checks the help compiler at two levels: its line and name rules are called directly, and whole
 * runs go through run_guidepak on a scratch board. A run test first writes the configuration and
 * the source with MakeBoard, then opens a Session on that board, runs the program, and compares
 * exit status, screen rows and file bytes with what Line and Entry build. The later tests break
 * one step at a time, be it the source, the sort, a scratch file, the index replacement or a copy,
 * and look at which files survive.
 */
#include "compilers/guidepak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "testkit/board.h"
#include "testkit/screen.h"

// Called inside the test process through Session::run, which passes the machine and the arguments
// and hands back the exit status.
int run_guidepak(pc::Machine& m, const std::vector<std::string>& args);

namespace {

using korven::guidepak::HelpLineKind;
using testkit::rowText;

// Each mark is a single byte, joined to the text with + because a hex escape takes in every hex
// digit that follows it: "\xE0ABOUT" would not be read as the mark and then ABOUT.
const std::string kStart = "\xE0", kEnd = "\xEA";

// Expected bytes, built without the record classes.
std::string Line(std::string text) {
  // resize pads a short text with blanks and cuts a long one, so 90 letters come out as 80.
  text.resize(80, ' ');
  return text;
}
// One index record is 24 bytes: the key padded or cut to 20, then the first and last line number
// as 16-bit values, low byte first. Entry("K", 1, 2) ends in the bytes 01 00 02 00. Line numbers
// count the 80-byte records of the .RND file from 1.
std::string Entry(std::string key, int first, int last) {
  key.resize(20, ' ');
  for (int v : {first, last}) {
    key += char(v & 0xFF);
    key += char((v >> 8) & 0xFF);
  }
  return key;
}
std::string Cat(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += p;
  return out;
}

void MakeBoard(const testkit::Board& board, const std::string& source,
               const std::string& line110 = "C:\\") {
  auto lines = testkit::Board::standardConfig();
  lines[28] = "C:\\";
  lines[110] = line110;
  board.config(lines);
  board.write("HELP.TXT", source);
}

TEST(Guidepak, LineKinds) {
  // Together the cases fix the order of the tests: a comment wins over a closing end mark, an end
  // mark in the last byte wins over a start mark in the first, and a start line wins over a stray
  // end mark, which makes any other line Bad.
  const std::vector<std::pair<std::string, HelpLineKind>> cases = {
      {"", HelpLineKind::Text},
      {"plain text", HelpLineKind::Text},
      {"; comment " + kStart, HelpLineKind::Comment},
      {"   ' note " + kEnd, HelpLineKind::Comment},
      {kStart + "TOPIC", HelpLineKind::Start},
      {"last line" + kEnd, HelpLineKind::End},
      {kEnd, HelpLineKind::End},
      {kStart + "TOPIC" + kEnd, HelpLineKind::End},  // an end line is tested first
      {kStart + "TOPIC" + kEnd + " ", HelpLineKind::Start},
      {"text" + kEnd + " ", HelpLineKind::Bad},
      {"a" + kEnd + "b", HelpLineKind::Bad},
  };
  for (const auto& [line, kind] : cases)
    EXPECT_EQ(korven::guidepak::ClassifyHelpLine(line), kind) << line;
  // The key begins after the first start mark, wherever that stands, loses its outer blanks and is
  // put in capitals. A second start mark stays in the key.
  EXPECT_EQ(korven::guidepak::TopicKeyOf("x" + kStart + "  mixed Case " + kStart + "b "),
            "MIXED CASE " + kStart + "B");
  // The cut is at the first end mark and not at the closing one, and the blank before it is kept.
  EXPECT_EQ(korven::guidepak::LastTopicLine("end " + kEnd + "more" + kEnd), "end ");
}

TEST(Guidepak, NamesFromTheSourceName) {
  // A name without a dot gets .TXT; the base is then the source name less its last four
  // characters, however long the extension is. HELP.X has six characters, which leaves HE, and
  // AB.X has four, which leaves nothing.
  const struct {
    std::string given, source, base;
  } cases[] = {
      {"HELP", "HELP.TXT", "HELP"},
      {"MAIN.HLP", "MAIN.HLP", "MAIN"},
      {"HELP.X", "HELP.X", "HE"},
      {"C:\\A.B\\HELP", "C:\\A.B\\HELP", "C:\\A.B\\"},  // the directory's dot counts
      {"AB.X", "AB.X", ""},
      {"", ".TXT", ""},
  };
  for (const auto& c : cases) {
    const auto n = korven::guidepak::HelpNamesFor(c.given);
    EXPECT_EQ(n.source, c.source) << c.given;
    EXPECT_EQ(n.base, c.base) << c.given;
  }
  EXPECT_EQ(korven::guidepak::HelpNamesFor("HELP").index(), "HELP.IND");
  EXPECT_EQ(korven::guidepak::HelpNamesFor("HELP").lines(), "HELP.RND");
}

// The index records in file order; they must come sorted by key, and equal
// keys may come in either order.
std::vector<std::string> IndexRecords(const std::string& bytes) {
  std::vector<std::string> out;
  // A tail shorter than 24 bytes is dropped here without notice, so callers have to check the
  // file's size as well.
  for (std::size_t at = 0; at + 24 <= bytes.size(); at += 24) out.push_back(bytes.substr(at, 24));
  return out;
}

TEST(Guidepak, CompilesTopicsIntoLinesAndASortedIndex) {
  // Text lines, blank ones and those outside topics included, take the next record number; comment
  // and start lines take none. In the first case the blank line between the topics is record 4, so
  // HELP begins and ends at 5.
  const struct {
    std::string name, source;
    std::vector<std::string> lines, index;  // index in key order
  } cases[] = {
      {"two topics with a blank line between",
       kStart + "ABOUT\r\nfirst\r\nsecond\r\nlast" + kEnd + "\r\n\r\n" + kStart + "help\r\nonly" +
           kEnd + "\r\n",
       {"first", "second", "last", "", "only"},
       {Entry("ABOUT", 1, 3), Entry("HELP", 5, 5)}},
      {"index sorted by key",
       kStart + "zed\r\nz" + kEnd + "\r\n" + kStart + "  alpha  \r\na" + kEnd + "\r\n",
       {"z", "a"},
       {Entry("ALPHA", 2, 2), Entry("ZED", 1, 1)}},
      {"an end line of the mark alone gives a blank last line",
       kStart + "K\r\ntext\r\n" + kEnd + "\r\n",
       {"text", ""},
       {Entry("K", 1, 2)}},
      {"keys cut at 20, equal keys both kept",
       kStart + "abcdefghijklmnopqrstuvwxyz\r\nx" + kEnd + "\r\n" + kStart +
           "ABCDEFGHIJKLMNOPQRSTUV\r\ny" + kEnd + "\r\n",
       {"x", "y"},
       {Entry("ABCDEFGHIJKLMNOPQRST", 1, 1), Entry("ABCDEFGHIJKLMNOPQRST", 2, 2)}},
      {"comments skipped, marks and all",
       "; " + kStart + " x\r\n  ' " + kEnd + "\r\n" + kStart + "K\r\n;" + kEnd + "\r\nbody" + kEnd +
           "\r\n",
       {"body"},
       {Entry("K", 1, 1)}},
      {"a second start replaces the open topic; one open at the end is dropped",
       kStart + "ONE\r\na\r\n" + kStart + "TWO\r\nb" + kEnd + "\r\n" + kStart + "THREE\r\nc\r\n",
       {"a", "b", "c"},
       {Entry("TWO", 2, 2)}},
      {"an end mark before trailing blanks makes a start line",
       kStart + "key" + kEnd + " \r\nx" + kEnd + "\r\n",
       {"x"},
       {Entry("KEY" + kEnd, 1, 1)}},
      {"text outside topics, a start mark in an end line, no final line end",
       "outside\r\n" + kStart + "K\r\nsee " + kStart + " here" + kEnd,
       {"outside", "see " + kStart + " here"},
       {Entry("K", 2, 2)}},
      {"long lines cut at 80",
       kStart + "K\r\n" + std::string(90, 'L') + kEnd + "\r\n",
       {std::string(80, 'L')},
       {Entry("K", 1, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Board board;
    MakeBoard(board, c.source);
    board.write("HELP.IND", std::string(240, 'o'));  // older, longer outputs are replaced
    board.write("HELP.RND", std::string(800, 'o'));
    testkit::Session s(board);
    // The argument is in small letters while the board holds HELP.TXT, so the cases also cover
    // finding a file without regard to case.
    EXPECT_EQ(s.run(run_guidepak, {"help"}), 0);
    std::vector<std::string> lines;
    for (const auto& l : c.lines) lines.push_back(Line(l));
    EXPECT_EQ(board.read("HELP.RND"), Cat(lines));
    auto index = IndexRecords(board.read("HELP.IND"));
    // Catches a broken last record, which IndexRecords would leave out.
    EXPECT_EQ(board.read("HELP.IND").size(), c.index.size() * 24);
    // Compares the 20 key bytes alone: the line numbers behind them are stored low byte first and
    // play no part in the order.
    for (std::size_t i = 1; i < index.size(); ++i)
      EXPECT_LE(index[i - 1].substr(0, 20), index[i].substr(0, 20));
    auto expected = c.index;
    // Done after the order check, because sorting would hide a wrong order. Sorting both sides as
    // whole records lets two equal keys, as in the case cut at 20, come in either order.
    std::sort(index.begin(), index.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(index, expected);
    EXPECT_FALSE(board.exists("$$$$$$$$.TMP"));
    EXPECT_TRUE(s.m().speaker.log().empty());
  }
}

TEST(Guidepak, ScreenOfACompile) {
  testkit::Board board;
  MakeBoard(board, kStart + "ABOUT\r\ntext\r\n;note\r\nend" + kEnd + "\r\n");
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 0);
  const auto& m = s.m();
  EXPECT_EQ(testkit::cells(m, 1, 35, 10), " GUIDEPAK ");
  // A text attribute has the background in its high digit and the foreground in its low one: 0x17
  // is light grey on blue, and the title's 0x71 is the reverse.
  EXPECT_EQ(testkit::attrAt(m, 1, 1), 0x17);
  EXPECT_EQ(testkit::attrAt(m, 1, 36), 0x71);
  EXPECT_EQ(s.m().con.borderColor(), 1);
  // The list starts at screen row 3, the prompt's row, which stays blank when the name comes from
  // the command line. The first source line is then on row 5, and four source lines and a blank
  // one put "Sorting ..." on row 10. The comment line is shown too, though it is not compiled.
  const std::vector<std::string> rows = {
      "", "", kStart + "ABOUT",      "text", ";note", "end" + kEnd, "", "Sorting ... Done.",
      "", "", "GUIDEPAK completed.", "",     "",      "",
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rowText(m, int(3 + i)), rows[i]) << "row " << 3 + i;
  EXPECT_EQ(testkit::attrAt(m, 5, 1), 0x17);
  const auto c = testkit::cursor(m);
  EXPECT_EQ(c.row, 24);
  EXPECT_EQ(c.col, 1);
  EXPECT_TRUE(c.visible);
}

TEST(Guidepak, AsksForTheSourceWhenTheCommandLineIsEmpty) {
  testkit::Board board;
  // Leaves an empty HELP.TXT beside the real source, so a run that fell back to that name would
  // write HELP.IND and fail the last check.
  MakeBoard(board, "");
  board.write("HELP.X", kStart + "K\r\nx" + kEnd + "\r\n");
  testkit::Session s(board, "HELP.X{Enter}");
  EXPECT_EQ(s.run(run_guidepak), 0);
  EXPECT_EQ(rowText(s.m(), 3), "Enter the Help File to be Compiled [.TXT] HELP.X");
  EXPECT_EQ(rowText(s.m(), 5), kStart + "K");
  // The typed name has a one-letter extension, so the outputs are named HE, by the rule of the
  // last four characters.
  EXPECT_EQ(board.read("HE.RND"), Line("x"));
  EXPECT_EQ(board.read("HE.IND"), Entry("K", 1, 1));
  EXPECT_FALSE(board.exists("HELP.IND"));
}

TEST(Guidepak, ABadSourceStopsAtItsLineAndKeepsTheOlderFiles) {
  const struct {
    std::string source, message;
    // The failing line itself is shown and counted. In the second case the blank line and the
    // comment count as well, so the bad line is number 4.
    int rows;  // source lines shown
  } cases[] = {
      {kStart + "K" + kEnd + "\r\nnext\r\n", kEnd + " found before " + kStart + " in line 1.", 1},
      {"text\r\n\r\n; c\r\nbad " + kEnd + " \r\n", kStart + " Not found in line 4.", 4},
      {kStart + "K\r\nx" + kEnd + "\r\ny" + kEnd + "\r\n",
       kEnd + " found before " + kStart + " in line 3.", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    testkit::Board board;
    board.mkdir("HOST");
    // The help directory differs from the data directory, so a run that carried on after the error
    // would copy into HOST.
    MakeBoard(board, c.source, "C:\\HOST\\");
    board.write("HELP.IND", "old index");
    board.write("HELP.RND", "old lines");
    testkit::Session s(board);
    // An error in the source still ends with status 0; status 1 is for failed file operations.
    EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 0);
    // Source lines fill the rows from 5 on, then come two empty rows and the message. With one
    // line shown, rows 6 and 7 are empty and the message is on row 8.
    EXPECT_EQ(rowText(s.m(), 4 + c.rows + 1), "");
    EXPECT_EQ(rowText(s.m(), 4 + c.rows + 2), "");
    EXPECT_EQ(rowText(s.m(), 4 + c.rows + 3), c.message);
    EXPECT_EQ(testkit::cursor(s.m()).row, 25);
    const std::vector<pc::Tone>& tones = s.m().speaker.log();
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_EQ(tones[0].hz, 420);
    EXPECT_EQ(tones[1].hz, 1020);
    EXPECT_EQ(tones[2].hz, 420);
    EXPECT_EQ(tones[3].hz, 1020);
    EXPECT_EQ(board.read("HELP.IND"), "old index");
    EXPECT_EQ(board.read("HELP.RND"), "old lines");
    EXPECT_FALSE(board.exists("HOST/HELP.IND"));
    // The five entries are HOST, the configuration, HELP.TXT and the two old compiled files.
    // Counting them finds a leftover under any name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(board.dir()), {}), 5)
        << "no scratch file left";
  }
}

TEST(Guidepak, AtMost32767TextLines) {
  // The two counts lie on either side of the limit, the largest value of a signed 16-bit number.
  for (const int count : {32767, 32768}) {
    testkit::Board board;
    std::string source;
    // These lines stand outside any topic, yet each takes a record, so the limit is on the line
    // file and the index of the good run is empty.
    for (int i = 0; i < count; ++i) source += "x\r\n";
    MakeBoard(board, source);
    board.write("HELP.RND", "old lines");
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 0);
    if (count == 32767) {
      EXPECT_EQ(board.read("HELP.RND").size(), 32767u * 80);
      EXPECT_EQ(board.read("HELP.IND"), "");
    } else {
      EXPECT_EQ(rowText(s.m(), 21), "More than 32767 text lines in a help file, in line 32768.");
      EXPECT_EQ(board.read("HELP.RND"), "old lines");
    }
  }
}

TEST(Guidepak, StopsBeforeCompiling) {
  // The names follow the rule of the last four characters: AB.X and A.B have no more than four, so
  // no base is left. HELP.RND gives the base HELP, whose line file would be the source itself. An
  // empty file field means that no source is written.
  const struct {
    std::string arg, file, message;
  } cases[] = {
      {"NOPE", "", "File NOPE.TXT couldn't be found!  GUIDEPAK terminated."},
      {"AB.X", "AB.X",
       "The name AB.X leaves no name for the compiled files.  GUIDEPAK terminated."},
      {"A.B", "A.B", "The name A.B leaves no name for the compiled files.  GUIDEPAK terminated."},
      {"HELP.RND", "HELP.RND",
       "The help source HELP.RND cannot be compiled over itself.  GUIDEPAK terminated."},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    MakeBoard(board, "");
    const std::string text = kStart + "K\r\nx" + kEnd + "\r\n";
    if (!c.file.empty()) board.write(c.file, text);
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_guidepak, {c.arg}), 0);
    EXPECT_EQ(rowText(s.m(), 12), c.message);
    EXPECT_EQ(s.m().speaker.beeps(), 1);
    if (!c.file.empty()) {
      // The source must come through untouched, above all HELP.RND, which is also the name of an
      // output.
      EXPECT_EQ(board.read(c.file), text);
    }
    EXPECT_FALSE(board.exists("HELP.IND"));
  }
}

// ---- The sort ----------------------------------------------------------

// The stop comes below the "Sorting ..." line; the source lines shown
// before it, row 12's among them, stay in view.
// A message that may run on from one row into the next.
std::string TwoRows(pc::Machine& m, int row) {
  // cells gives the full 80 columns, blanks included, while rowText drops trailing ones. Using
  // rowText for the first row would lose a blank at the break and join two words.
  std::string text = testkit::cells(m, row, 1, 80) + rowText(m, row + 1);
  // For two empty rows find_last_not_of returns npos, and npos + 1 is 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Without a whole sorted file both old compiled files stay: no sort tool,
// one that writes nothing, one cut short. Each is a failed file operation:
// exit status 1, and no scratch file is left behind.
TEST(Guidepak, WithoutAWholeSortedFileTheOldFilesStay) {
  std::string comments;
  // Six comment lines move the topics down, so that "z" and its mark fall on row 12, the row on
  // which a stop before compiling writes its message. The ten source lines take rows 5 to 14,
  // which puts "Sorting ..." on row 16.
  for (int i = 1; i <= 6; ++i) comments += "; note " + std::to_string(i) + "\r\n";
  const std::string source = comments + kStart + "ZED\r\nz" + kEnd + "\r\n" + kStart +
                             "ALPHA\r\na" + kEnd + "\r\n";
  const std::string kept = "  HELP.IND and HELP.RND are kept as they were.  GUIDEPAK terminated.";
  // A stub gets the unsorted file as its first argument and the name to write as its second. Two
  // topics need 48 bytes, so 30 bytes are one whole record and a quarter of the next.
  const struct {
    std::string stub;  // the COLAT that runs; empty: none at all
    std::string message;
  } cases[] = {
      {"", "COLAT could not be found." + kept},
      {"exit 0", "The sort made no $$$$$$$$.TMP." + kept},
      {"head -c 30 \"$1\" > \"$2\"", "The sort made $$$$$$$$.TMP of 30 bytes." + kept},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    MakeBoard(board, source);
    board.write("HELP.IND", Entry("OLD", 1, 1));
    board.write("HELP.RND", Line("old"));
    // The stub that only exits writes nothing, so this file has to be gone before the sort starts
    // or it could pass for the sort's output.
    board.write("$$$$$$$$.TMP", Entry("STALE", 9, 9));  // an earlier run's sort output
    board.mkdir("bin");
    if (!c.stub.empty()) {
      board.write("bin/colat", "#!/bin/sh\n" + c.stub + "\n");
      // The stub is a shell script and needs the execute permission to be started.
      std::filesystem::permissions(board.path("bin/colat"), std::filesystem::perms::owner_all);
    }
    auto options = board.options();
    // Points the tool lookup at the board's own bin directory; otherwise an installed sort could
    // be found in the case that wants none.
    options.suiteBinDir = board.path("bin");
    testkit::Session s(options);
    EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 1) << c.message;
    EXPECT_EQ(rowText(s.m(), 12), "z" + kEnd);
    EXPECT_EQ(rowText(s.m(), 16), "Sorting ...");
    EXPECT_EQ(rowText(s.m(), 17), "");
    EXPECT_EQ(TwoRows(s.m(), 18), c.message);
    EXPECT_EQ(board.read("HELP.IND"), Entry("OLD", 1, 1));
    EXPECT_EQ(board.read("HELP.RND"), Line("old"));
    EXPECT_FALSE(board.exists("$$$$$$$$.TMP"));
    EXPECT_FALSE(board.exists("$$$$$$$$.IND"));
    EXPECT_TRUE(testkit::cursor(s.m()).visible);
  }
}

// A scratch file that a live run holds is never touched: the second run
// stops before it compiles anything.
TEST(Guidepak, AScratchFileOfALiveRunStopsTheSecondRun) {
  testkit::Board board;
  MakeBoard(board, kStart + "K\r\nx" + kEnd + "\r\n");
  board.write("$$$$$$$$.IND", "the live run's records");
  testkit::Session live(board);
  int error = 0;
  // The handle has to stay open until the second run is over, since closing it would give up the
  // share lock that protects the file.
  const auto held =
      live.m().dos.open("$$$$$$$$.IND", pc::Access::Read, pc::Share::DenyWrite, error);
  ASSERT_TRUE(held);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 1);
  // Row 7 is reached without a source line on the screen; the message is longer than 80 characters
  // and runs into row 8.
  EXPECT_EQ(TwoRows(s.m(), 7),
            "The sort's scratch file $$$$$$$$.IND couldn't be deleted.  GUIDEPAK terminated.");
  EXPECT_EQ(board.read("$$$$$$$$.IND"), "the live run's records");
  EXPECT_FALSE(board.exists("HELP.IND"));
}

// An earlier run's scratch file that cannot be deleted stops the run before
// anything is compiled.
TEST(Guidepak, AScratchFileThatCannotBeDeletedStopsFirst) {
  for (const std::string scratch : {"$$$$$$$$.TMP", "$$$$$$$$.IND"}) {
    testkit::Board board;
    MakeBoard(board, kStart + "K\r\nx" + kEnd + "\r\n");
    board.write("HELP.IND", Entry("OLD", 1, 1));
    board.write(scratch, "stale");
    // Removing the write permission makes the file read-only in the DOS sense, where a delete is
    // refused. POSIX itself would allow the delete, as it looks at the directory's permissions.
    std::filesystem::permissions(board.path(scratch), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 1);
    EXPECT_EQ(TwoRows(s.m(), 7),
              "The sort's scratch file " + scratch + " couldn't be deleted.  GUIDEPAK terminated.");
    EXPECT_EQ(rowText(s.m(), 5), "");  // no source line shown
    EXPECT_EQ(board.read("HELP.IND"), Entry("OLD", 1, 1));
    EXPECT_FALSE(board.exists("HELP.RND"));
    EXPECT_EQ(board.read(scratch), "stale");
  }
}

// The sorted index replaces the old one in one step; one that another
// program holds open stays, and so does the old line file.
TEST(Guidepak, AnIndexHeldOpenElsewhereIsKept) {
  testkit::Board board;
  MakeBoard(board, kStart + "ZED\r\nz" + kEnd + "\r\n" + kStart + "ALPHA\r\na" + kEnd + "\r\n");
  board.write("HELP.IND", Entry("OLD", 1, 1));
  board.write("HELP.RND", Line("old"));
  testkit::Session holder(board);
  int error = 0;
  // Even a reader that shares the file fully keeps it from being replaced. The handle must live
  // until the run has ended.
  const auto held = holder.m().dos.open("HELP.IND", pc::Access::Read, pc::Share::Shared, error);
  ASSERT_TRUE(held);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_guidepak, {"HELP"}), 1);
  // Four source lines put "Sorting ..." on row 10 and the message on row 12. It has 98 characters,
  // so it breaks after the "GU" of GUIDEPAK, and TwoRows puts it together again.
  EXPECT_EQ(TwoRows(s.m(), 12),
            "HELP.IND couldn't be replaced.  HELP.IND and HELP.RND are kept as they were.  "
            "GUIDEPAK terminated.");
  EXPECT_EQ(board.read("HELP.IND"), Entry("OLD", 1, 1));
  EXPECT_EQ(board.read("HELP.RND"), Line("old"));
  EXPECT_FALSE(board.exists("$$$$$$$$.TMP"));
  EXPECT_FALSE(board.exists("$$$$$$$$.IND"));
}

// The scratch files lie beside the compiled ones: a help source on another
// drive is sorted and renamed into place there.
TEST(Guidepak, ASourceOnAnotherDriveIsCompiledThere) {
  testkit::Board board, other;
  MakeBoard(board, "");
  other.write("HELP.TXT",
              kStart + "ZED\r\nz" + kEnd + "\r\n" + kStart + "ALPHA\r\na" + kEnd + "\r\n");
  auto options = board.options();
  // Gives the machine a second drive on a directory of its own, so a rename from one drive to the
  // other cannot pass unnoticed.
  options.dos.drives['D'] = other.dir();
  testkit::Session s(options);
  EXPECT_EQ(s.run(run_guidepak, {"D:\\HELP"}), 0);
  EXPECT_EQ(rowText(s.m(), 10), "Sorting ... Done.");
  // The index is in key order, while the line file keeps the order of the source: ALPHA comes
  // first but points to record 2.
  EXPECT_EQ(other.read("HELP.IND"), Entry("ALPHA", 2, 2) + Entry("ZED", 1, 1));
  EXPECT_EQ(other.read("HELP.RND"), Line("z") + Line("a"));
  for (const testkit::Board* b : {&board, &other})
    for (const char* scratch : {"$$$$$$$$.TMP", "$$$$$$$$.IND"}) EXPECT_FALSE(b->exists(scratch));
}

// ---- The copies --------------------------------------------------------

const std::string kSource = kStart + "K\r\nx" + kEnd + "\r\n";

// Compiles kSource with line 110 as given; the rows between "Sorting ...
// Done." and "GUIDEPAK completed.".
std::vector<std::string> CompileAndCopy(const testkit::Board& board, const std::string& line110,
                                        int status = 0) {
  MakeBoard(board, kSource, line110);
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_guidepak, {"HELP"}), status);
  std::vector<std::string> rows;
  // If the line is never found, r stops at 25, the second loop does not run, and the empty result
  // fails the comparison in each caller.
  int r = 1;
  while (r < 25 && rowText(s.m(), r) != "Sorting ... Done.") ++r;
  // Skips the "Sorting" row and the empty row after it. Without copies one empty row is left
  // before the closing message, so the result is a single empty string.
  for (r += 2; r < 25 && rowText(s.m(), r) != "GUIDEPAK completed."; ++r)
    rows.push_back(rowText(s.m(), r));
  return rows;
}

TEST(Guidepak, CopiesToTheHelpDirectoryWhenItIsNotTheDataDirectory) {
  testkit::Board board;
  board.mkdir("HOST");
  EXPECT_EQ(CompileAndCopy(board, "C:\\HOST\\"), (std::vector<std::string>{
                                                     "HELP.IND copied to C:\\HOST\\HELP.IND.",
                                                     "HELP.RND copied to C:\\HOST\\HELP.RND.",
                                                     "",
                                                 }));
  EXPECT_EQ(board.read("HOST/HELP.IND"), Entry("K", 1, 1));
  EXPECT_EQ(board.read("HOST/HELP.RND"), Line("x"));
  // With the help directory as the one target the compiled pair stays in the data directory too.
  EXPECT_TRUE(board.exists("HELP.IND"));
  EXPECT_TRUE(board.exists("HELP.RND"));
}

TEST(Guidepak, OnToHubhomeWhenItHoldsThisHelpAndTheSourceCopiesGo) {
  testkit::Board board;
  board.mkdir("HOST");
  // An index already in HUBHOME is what makes it a second target. The line file is copied there as
  // well, although no older one exists.
  board.write("HUBHOME/HELP.IND", "old");
  EXPECT_EQ(CompileAndCopy(board, "C:\\HOST\\"), (std::vector<std::string>{
                                                     "HELP.IND copied to C:\\HOST\\HELP.IND.",
                                                     "HELP.RND copied to C:\\HOST\\HELP.RND.",
                                                     "HELP.IND copied to C:\\HUBHOME\\HELP.IND.",
                                                     "HELP.RND copied to C:\\HUBHOME\\HELP.RND.",
                                                     "",
                                                 }));
  EXPECT_EQ(board.read("HUBHOME/HELP.IND"), Entry("K", 1, 1));
  EXPECT_EQ(board.read("HUBHOME/HELP.RND"), Line("x"));
  EXPECT_EQ(board.read("HOST/HELP.RND"), Line("x"));
  // Once both targets have their copies, the pair in the data directory is removed.
  EXPECT_FALSE(board.exists("HELP.IND"));
  EXPECT_FALSE(board.exists("HELP.RND"));
}

TEST(Guidepak, NoCopiesWhenTheHelpDirectoryIsTheDataDirectory) {
  testkit::Board board;
  // HUBHOME holds this help, but with equal directories the second round of copies is left out
  // along with the first.
  board.write("HUBHOME/HELP.IND", "old");
  // The closing empty line only.
  EXPECT_EQ(CompileAndCopy(board, "C:\\"), std::vector<std::string>{""});
  EXPECT_EQ(board.read("HUBHOME/HELP.IND"), "old");
  EXPECT_FALSE(board.exists("HUBHOME/HELP.RND"));
  EXPECT_TRUE(board.exists("HELP.IND"));
}

TEST(Guidepak, AFailedCopyIsReportedAndTheCompiledFilesStay) {
  testkit::Board board;
  board.write("HUBHOME/HELP.IND", "old");
  board.mkdir("HUBHOME/HELP.RND");  // cannot be replaced by a file
  // NOWHERE does not exist, so both copies to it fail, yet the two to HUBHOME are still tried and
  // one succeeds. Any failure gives status 1 and keeps the compiled files, which may be the sole
  // full set.
  EXPECT_EQ(CompileAndCopy(board, "C:\\NOWHERE\\", 1),
            (std::vector<std::string>{
                "HELP.IND could not be copied to C:\\NOWHERE\\HELP.IND.",
                "HELP.RND could not be copied to C:\\NOWHERE\\HELP.RND.",
                "HELP.IND copied to C:\\HUBHOME\\HELP.IND.",
                "HELP.RND could not be copied to C:\\HUBHOME\\HELP.RND.",
                "",
            }));
  EXPECT_EQ(board.read("HELP.IND"), Entry("K", 1, 1));
  EXPECT_EQ(board.read("HELP.RND"), Line("x"));
}

TEST(Guidepak, CompiledFilesThatAreTheHelpDirectorysCopiesStay) {
  testkit::Board board;
  board.write("HUBHOME/HELP.IND", "old");
  // The data directory spelled another way: the copies there are the files themselves.
  EXPECT_EQ(CompileAndCopy(board, "c:\\").size(), 5u);
  EXPECT_EQ(board.read("HUBHOME/HELP.IND"), Entry("K", 1, 1));
  // Removing the compiled pair, as after the copies to HOST and HUBHOME, would delete the help
  // directory's own files here.
  EXPECT_EQ(board.read("HELP.IND"), Entry("K", 1, 1));
  EXPECT_EQ(board.read("HELP.RND"), Line("x"));
}

}  // namespace
