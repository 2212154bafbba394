/*
 * Checks a program that compares the files of a download path with the catalogue DIR.IND and
 * offers to delete the unlisted ones. Most tests run it whole through run_pathscan; the others
 * call the scan, the lookup or the report directly. A test first writes the board's files and
 * configuration, then creates the Session, and only then installs keys, because SetLateKeys
 * replaces the session's key source. Runs that scan need that source: the scan tests for a waiting
 * key between files, and plainly scripted replies would be taken as a request to stop.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "catalog/catalog_records.h"
#include "catalog/pathscan.h"
#include "catalog/tests/pathscan_late_key.h"
#include "lib/strings.h"
#include "testkit/board.h"
#include "testkit/screen.h"

// Declared by hand at global scope. Inside the unnamed namespace below it would name a different
// function, and the tests would not link.
int run_pathscan(pc::Machine& m, const std::vector<std::string>& args);

namespace {

using namespace korven;
using catalog_test::SetLateKeys;

// DIR.IND of the names as the catalogue would hold them, in name order.
std::string DirIndex(std::vector<std::string> names) {
  // The lookup bisects the index, so records out of name order would make listed names look
  // missing.
  std::sort(names.begin(), names.end());
  std::string bytes;
  int16_t rec = 3;
  for (const std::string& n : names) {
    DirIndexRecord r;
    r.SetFileName(n);
    r.SetFirstRec(rec++);
    r.SetCategory("UT");
    bytes += r.Bytes();
  }
  return bytes;
}

// A board with DIR.IND (padded names) and the download directory DL.
void MakeBoard(testkit::Board& board, const std::vector<std::string>& catalogued,
               const std::vector<std::string>& files, const std::string& line25 = "C:\\DL") {
  // The index holds names padded to 12 characters, as in "lower    zip": the name filled to 8, a
  // blank, then the extension. The files on disk keep the dotted form.
  std::vector<std::string> padded;
  for (const std::string& n : catalogued) padded.push_back(DirName(n));
  board.write("DIR.IND", DirIndex(padded));
  board.mkdir("DL");
  for (const std::string& f : files) board.write("DL/" + f, "data of " + f);
  auto lines = testkit::Board::standardConfig();
  lines[25] = line25;
  board.config(lines, 150);
}

// The attributes agree with the colours: 0x17 is background 1 and foreground 7, and 0x71 is the
// same pair swapped.
pathscan::Settings PlainSettings() {
  pathscan::Settings s;
  s.textFg = 7;
  s.textBg = 1;
  s.textAttr = 0x17;
  s.reverseAttr = 0x71;
  return s;
}

// Both ends are included, so 3 to 12 gives ten rows.
std::vector<std::string> Rows(const pc::Machine& m, int from, int to) {
  std::vector<std::string> rows;
  for (int r = from; r <= to; ++r) rows.push_back(testkit::rowText(m, r));
  return rows;
}

TEST(Pathscan, MenuOfLine25AndTheLine148FileAndTheChoicesThatEnd) {
  for (const char* reply : {"0", "-1", "6", ""}) {
    testkit::Board board;
    MakeBoard(board, {}, {}, "C:\\DL1\\;C:\\DL2; C:\\DL3\\");
    board.write("PATHS.LST", "C:\\MORE1\\\r\nC:\\MORE2\r\n");
    auto lines = testkit::Board::standardConfig();
    lines[25] = "C:\\DL1\\;C:\\DL2; C:\\DL3\\";
    lines[148] = "PATHS.LST";
    board.config(lines, 148);
    testkit::Session s(board, std::string(reply) + "{Enter}");
    EXPECT_EQ(s.run(run_pathscan), 0);
    // After the empty reply the prompt ends in a blank, which rowText does not return; Trim takes
    // it off the expected text too.
    const std::vector<std::string> expected = {
        "You have configured the following DL paths:",
        "",
        " 1: C:\\DL1\\",
        " 2: C:\\DL2\\",  // the backslash added to line 25's paths only
        " 3: C:\\DL3\\",
        " 4: C:\\MORE1\\",
        " 5: C:\\MORE2",
        "",
        Trim("Enter path number to check (0 to end) " + std::string(reply)),
        "",
    };
    EXPECT_EQ(Rows(s.m(), 3, 12), expected) << reply;
    EXPECT_EQ(testkit::rowText(s.m(), 1).find("PATHSCAN"), 35u);
    EXPECT_TRUE(s.m().speaker.log().empty());
  }
}

TEST(Pathscan, LinesMarkersAndTheListOfOneScan) {
  testkit::Board board;
  // The catalogue holds one name in lower case, as typed: it is never found.
  board.write("DIR.IND", DirIndex({DirName("A.ZIP"), DirName("C.ZIP"), "lower    zip"}));
  board.mkdir("DL");
  for (const char* f : {"A.ZIP", "B.ZIP", "C.ZIP", "LOWER.ZIP", "RO.ZIP"})
    board.write(std::string("DL/") + f, "x");
  // RO.ZIP is not in the index either, so its missing write permission is all that keeps it out of
  // notFound.
  chmod(board.path("DL/RO.ZIP").c_str(), 0444);
  testkit::Session s(board);
  SetLateKeys(s.m(), "");
  const pathscan::Settings settings = PlainSettings();
  PrintLine out{print_line::kStandard, 2, settings.textAttr};
  const pathscan::ScanResult r = pathscan::ScanPath(s.m(), settings, "C:\\DL\\", true, out);

  EXPECT_EQ(r.scanned, 5);
  EXPECT_EQ(r.notFound, (std::vector<std::string>{"B.ZIP", "LOWER.ZIP"}));
  const std::vector<std::string> expected = {
      "A.ZIP        found.",
      "B.ZIP        NOT  found.",
      "C.ZIP        found.",
      "LOWER.ZIP    NOT  found.",
      "RO.ZIP       found.",  // read-only: counted as found, never offered for deletion
  };
  EXPECT_EQ(Rows(s.m(), 2, 6), expected);
  // Five lines printed from row 2 on leave row 7 as the next one.
  EXPECT_EQ(out.row, 7);
  // The reversed field is " NOT " with a blank on either side: the word stands in columns 14-16
  // and the field covers 13-17. Row 3 is B.ZIP's.
  for (int col = 13; col <= 17; ++col) EXPECT_EQ(testkit::attrAt(s.m(), 3, col), 0x71) << col;
  EXPECT_EQ(testkit::attrAt(s.m(), 3, 18), 0x17);
  EXPECT_EQ(testkit::attrAt(s.m(), 2, 13), 0x17);
  // With printing on, the path is written first and then only the unlisted names.
  EXPECT_EQ(board.read("LPT1.TXT"), "\r\nC:\\DL\\\r\nB.ZIP\r\nLOWER.ZIP\r\n");
}

TEST(Pathscan, BisectionFindsEveryNameOfIndexesOfEachSize) {
  // Sizes 0 to 9 take the bisection through empty, odd and even ranges. Names carry even numbers,
  // so for n = 3 the index holds F10, F12 and F14, while F11 and F13 fall between records and F15
  // past the last.
  for (int n = 0; n <= 9; ++n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(DirName("F" + std::to_string(10 + 2 * i) + ".ZIP"));
    testkit::Board board;
    board.write("DIR.IND", DirIndex(names));
    testkit::Session s(board);
    auto index = pc::RecordFile::openRead(s.m().dos, "DIR.IND", 18, pc::Share::Shared);
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(pathscan::FindInDirIndex(*index, "F" + std::to_string(10 + 2 * i) + ".ZIP"))
          << n << " " << i;
      EXPECT_FALSE(pathscan::FindInDirIndex(*index, "F" + std::to_string(11 + 2 * i) + ".ZIP"));
    }
    // These two sort before and after the F names, so the search must stop at either end, and at
    // once when the index is empty.
    EXPECT_FALSE(pathscan::FindInDirIndex(*index, "A.ZIP"));
    EXPECT_FALSE(pathscan::FindInDirIndex(*index, "Z.ZIP"));
  }
}

TEST(Pathscan, OneUnlistedFileIsDeletedOnYes) {
  testkit::Board board;
  MakeBoard(board, {"A.ZIP"}, {"A.ZIP", "X.ZIP"});
  testkit::Session s(board);
  // The replies in order: path 1, no printer, delete, no other path.
  SetLateKeys(s.m(), "1{Enter}nYn");
  EXPECT_EQ(s.run(run_pathscan), 0);
  const std::vector<std::string> expected = {
      "",
      "2 files were checked.",
      " 1 wasn't found in your DIR file.",
      "",
      "X.ZIP",
      "",
      "Delete this file (y/N) ? Yes",
      "C:\\DL\\X.ZIP deleted.",
      "",
      "Check another path (Y/n) ? No",
      "",
  };
  EXPECT_EQ(Rows(s.m(), 2, 12), expected);
  // Column 21 is the N of "(y/N)". 0x97 is the text attribute 0x17 with the blink bit 0x80 added.
  EXPECT_EQ(testkit::attrAt(s.m(), 8, 21), 0x97);  // the blinking default
  EXPECT_EQ(testkit::attrAt(s.m(), 8, 22), 0x17);
  EXPECT_FALSE(board.exists("DL/X.ZIP"));
  EXPECT_TRUE(board.exists("DL/A.ZIP"));
  // Without the printer not even the path heading is written.
  EXPECT_FALSE(board.exists("LPT1.TXT"));
}

TEST(Pathscan, EnterKeepsTheFilesAndEnterChecksAnotherPath) {
  testkit::Board board;
  MakeBoard(board, {}, {"X.ZIP", "Y.ZIP"});
  testkit::Session s(board);
  // After the path number, three bare Enters take the defaults: no printer, keep the files, check
  // another path. The 0 then ends the second menu.
  SetLateKeys(s.m(), "1{Enter}{Enter}{Enter}{Enter}0{Enter}");
  EXPECT_EQ(s.run(run_pathscan), 0);
  // Started over: the screen cleared, the title drawn, the menu anew.
  EXPECT_EQ(testkit::rowText(s.m(), 3), "You have configured the following DL paths:");
  EXPECT_EQ(testkit::rowText(s.m(), 5), " 1: C:\\DL\\");
  EXPECT_EQ(testkit::rowText(s.m(), 7), "Enter path number to check (0 to end) 0");
  EXPECT_EQ(testkit::rowText(s.m(), 9), "");
  EXPECT_TRUE(board.exists("DL/X.ZIP"));
  EXPECT_TRUE(board.exists("DL/Y.ZIP"));
}

TEST(Pathscan, SummariesOfManyAndOfNone) {
  struct Case {
    std::vector<std::string> catalogued;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {{}, {"2 files were checked.", " 2 weren't found in your DIR file.", "", "X.ZIP", "Y.ZIP",
            "", "Delete these files (y/N) ? No", "", "Check another path (Y/n) ? No"}},
      {{"X.ZIP", "Y.ZIP"},
       {"2 files were checked.", "All were found in your DIR file.", "", "",
        "Check another path (Y/n) ? No", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    testkit::Board board;
    MakeBoard(board, c.catalogued, {"X.ZIP", "Y.ZIP"});
    testkit::Session s(board);
    // When no file is unlisted the delete question is not asked, so one reply fewer is needed.
    SetLateKeys(s.m(), c.catalogued.empty() ? "1{Enter}nnn" : "1{Enter}nn");
    EXPECT_EQ(s.run(run_pathscan), 0);
    EXPECT_EQ(Rows(s.m(), 3, 11), c.rows);
  }
}

TEST(Pathscan, AKeyStopsTheScanAfterTheCurrentFile) {
  testkit::Board board;
  MakeBoard(board, {}, {"F1.ZIP", "F2.ZIP", "F3.ZIP", "F4.ZIP", "F5.ZIP"});
  testkit::Session s(board);
  // The first test for a key comes after the second file; the key shows at the second test.
  SetLateKeys(s.m(), "1{Enter}n{Enter}n", 2);
  EXPECT_EQ(s.run(run_pathscan), 0);
  // The first test follows F2 and the second follows F3, so F3 is still counted and F4 and F5 are
  // not looked at.
  EXPECT_EQ(testkit::rowText(s.m(), 3), "3 files were checked.");
  EXPECT_EQ(testkit::rowText(s.m(), 4), " 3 weren't found in your DIR file.");
  EXPECT_EQ(testkit::rowText(s.m(), 8), "F3.ZIP");
  EXPECT_EQ(testkit::rowText(s.m(), 9), "");
}

TEST(Pathscan, Past1500UnlistedFilesEachFurtherOneIsReportedUnderItsLine) {
  testkit::Board board;
  board.write("DIR.IND", "");
  board.mkdir("DL");
  // Adding 10000 keeps the numbers at five digits, so name order is number order and the 1500th
  // file is F11500.
  for (int i = 1; i <= 1502; ++i) board.write("DL/F" + std::to_string(i + 10000) + ".TXT", "");
  testkit::Session s(board);
  SetLateKeys(s.m(), "");
  const pathscan::Settings settings = PlainSettings();
  PrintLine out{print_line::kStandard, 2, settings.textAttr};
  const pathscan::ScanResult r = pathscan::ScanPath(s.m(), settings, "C:\\DL\\", false, out);
  EXPECT_EQ(r.scanned, 1502);
  // Files past the limit still count as scanned but are not kept in the list, so the delete
  // question cannot cover them. The assertion also guards back() below against an empty vector.
  ASSERT_EQ(r.notFound.size(), 1500u);
  EXPECT_EQ(r.notFound.back(), "F11500.TXT");
  const std::vector<std::string> expected = {
      "F11500.TXT   NOT  found.",
      "F11501.TXT   found.",
      "Maximum of 1500 files not found exceeded!",
      "F11502.TXT   found.",
      "Maximum of 1500 files not found exceeded!",
      "",
  };
  EXPECT_EQ(Rows(s.m(), 19, 24), expected);
}

TEST(Pathscan, AFileThatCannotBeDeletedEndsTheRun) {
  testkit::Board board;
  board.mkdir("DL");
  testkit::Session s(board);
  SetLateKeys(s.m(), "Y");
  // The report starts at the cursor; from row 2 its delete question lands on row 8, as in a whole
  // run.
  s.m().con.locate(2, 1);
  pathscan::ScanResult gone;
  gone.scanned = 1;
  gone.notFound = {"GONE.ZIP"};
  // The file was never created, so the delete must fail. Called without Session::run, the report's
  // exit arrives here as an exception, and a normal return counts as a failure.
  try {
    pathscan::ReportAndOfferDelete(s.m(), PlainSettings(), "C:\\DL\\", gone);
    ADD_FAILURE() << "the run went on";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(testkit::rowText(s.m(), 8), "Delete this file (y/N) ? Yes");
  EXPECT_EQ(testkit::rowText(s.m(), 9),
            "C:\\DL\\GONE.ZIP couldn't be deleted (it is gone)!  PATHSCAN terminated.");
  EXPECT_FALSE(s.m().speaker.log().empty());
}

// Names a DOS program could not spell stay out of the scan: it sees only
// what the platform's directory search lists.
TEST(Pathscan, OnlyValidDosNamesAreScanned) {
  testkit::Board board;
  // Only the first two names fit 8.3, and lower.zip is listed in capitals. The others have a
  // blank, too long a name or extension, a forbidden character, a second dot, or the device name
  // NUL.
  MakeBoard(board, {}, {"GOOD.ZIP", "lower.zip", "Long Name.zip", "TOOLONGNAME.ZIP", "A+B.ZIP",
                        "X;Y.TXT", "TWO.DOTS.TXT", "EXT.LONG", "NUL.TXT"});
  testkit::Session s(board);
  SetLateKeys(s.m(), "");
  const pathscan::Settings settings = PlainSettings();
  PrintLine out{print_line::kStandard, 2, settings.textAttr};
  const pathscan::ScanResult r = pathscan::ScanPath(s.m(), settings, "C:\\DL\\", false, out);
  std::vector<std::string> listed = r.notFound;
  // Sorted so that the check does not depend on the order of the directory search.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"GOOD.ZIP", "LOWER.ZIP"}));
}

// A path from the line-148 file is used as typed, so one ending in "A*" makes
// the names it finds into "C:\DL\A*AB.ZIP": the delete takes that name as
// it stands and never deletes what the wildcard would match.
TEST(Pathscan, ADeleteNeverExpandsAWildcard) {
  testkit::Board board;
  MakeBoard(board, {}, {"AB.ZIP", "AC.ZIP", "B.ZIP"});
  board.write("PATHS.LST", "C:\\DL\\A*\r\n");
  auto lines = testkit::Board::standardConfig();
  lines[25] = "";
  lines[148] = "PATHS.LST";
  board.config(lines, 150);
  // Taken after the last write to the board, so the comparison at the end shows that AB.ZIP and
  // AC.ZIP both survived.
  const auto before = board.files();
  testkit::Session s(board);
  SetLateKeys(s.m(), "1{Enter}nY");
  EXPECT_EQ(s.run(run_pathscan), 1);
  EXPECT_EQ(Rows(s.m(), 3, 5), (std::vector<std::string>{"2 files were checked.",
                                                         " 2 weren't found in your DIR file.", ""}));
  const std::string stop = testkit::rowText(s.m(), 10);
  EXPECT_EQ(stop.rfind("C:\\DL\\A*AB.ZIP couldn't be deleted", 0), 0u) << stop;
  EXPECT_NE(stop.find("PATHSCAN terminated."), std::string::npos) << stop;
  EXPECT_EQ(board.files(), before);
}

// An empty field of line 25 becomes "\": the root of the drive that the
// board maps, wherever the current directory is, never Linux's own root.
TEST(Pathscan, AnEmptyLine25FieldIsTheMappedDrivesRoot) {
  testkit::Board board;
  MakeBoard(board, {"KORVEN.CFG"}, {});
  board.write("ROOT.ZIP", "r");
  // A decoy: scanning the current directory instead of the root would list this file.
  board.write("SUB/INSUB.ZIP", "s");
  auto lines = testkit::Board::standardConfig();
  // The trailing semicolon leaves an empty second field, which is path 2 in the menu.
  lines[25] = "C:\\DL\\;";
  lines[32] = "C:\\";
  board.config(lines, 150);
  board.write("SUB/KORVEN.CFG", board.read("KORVEN.CFG"));
  pc::MachineOptions o = board.options();
  o.dos.cwd = board.path("SUB");
  testkit::Session s(o);
  SetLateKeys(s.m(), "2{Enter}nnn");
  EXPECT_EQ(s.run(run_pathscan), 0);
  // DIR.IND is in the catalogue; KORVEN.CFG is; ROOT.ZIP is not.
  EXPECT_EQ(Rows(s.m(), 3, 8), (std::vector<std::string>{"3 files were checked.",
                                                         " 2 weren't found in your DIR file.", "",
                                                         "DIR.IND", "ROOT.ZIP", ""}));
}

// Keys for the reads that wait; when the printer question is asked, another
// program takes DIR.IND unshared, as LISTVRFY does.
class HoldIndexAtPrinterQuestion : public pc::KeySource {
 public:
  // A second Dos over the same board, so its open file meets the program's own open as another
  // program's would.
  explicit HoldIndexAtPrinterQuestion(const testkit::Board& board) : other_(board.options().dos) {}
  std::optional<pc::Key> next(bool block) override {
    if (!block) return std::nullopt;
    // Only waiting reads are counted: the first two are the path number and its Enter, the third
    // is the printer question. By then the start-up check for DIR.IND has passed, and the scan has
    // not yet opened it.
    if (++reads_ == 3) {
      int error = 0;
      // Kept in a member because the exclusive hold must outlast this call; a local would close
      // the file before the scan tries it.
      held_ = other_.open("C:\\DIR.IND", pc::Access::Read, pc::Share::Exclusive, error);
      return pc::charKey('n');
    }
    if (reads_ == 1) return pc::charKey('1');
    if (reads_ == 2) return pc::Key{'\r', 0x1C};
    return std::nullopt;
  }

 private:
  pc::Dos other_;
  std::unique_ptr<pc::DosFile> held_;
  int reads_ = 0;
};

TEST(Pathscan, AnIndexThatCannotBeOpenedForTheScanStopsWithStatusOne) {
  testkit::Board board;
  MakeBoard(board, {"A.ZIP"}, {"A.ZIP", "X.ZIP"});
  testkit::Session s(board);
  s.m().setKeys(std::make_unique<HoldIndexAtPrinterQuestion>(board));
  EXPECT_EQ(s.run(run_pathscan), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 12),
            "Cannot open DIR.IND: access was denied.  PATHSCAN terminated.");
  EXPECT_TRUE(board.exists("DL/X.ZIP"));
}

TEST(Pathscan, StopsBeforeAnyMenu) {
  struct Case {
    int line25Fields;
    bool dirIndex;
    int row;
    std::string text;
  };
  for (const Case& c :
       {Case{100, true, 12, "You have too many download paths!  Only 99 are allowed."},
        Case{3, false, 12, "File C:\\HOST\\DIR.IND couldn't be found!  PATHSCAN terminated."}}) {
    testkit::Board board;
    if (c.dirIndex) board.write("HOST/DIR.IND", "");
    auto lines = testkit::Board::standardConfig();
    for (int i = 0; i < c.line25Fields; ++i) lines[25] += "D" + std::to_string(i) + ";";
    // A trailing semicolon would add an empty field, which counts as a path of its own.
    lines[25].pop_back();
    lines[32] = "C:\\HOST\\";
    board.config(lines, 150);
    testkit::Session s(board, "1{Enter}");
    // Both stops end with status 0, unlike the failures once a path has been chosen, which give 1.
    EXPECT_EQ(s.run(run_pathscan), 0);
    EXPECT_EQ(testkit::rowText(s.m(), c.row), c.text);
    // Row 3 is where the menu's heading would stand.
    EXPECT_EQ(testkit::rowText(s.m(), 3), "");
  }
}

}  // namespace
