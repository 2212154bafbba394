// The catalogue checker: the names found in the download paths, the lookup
// of every DIR.IND entry, the screen, the printer and the missing-files list.
#include "catalog/listvrfy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "lib/screen.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/keys_script.h"
#include "testkit/screen.h"

namespace {

namespace fs = std::filesystem;
using testkit::rowText;

// A DIR.IND record: the 12-byte name, FirstRec 3, no continuation, category UT.
std::string IndexRecord(const std::string& name) {
  return name + std::string("\x03\x00\x00\x00UT", 6);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Keys typed ahead are taken first; once they are used up, a test for a
// waiting key finds one only at its `haltAt`th asking. onPoll sees every
// asking (its number), before the answer.
class LateKey : public pc::KeySource {
 public:
  LateKey(std::string_view typed, int haltAt, std::function<void(int)> onPoll = {})
      : typed_(testkit::keys(typed)), haltAt_(haltAt), onPoll_(std::move(onPoll)) {}
  std::optional<pc::Key> next(bool block) override {
    if (!typed_.empty()) {
      const pc::Key k = typed_.front();
      typed_.pop_front();
      return k;
    }
    if (block) return std::nullopt;
    ++polls_;
    if (onPoll_) onPoll_(polls_);
    if (polls_ == haltAt_) return pc::charKey('x');
    return std::nullopt;
  }

 private:
  std::deque<pc::Key> typed_;
  int haltAt_, polls_ = 0;
  std::function<void(int)> onPoll_;
};

// Download paths C:\DL1\ (FOO.ZIP, BAR.ARC) and C:\DL2\ (BAZ.TXT,
// read-only); DIR.IND in C:\HOST\; the board's root is the current directory.
struct ListvrfyBoard {
  testkit::Board board;
  std::map<int, std::string> cfg = Defaults();
  std::unique_ptr<testkit::Session> session;

  static std::map<int, std::string> Defaults() {
    std::map<int, std::string> c = testkit::Board::standardConfig();
    c[25] = "C:\\DL1\\;C:\\DL2\\";
    c[32] = "C:\\HOST\\";
    return c;
  }

  ListvrfyBoard() {
    board.mkdir("HOST");
    board.write("DL1/FOO.ZIP", "foo");
    board.write("DL1/BAR.ARC", "bar");
    board.write("DL2/BAZ.TXT", "baz");
    fs::permissions(board.path("DL2/BAZ.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  }

  void Index(const std::vector<std::string>& names) const {
    std::string bytes;
    for (const std::string& n : names) bytes += IndexRecord(n);
    board.write("HOST/DIR.IND", bytes);
  }

  pc::Machine& Prepare(const std::string& keys, const std::string& binDir = "") {
    board.config(cfg, 148);
    pc::MachineOptions o = board.options();
    if (!binDir.empty()) o.suiteBinDir = binDir;
    session = std::make_unique<testkit::Session>(o, keys);
    return session->m();
  }
  int Run(const std::string& keys, const std::string& binDir = "") {
    Prepare(keys, binDir);
    return session->run(run_listvrfy);
  }
  int Run(std::unique_ptr<pc::KeySource> keys) {
    Prepare("").setKeys(std::move(keys));
    return session->run(run_listvrfy);
  }
  pc::Machine& m() { return session->m(); }

  void ExpectNoScratchFiles() const {
    for (const char* name : {"TEMPDIR.$$1", "TEMPDIR.$$2", "TEMPDIR.BIN"})
      EXPECT_FALSE(board.exists(name)) << name;
  }
};

const std::vector<std::string> kCatalogue = {"BAR      ARC", "BAZ      TXT", " SKIPPED    ",
                                             "FOO      ZIP", "GONE     ZIP", "foo      zip"};

TEST(Listvrfy, FileOptionWritesTheMissingEntriesInIndexOrder) {
  ListvrfyBoard b;
  b.Index(kCatalogue);
  std::vector<std::string> checkRows;
  auto keys = std::make_unique<LateKey>("Fmissing.lst{Enter}", 0, [&](int poll) {
    if (poll != 6) return;
    for (int r = 1; r <= 25; ++r) checkRows.push_back(rowText(b.m(), r));
  });
  ASSERT_EQ(b.Run(std::move(keys)), 0);

  // The read-only BAZ.TXT counts as found; the lower-case name never does;
  // the record with a blank first character is passed over.
  EXPECT_EQ(b.board.read("missing.lst"), "GONE     ZIP\r\nfoo      zip\r\n");
  b.ExpectNoScratchFiles();

  // The check's own screen, as the last record is reached: the title bar
  // drawn again, a line per tested entry from row 3, the halt line.
  ASSERT_EQ(checkRows.size(), 25u);
  EXPECT_EQ(checkRows[0], std::string(34, ' ') + " LISTVRFY");
  EXPECT_EQ(checkRows[2], "BAR      ARC found.");
  EXPECT_EQ(checkRows[3], "BAZ      TXT found.");
  EXPECT_EQ(checkRows[4], "FOO      ZIP found.");
  EXPECT_EQ(checkRows[5], "GONE     ZIP NOT found.");
  EXPECT_EQ(checkRows[6], "");
  EXPECT_EQ(checkRows[24], std::string(27, ' ') + " Press ANY Key to Halt");

  // The summary moved the whole screen on: seven lines end on row 25.
  std::vector<std::string> expected(25);
  expected[18] = "LISTVRFY completed.  5 files were checked.  2 were missing.";
  expected[20] = "The following file(s) couldn't be found in your download paths:";
  expected[22] = "GONE     ZIP";
  expected[23] = "foo      zip";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(b.m(), r), expected[r - 1]) << "row " << r;
  EXPECT_FALSE(b.board.exists("LPT1.TXT"));
}

TEST(Listvrfy, ATornLastIndexRecordIsCheckedAsItReads) {
  // 31 bytes: the second record ends after its name's last byte and one
  // more; it reads with zero bytes in the rest and counts as a record.
  struct Case {
    std::string last;
    const char* message;
  } cases[] = {{"FOO      ZIP\x03", "LISTVRFY completed.  2 files were checked."},
               {"GONE     ZIP\x03", "LISTVRFY completed.  2 files were checked.  1 was missing."}};
  for (const Case& c : cases) {
    ListvrfyBoard b;
    b.board.write("HOST/DIR.IND", IndexRecord("BAR      ARC") + c.last);
    ASSERT_EQ(b.Run("x"), 0);
    bool summary = false;
    for (int r = 1; r <= 25; ++r) summary = summary || rowText(b.m(), r) == c.message;
    EXPECT_TRUE(summary) << c.message;
  }
}

// A failed write of the list stops the run after the names are shown, and
// leaves no list.
TEST(Listvrfy, AFailedListWriteStopsAfterTheNamesAreShown) {
  bool listFailed = false;
  for (int n = 1; n <= 8 && !listFailed; ++n) {
    ListvrfyBoard b;
    b.Index(kCatalogue);
    pc::Machine& m = b.Prepare("Fmissing.lst{Enter}");
    m.dos.failWriteAfter(n);
    const int status = b.session->run(run_listvrfy);
    if (!m.dos.faultFired() || m.dos.faultedName() != "missing.lst") continue;
    listFailed = true;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(rowText(m, 21), "The following file(s) couldn't be found in your download paths:");
    EXPECT_EQ(rowText(m, 23), "GONE     ZIP");
    EXPECT_EQ(rowText(m, 24), "foo      zip");
    EXPECT_EQ(rowText(m, 12), "Cannot write missing.lst: the disk is full.  LISTVRFY terminated.");
    EXPECT_FALSE(b.board.exists("missing.lst"));
    b.ExpectNoScratchFiles();
  }
  EXPECT_TRUE(listFailed);
}

TEST(Listvrfy, PrinterOptionPrintsTheList) {
  ListvrfyBoard b;
  b.Index({"FOO      ZIP", "GONE     ZIP"});
  ASSERT_EQ(b.Run("p"), 0);
  EXPECT_EQ(b.board.read("LPT1.TXT"),
            Lines({"The following file(s) couldn't be found in your download paths:", "",
                   "GONE     ZIP"}));
  b.ExpectNoScratchFiles();
}

TEST(Listvrfy, AListFileThatCannotBeMadeStops) {
  ListvrfyBoard b;
  b.Index({"GONE     ZIP"});
  ASSERT_EQ(b.Run("FC:\\NODIR\\MISSING.LST{Enter}"), 1);
  const std::string stop = testkit::cells(b.m(), 12, 1, 160);
  EXPECT_EQ(stop.find("Cannot create C:\\NODIR\\MISSING.LST"), 0u) << stop;
  EXPECT_NE(stop.find("LISTVRFY terminated."), std::string::npos) << stop;
  b.ExpectNoScratchFiles();
}

TEST(Listvrfy, NothingMissingGivesAnEmptyListAndPraise) {
  ListvrfyBoard b;
  b.Index({"BAR      ARC", "FOO      ZIP"});
  b.board.write("OLD.LST", "stale\r\n");
  ASSERT_EQ(b.Run("FOLD.LST{Enter}"), 0);
  EXPECT_TRUE(b.board.exists("OLD.LST"));
  EXPECT_EQ(b.board.read("OLD.LST"), "");
  EXPECT_EQ(rowText(b.m(), 22), "LISTVRFY completed.  2 files were checked.");
  EXPECT_EQ(rowText(b.m(), 24),
            "All the files in your DIR exist in your download paths.  Good management!");
}

TEST(Listvrfy, EscAsTheFirstKeyEndsBeforeAnythingIsMade) {
  ListvrfyBoard b;
  b.Index(kCatalogue);
  ASSERT_EQ(b.Run("{Esc}"), 0);
  b.ExpectNoScratchFiles();
  EXPECT_EQ(rowText(b.m(), 3),
            "LISTVRFY will read your C:\\HOST\\DIR.IND file and check to see if each");
  EXPECT_EQ(rowText(b.m(), 4), "entry file exists in one of your download paths.");
  EXPECT_EQ(rowText(b.m(), 6),
            "Press P to dump the list of missing files to your printer, F to dump to a file,");
  EXPECT_EQ(rowText(b.m(), 7),
            "ESC to quit or any other key to start.  Press any key during execution to abort.");
  EXPECT_EQ(rowText(b.m(), 9), "");
}

TEST(Listvrfy, AKeyDuringTheCheckStopsItAtOnce) {
  ListvrfyBoard b;
  b.Index({"GONE     ZIP", "FOO      ZIP", "LOST     ZIP", "LATE     ZIP"});
  // The third asking comes with the third record: two are tested.
  ASSERT_EQ(b.Run(std::make_unique<LateKey>("Fmissing.lst{Enter}", 3)), 0);
  EXPECT_EQ(b.board.read("missing.lst"), "GONE     ZIP\r\n");
  EXPECT_EQ(rowText(b.m(), 20), "LISTVRFY completed.  2 files were checked.  1 was missing.");
  b.ExpectNoScratchFiles();
}

// More missing entries than the list holds: all are counted and shown, the
// first thousand are listed, and the list says so.
TEST(Listvrfy, TheListHoldsTheFirstThousandMissing) {
  ListvrfyBoard b;
  std::vector<std::string> names;
  for (int i = 0; i < 1200; ++i) {
    char name[13];
    std::snprintf(name, sizeof name, "N%04d    ZIP", i);
    names.push_back(name);
  }
  names.push_back("FOO      ZIP");  // found after the thousandth missing: still checked
  b.Index(names);
  ASSERT_EQ(b.Run("Fmissing.lst{Enter}"), 0);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += names[std::size_t(i)] + "\r\n";
  EXPECT_EQ(b.board.read("missing.lst"), expected);
  EXPECT_EQ(rowText(b.m(), 23), "N0999    ZIP");
  EXPECT_EQ(rowText(b.m(), 24), "Only the first 1000 of 1200 missing files are listed.");
}

// Only names a DOS program could spell are found, and an empty field of
// line 25 is the current directory, not the drive's root.
TEST(Listvrfy, OnlyValidDosNamesOfTheCurrentDirectoryForAnEmptyField) {
  testkit::Board board;
  board.write("ROOT.ZIP", "r");
  for (const char* name : {"SUB/IN.ZIP", "SUB/lower.zip", "SUB/Long Name.zip", "SUB/A+B.ZIP",
                           "SUB/TOOLONGNAME.ZIP", "SUB/TWO.DOTS.TXT", "SUB/NUL.TXT"})
    board.write(name, "x");
  pc::MachineOptions o = board.options();
  o.dos.cwd = board.path("SUB");
  testkit::Session s(o);
  EXPECT_EQ(korven::listvrfy::CollectFoundNames(s.m(), {""}).count, 3);
  std::vector<std::string> found;
  for (std::size_t at = 0; at < board.read("SUB/TEMPDIR.$$1").size(); at += 14)
    found.push_back(board.read("SUB/TEMPDIR.$$1").substr(at, 12));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"IN       ZIP", "LOWER    ZIP", "TEMPDIR  $$1"}));
}

TEST(Listvrfy, SummaryWording) {
  struct Case {
    int64_t tested, missing;
    std::string line;
  };
  for (const Case& c : {Case{12, 3, "LISTVRFY completed.  12 files were checked.  3 were missing."},
                        Case{1, 1, "LISTVRFY completed.  1 files were checked.  1 was missing."},
                        Case{0, 0, "LISTVRFY completed.  0 files were checked."}}) {
    testkit::Board board;
    testkit::Session s(board);
    korven::listvrfy::CheckResult r{c.tested, c.missing, {}};
    for (int64_t i = 0; i < c.missing; ++i)
      r.listed.push_back("F" + std::to_string(i) + "          ");
    korven::listvrfy::ReportMissing(s.m(), r, korven::listvrfy::Output::Screen, "");
    const int summaryRow = 25 - 2 - (c.missing > 0 ? 2 + int(c.missing) : 1);
    EXPECT_EQ(rowText(s.m(), summaryRow), c.line) << c.tested << "/" << c.missing;
  }
}

// Every name of a sorted list of each length is found, and no name between,
// before or after them: the bisection's bounds hold for odd and even counts.
TEST(Listvrfy, TheLookupFindsExactlyTheSortedNames) {
  const auto name = [](int letter) { return std::string(1, char(letter)) + "        ZIP"; };
  for (int count = 0; count <= 7; ++count) {
    testkit::Board board;
    testkit::Session s(board);
    std::vector<std::string> sorted;
    for (int i = 0; i < count; ++i) sorted.push_back(name('B' + 2 * i));
    board.write("TEMPDIR.$$2", Lines(sorted));
    korven::listvrfy::FoundNames names(s.m());
    EXPECT_FALSE(board.exists("TEMPDIR.$$2"));
    std::string records;
    for (const std::string& n : sorted) records += n;
    EXPECT_EQ(board.read("TEMPDIR.BIN"), records);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(names.Contains(name('B' + 2 * i))) << count << " " << i;
      EXPECT_FALSE(names.Contains(name('A' + 2 * i))) << count << " " << i;
    }
    EXPECT_FALSE(names.Contains(name('B' + 2 * count))) << count;
    EXPECT_FALSE(names.Contains(name(0xE9))) << count;  // above every letter, unsigned
    EXPECT_FALSE(names.Contains(name('B').substr(0, 11))) << count;  // no record is shorter
    names.Discard(s.m());
    EXPECT_FALSE(board.exists("TEMPDIR.BIN"));
  }
}

