// The catalogue entry line of a found file, read back through the
// catalogue text's column accessors.
#include <gtest/gtest.h>

#include "catalog/catalog_records.h"
#include "catalog/intake.h"
#include "catalog/tests/intake_test_board.h"
#include "lib/strings.h"
#include "testkit/screen.h"

namespace {

using korven::intake::EntryLine;
using korven::intake::FoundFile;

// The fields of file stand as name, size, month, day, year, while the board's File() takes the
// year before month and day.
struct EntryCase {
  FoundFile file;
  std::string line;
};

TEST(IntakeEntryLine, ColumnsOfTheCatalogueText) {
  const EntryCase cases[] = {
      {{"GAME.ZIP", 10, 12, 31, 1999}, "GAME     ZIP      10 12-31-99 ??"},
      {{"README", 1234, 5, 7, 2003}, "README          1234  5-07-03 ??"},
      {{"A.B", 0, 1, 1, 1980}, "A        B         0  1-01-80 ??"},
      {{"LONGNAME.TXT", 9999999, 10, 9, 2107}, "LONGNAME TXT 9999999 10-09-07 ??"},
  };
  for (const EntryCase& c : cases) {
    const std::string line = EntryLine(c.file);
    EXPECT_EQ(line, c.line) << c.file.name;
    // Name 12, size right-aligned in 8, a space, date 8, a space, category 2: 12 + 8 + 1 + 8 + 1 +
    // 2 = 32.
    ASSERT_EQ(line.size(), 32u);
    EXPECT_EQ(korven::EntryFileName(line), korven::DirName(c.file.name));
    EXPECT_EQ(korven::Trim(korven::EntryFileSize(line)), std::to_string(c.file.size));
    EXPECT_EQ(korven::EntryCategory(line), "??");
  }
  // A one-digit month is padded with a space, a one-digit day with a zero.
  EXPECT_EQ(korven::EntryFileDate(EntryLine({"X", 1, 5, 7, 2003})), " 5-07-03");
}

TEST(IntakeEntryLine, ASizeOfEightDigitsMovesTheRestRight) {
  // The percent sign and the eighth digit take two columns more, so this line is 34 long and its
  // date and category start two columns late.
  EXPECT_EQ(EntryLine({"BIG.ISO", 10000000, 12, 31, 1999}), "BIG      ISO %10000000 12-31-99 ??");
}

TEST(IntakeEntryLine, FilesOfTwoGigabytesAndMoreKeepTheirSize) {
  intake_test::IntakeBoard b;
  // Above 2147483647 but below 4294967296: held in a signed 32-bit number, this size would come
  // out as -1294967296.
  b.File("HUGE.IMG", 3000000000u, 2003, 5, 7);
  testkit::Session s(b.board);
  korven::DirSearch dta;
  // Starts at a value other than 0, so the check below passes only if FindFirst sets it.
  int result = -1;
  korven::FindFirst(s.m(), dta, "HUGE.IMG", 0, result);
  ASSERT_EQ(result, 0);
  const FoundFile f = korven::intake::TakeFound(dta);
  EXPECT_EQ(f.name, "HUGE.IMG");
  EXPECT_EQ(f.size, 3000000000u);
  EXPECT_EQ(EntryLine(f), "HUGE     IMG %3000000000  5-07-03 ??");
}

TEST(IntakeEntryLine, AFileBeyondFourGigabytesGetsTheLargestSizeAndANotice) {
  // One of exactly the largest size is no notice's business.
  for (const std::uintmax_t size : {std::uintmax_t(4294967295u), std::uintmax_t(5) << 30}) {
    // A new board each round, since the program appends to an intake file that is already there.
    intake_test::IntakeBoard b;
    b.board.mkdir("UP");
    b.File("UP/DISK.IMG", size, 2003, 5, 7);
    ASSERT_EQ(b.Run({"UP\\*.IMG"}), 0);
    // Both sizes give the same entry, and the whole-file comparison shows that the notice is not
    // written here.
    EXPECT_EQ(b.Intake(), intake_test::Lines({"DISK     IMG %4294967295  5-07-03 ??",
                                              intake_test::kDescription}));
    const std::string notice =
        size > 4294967295u ? "DISK.IMG is larger than 4294967295 bytes." : "";
    // In the window, under the entry's two lines.
    EXPECT_EQ(testkit::cells(b.m(), 6, 19, 43), notice + std::string(43 - notice.size(), ' '))
        << size;
  }
}

}  // namespace