// The names looked up in a table stand for the bisection only where the two
// agree: on names in order (repeats and a name of NUL bytes included). Out
// of order, the bisection's own answers stay.
TEST(Listvrfy, TheLookupAnswersAsTheBisectionDoes) {
  const std::string nul(12, '\0');
  struct Case {
    const char* what;
    std::vector<std::string> lines, found, missing;
  };
  for (const Case& c : {
           Case{"in order, with repeats",
                {nul, "A        ZIP", "A        ZIP", "B        ZIP", "B        ZIP", "D        ZIP"},
                {nul, "A        ZIP", "B        ZIP", "D        ZIP"},
                {"C        ZIP", "E        ZIP", "0        ZIP", std::string(11, '\0') + "A"}},
           Case{"in order, no NUL name", {"A        ZIP"}, {"A        ZIP"}, {nul, "B        ZIP"}},
           // Bound 4: the first probe is record 2 (B), then record 1 for A
           // (C: above it), record 3 for C (A: below it); neither is found.
           Case{"out of order", {"C        ZIP", "B        ZIP", "A        ZIP"},
                {"B        ZIP"}, {"A        ZIP", "C        ZIP"}},
       }) {
    testkit::Board board;
    testkit::Session s(board);
    board.write("TEMPDIR.$$2", Lines(c.lines));
    korven::listvrfy::FoundNames names(s.m());
    for (const std::string& n : c.found) EXPECT_TRUE(names.Contains(n)) << c.what << " " << n;
    for (const std::string& n : c.missing) EXPECT_FALSE(names.Contains(n)) << c.what << " " << n;
    names.Discard(s.m());
  }
}

// On names in order a lookup walks on from where the last one ended: asked
// in any order, it finds exactly the names that are there.
TEST(Listvrfy, NamesInOrderAreFoundInEveryOrderOfAsking) {
  const auto name = [](int letter) { return std::string(1, char(letter)) + "        ZIP"; };
  std::vector<pc::NameOrder> held = {pc::nameOrder(std::string(12, '\0'))};
  for (int letter : std::vector<int>{'B', 'B', 'D', 'F', 'F', 'F', 'H', 0xE9})
    held.push_back(pc::nameOrder(name(letter)));
  for (int i = 0; i < 200; ++i) held.push_back(pc::nameOrder("M" + std::to_string(1000 + i) + "    ZIP"));
  std::sort(held.begin(), held.end());
  std::vector<pc::NameOrder> asked = held;
  for (int letter = 'A'; letter <= 'Z'; ++letter) asked.push_back(pc::nameOrder(name(letter)));
  for (int i = 0; i < 220; i += 3) asked.push_back(pc::nameOrder("M" + std::to_string(1000 + i) + "X   ZIP"));
  asked.push_back(pc::nameOrder(name(0xFF)));
  std::sort(asked.begin(), asked.end());
  std::vector<pc::NameOrder> descending(asked.rbegin(), asked.rend()), shuffled = asked;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  for (const auto* order : {&asked, &descending, &shuffled}) {
    korven::listvrfy::HeldNames names(held);
    for (int round = 0; round < 2; ++round)
      for (const pc::NameOrder& key : *order)
        EXPECT_EQ(names.Contains(key), std::binary_search(held.begin(), held.end(), key))
            << key.head << " " << key.tail;
  }
}

// The forecast of the sort stands in for TEMPDIR.$$2 only where COLAT made
// exactly the text foreseen: either way the lookups and TEMPDIR.BIN are
// those of the file COLAT made.
TEST(Listvrfy, AForecastStandsInOnlyForTheTextItForesaw) {
  const std::string a = "A        ZIP", b = "B        ZIP", c = "C        ZIP", d = "D        ZIP";
  struct Case {
    const char* what;
    std::string found, sorted;  // TEMPDIR.$$1, and what COLAT made of it
    bool foreseen;
  };
  const Case cases[] = {
      {"in order", Lines({a, b, d}), Lines({a, b, d}), true},
      {"out of order, repeats", Lines({d, a, b, a}), Lines({a, a, b, d}), true},
      {"nothing found", "", "", true},
      {"another text", Lines({a, b}), Lines({a, c}), false},
      {"a longer file", Lines({a, b}), Lines({a, b, c}), false},
      {"a shorter file", Lines({a, b}), Lines({a}), false},
      {"no end to the last line", Lines({a, b}), Lines({a}) + b, false},
      {"out of order", Lines({b, a}), Lines({b, a}), false},
      {"a line that is no name", Lines({"SHORT", a}), Lines({"SHORT", a}), false},
      {"a Ctrl-Z", Lines({"A\x1A       ZIP", a}), Lines({"A\x1A       ZIP", a}), false},
  };
  for (const Case& k : cases) {
    std::string records[2];
    std::vector<bool> answers[2];
    for (int foreseen = 0; foreseen < 2; ++foreseen) {
      testkit::Board board;
      testkit::Session s(board);
      board.write("TEMPDIR.$$2", k.sorted);
      korven::listvrfy::SortForecast forecast(k.found);
      korven::listvrfy::FoundNames names(s.m(), foreseen ? &forecast : nullptr);
      EXPECT_EQ(names.Foreseen(), foreseen && k.foreseen) << k.what;
      EXPECT_FALSE(board.exists("TEMPDIR.$$2")) << k.what;
      records[foreseen] = board.read("TEMPDIR.BIN");
      for (const std::string& n : {a, b, c, d, std::string("SHORT")}) answers[foreseen].push_back(names.Contains(n));
      names.Discard(s.m());
    }
    EXPECT_EQ(records[1], records[0]) << k.what;
    EXPECT_EQ(answers[1], answers[0]) << k.what;
  }
}

// An empty field of line 25 is the current directory (where the list of
// names itself is being written), a path that does not exist gives no
// names; each gets its Scanning line, and TEMPDIR.$$1 holds padded names.
TEST(Listvrfy, ScanningThePaths) {
  testkit::Board board;
  board.write("ROOT.ZIP", "r");
  board.write("DL1/A.B", "a");
  testkit::Session s(board);
  s.m().con.locate(3, 1);
  const korven::listvrfy::FoundText found =
      korven::listvrfy::CollectFoundNames(s.m(), {"C:\\DL1\\", "", "C:\\NOWHERE\\"});
  EXPECT_EQ(found.count, 3);
  const std::string text = board.read("TEMPDIR.$$1");
  EXPECT_EQ(found.lines, text);
  EXPECT_EQ(text.substr(0, 14), "A        B  \r\n");
  EXPECT_TRUE(text.substr(14) == Lines({"ROOT     ZIP", "TEMPDIR  $$1"}) ||
              text.substr(14) == Lines({"TEMPDIR  $$1", "ROOT     ZIP"}))
      << text;
  EXPECT_EQ(rowText(s.m(), 3), "Scanning C:\\DL1\\*.* ... Done.");
  EXPECT_EQ(rowText(s.m(), 4), "Scanning *.* ... Done.");
  EXPECT_EQ(rowText(s.m(), 5), "Scanning C:\\NOWHERE\\*.* ... Done.");
}

TEST(Listvrfy, HaltLineInTheTitleBarColours) {
  struct Case {
    int fg, bg, barAttr, textAttr;
  };
  for (const Case& c : {Case{7, 1, 0x17, 0x71}, Case{1, 1, 0x11, 0x19}}) {
    testkit::Board board;
    testkit::Session s(board);
    korven::listvrfy::DrawHaltLine(s.m(), c.fg, c.bg);
    EXPECT_EQ(testkit::cells(s.m(), 25, 28, 23), " Press ANY Key to Halt ");
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 1), c.barAttr);
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 27), c.barAttr);
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 28), c.textAttr);
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 50), c.textAttr);
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 51), c.barAttr);
    EXPECT_EQ(testkit::cursor(s.m()).row, 1);
  }
}

// Without COLAT there is no sorted list, and one left by an earlier run
// must not stand in for it.
TEST(Listvrfy, NoSortStopsBeforeTheCheck) {
  ListvrfyBoard b;
  b.cfg[25] = "C:\\DL1\\;C:\\DL2\\;C:\\DL3\\";
  b.Index(kCatalogue);
  b.board.write("TEMPDIR.$$2", "FOO      ZIP\r\n");
  testkit::Board emptyBin;
  ASSERT_EQ(b.Run("x", emptyBin.dir()), 0);
  // The stop follows the progress lines; the third path's line on row 12
  // stays in view.
  EXPECT_EQ(rowText(b.m(), 10), "Scanning C:\\DL1\\*.* ... Done.");
  EXPECT_EQ(rowText(b.m(), 11), "Scanning C:\\DL2\\*.* ... Done.");
  EXPECT_EQ(rowText(b.m(), 12), "Scanning C:\\DL3\\*.* ... Done.");
  EXPECT_EQ(rowText(b.m(), 14), "Done.  3 files were read.");
  EXPECT_EQ(rowText(b.m(), 16), "Sorting ... Done.");
  EXPECT_EQ(rowText(b.m(), 18), "Converting to Binary ...");
  EXPECT_EQ(rowText(b.m(), 19), "COLAT did not create TEMPDIR.$$2.  LISTVRFY terminated.");
  EXPECT_EQ(b.m().speaker.log().size(), 1u);
  b.ExpectNoScratchFiles();
}

TEST(Listvrfy, MissingIndexStopsAfterTheSort) {
  ListvrfyBoard b;
  ASSERT_EQ(b.Run("x"), 0);
  EXPECT_EQ(rowText(b.m(), 12), "File C:\\HOST\\DIR.IND couldn't be found!  LISTVRFY terminated.");
  // The stop takes the run's scratch files along.
  b.ExpectNoScratchFiles();
}

// Records left in TEMPDIR.BIN by a stopped run take no part in the next.
TEST(Listvrfy, AStaleNameFileIsMadeAfresh) {
  ListvrfyBoard b;
  b.Index({"FOO      ZIP", "ZZZ      ZIP"});
  std::string stale;
  for (int i = 0; i < 20; ++i) stale += "ZZZ      ZIP";
  b.board.write("TEMPDIR.BIN", stale);
  ASSERT_EQ(b.Run("Fmissing.lst{Enter}"), 0);
  EXPECT_EQ(b.board.read("missing.lst"), "ZZZ      ZIP\r\n");
  b.ExpectNoScratchFiles();
}

// A killed run leaves its fixed scratch files and the temporaries of the
// sort and of the list beside them; the next run removes them all.
TEST(Listvrfy, WhatAKilledRunLeftIsRemovedByTheNext) {
  ListvrfyBoard b;
  b.Index({"FOO      ZIP", "GONE     ZIP"});
  b.board.mkdir("LISTS");
  const std::vector<std::string> left = {"TEMPDIR.$$1", "TEMPDIR.$$2", "TEMPDIR.BIN",
                                         "TEMPDIR.$$2.korven-abcd1234",
                                         "LISTS/MISSING.LST.korven-0000ffff"};
  for (const std::string& name : left) b.board.write(name, "ZZZ      ZIP\r\n");
  ASSERT_EQ(b.Run("FC:\\LISTS\\MISSING.LST{Enter}"), 0);
  for (const std::string& name : left) EXPECT_FALSE(b.board.exists(name)) << name;
  EXPECT_EQ(b.board.read("LISTS/MISSING.LST"), "GONE     ZIP\r\n");
}

TEST(Listvrfy, TooManyDownloadPathsEndTheRun) {
  ListvrfyBoard b;
  std::string paths = "C:\\DL1\\";
  for (int i = 0; i < 98; ++i) paths += ";C:\\DL2\\";
  b.cfg[25] = paths;
  b.cfg[148] = "C:\\PATHS.TXT";
  b.board.write("PATHS.TXT", "C:\\MORE\\\r\n");
  ASSERT_EQ(b.Run(""), 0);
  EXPECT_EQ(rowText(b.m(), 2), "You have too many download paths!  Only 99 are allowed.");
  EXPECT_EQ(b.m().speaker.log().size(), 1u);
  b.ExpectNoScratchFiles();
}

TEST(Listvrfy, ExecutableRunsWithoutATerminal) {
  ListvrfyBoard b;
  b.Index(kCatalogue);
  b.board.config(b.cfg, 148);
  const testkit::ExecResult r = testkit::runExecutable(
      "listvrfy", {}, b.board.dir(), "Fmissing.lst\r", {{"KORVEN_DRIVE_C", b.board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("LISTVRFY completed.  5 files were checked.  2 were missing."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(b.board.read("missing.lst"), "GONE     ZIP\r\nfoo      zip\r\n");
  b.ExpectNoScratchFiles();
}

}  // namespace
