/*
 * Pins the byte layouts of the catalogue's fixed-length records and the text helpers that cut its
 * listing lines into columns. The layout tests write the expected bytes out by hand, so a getter
 * and a setter that shared the same wrong offset would still fail. Records are parsed from raw
 * bytes, built field by field, or made from a listing line, then compared through Bytes(). Later
 * tests cover the lists that one program writes and another reads, where both sides must agree on
 * the form of a name. No test needs files or a screen; each builds its input in memory.
 */
#include "catalog/catalog_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testkit/record_setters.h"
#include "lib/strings.h"

namespace korven {
namespace {

using namespace std::string_literals;

// Little-endian 16-bit word as two bytes, written out by hand in the tests.
std::string Word(uint8_t lo, uint8_t hi) { return {static_cast<char>(lo), static_cast<char>(hi)}; }

TEST(DirLineRecord, LayoutIsTheLineCutOrPaddedTo79) {
  std::string longLine(100, 'x');
  for (int i = 0; i < 100; ++i) longLine[i] = static_cast<char>('A' + i % 26);
  // The letters cycle through the alphabet, so a cut starting at the wrong offset changes the
  // text; a line of one repeated character would hide it.
  EXPECT_EQ(DirLineRecord::FromLine(longLine).Bytes(), longLine.substr(0, 79));
  EXPECT_EQ(DirLineRecord::FromLine("HEADER").Bytes(), "HEADER" + std::string(73, ' '));
  EXPECT_EQ(DirLineRecord::FromLine("").Bytes(), std::string(79, ' '));
}

TEST(DirIndexRecord, LayoutPinnedByHand) {
  // FileName 0-11, FirstRec 12-13, ExtraLines 14-15, Category 16-17.
  const std::string raw = "FOO      ZIP"s + Word(0x34, 0x12) + Word(0xFF, 0x7F) + "UT";
  DirIndexRecord r(raw);
  EXPECT_EQ(r.FileName(), "FOO      ZIP");
  // The low byte comes first: 0x34 + 0x12 * 256 = 0x1234. Unequal bytes are used so that a swapped
  // order gives 0x3412 and fails.
  EXPECT_EQ(r.FirstRec(), 0x1234);
  EXPECT_EQ(r.ExtraLines(), 32767);
  EXPECT_EQ(r.Category(), "UT");

  // The four setters cover all 18 bytes (12 + 2 + 2 + 2), so the comparison does not depend on
  // what a new record holds.
  DirIndexRecord built;
  built.SetFileName("FOO      ZIP");
  built.SetFirstRec(0x1234);
  built.SetExtraLines(32767);
  built.SetCategory("UT");
  EXPECT_EQ(built.Bytes(), raw);

  built.SetFileName("AB");  // short text is blank-padded, long text cut
  built.SetCategory("XYZ");
  EXPECT_EQ(built.Bytes().substr(0, 12), "AB          ");
  // Taking everything from offset 16 also shows that the record ends there after two bytes; an
  // overlong category must not lengthen it.
  EXPECT_EQ(built.Bytes().substr(16), "XY");
}

TEST(DirSortRecord, LayoutPinnedByHand) {
  // The 18 bytes of an index record, then DateKey at 18-23.
  const std::string index = "README  TXT "s + Word(0x03, 0x00) + Word(0x02, 0x00) + "??";
  // The key is year, month, day without separators, so comparing keys as text puts dates within
  // one century in order.
  const std::string raw = index + "920105";
  DirSortRecord r(raw);
  EXPECT_EQ(r.FileName(), "README  TXT ");
  EXPECT_EQ(r.FirstRec(), 3);
  EXPECT_EQ(r.ExtraLines(), 2);
  EXPECT_EQ(r.Category(), "??");
  EXPECT_EQ(r.DateKey(), "920105");
  EXPECT_EQ(r.IndexRecord().Bytes(), index);

  r.SetExtraLines(-1);  // the builder patches the count in place
  // -1 is stored as 0xFFFF. The 14 bytes before the count and the category and key after it must
  // stay, since the patch is made on a finished record.
  EXPECT_EQ(r.Bytes(), index.substr(0, 14) + Word(0xFF, 0xFF) + "??920105");
}

TEST(DirSortRecord, FromEntryLineTakesTheColumns) {
  // Columns: name 1-12, size 14-20, date 22-29, category 31-32.
  const std::string line = "FOO      ZIP   12345  1-05-92 UT A description";
  // The date column holds " 1-05-92". Its year moves to the front and the blank before the 1
  // becomes a zero, giving "92" + "01" + "05". The 7 is passed in as the record number, as the
  // line itself does not hold it.
  DirSortRecord r = DirSortRecord::FromEntryLine(line, 7);
  EXPECT_EQ(r.FileName(), "FOO      ZIP");
  EXPECT_EQ(r.FirstRec(), 7);
  EXPECT_EQ(r.ExtraLines(), 0);
  EXPECT_EQ(r.Category(), "UT");
  EXPECT_EQ(r.DateKey(), "920105");

  // A line of 20 characters has no date and no category.
  DirSortRecord shortLine = DirSortRecord::FromEntryLine("FOO      ZIP    1234", 3);
  // Missing columns must read as blanks of full width, so that a short line still yields a
  // complete 24-byte record.
  EXPECT_EQ(shortLine.Category(), "  ");
  EXPECT_EQ(shortLine.DateKey(), "      ");

  // Columns cut short are padded with blanks.
  EXPECT_EQ(DirSortRecord::FromEntryLine("AB", 1).FileName(), "AB          ");
  EXPECT_EQ(DirSortRecord::FromEntryLine("FOO      ZIP   12345  1-05-92 U", 1).Category(), "U ");
}

TEST(DirSortRecord, ALineCutInsideItsDateHasTheDatePaddedWithBlanksFirst) {
  // The missing columns are blanks, as for every field, before the key is
  // made; otherwise the day would stand where the year goes.
  struct Case {
    // Worked through for the first case: "1-05" with its leading blank is padded to eight columns,
    // the year columns 7-8 are blank, and the key is two blanks, "01", "05". Only a blank in front
    // of a digit turns into a zero: in the fourth case the missing day stays two blanks.
    const char *line, *key;
  } cases[] = {
      {"AAA      ZIP       1  1-05", "  0105"},
      {"FOO      ZIP   12345 12-3", "  123 "},
      {"FOO      ZIP   12345 12-31-9", "9 1231"},
      {"FOO      ZIP   12345  1", "  01  "},
      {"FOO      ZIP   12345 12-31-99", "991231"},
      {"FOO      ZIP   12345", "      "},  // no date at all: a key of blanks
  };
  for (const Case& c : cases) {
    // The helper and the record built from the line are checked against the same key, so the two
    // routes cannot drift apart.
    EXPECT_EQ(EntryDateKey(c.line), c.key) << c.line;
    EXPECT_EQ(DirSortRecord::FromEntryLine(c.line, 1).DateKey(), c.key) << c.line;
  }
}

TEST(CatalogText, EntryColumns) {
  // The fixed part is 33 characters long, so the line has 83. The cut at column 79 leaves the
  // blank in column 33 and 79 - 33 = 46 of the 50 letters.
  const std::string line = "FOO      ZIP   12345 12-31-99 UT " + std::string(50, 'd');
  EXPECT_EQ(EntryFileName(line), "FOO      ZIP");
  EXPECT_EQ(EntryFileSize(line), "  12345");
  EXPECT_EQ(EntryFileDate(line), "12-31-99");
  EXPECT_EQ(EntryCategory(line), "UT");
  EXPECT_EQ(EntryDescription(line), " " + std::string(46, 'd'));  // columns 33-79 only

  EXPECT_EQ(EntryFileName("FOO"), "FOO         ");
  EXPECT_EQ(EntryFileDate("FOO      ZIP   12345  5"), " 5      ");
  EXPECT_EQ(EntryCategory("FOO      ZIP   12345 12-31-99 U"), "U ");
  // A start beyond the end of the text gives blanks of the requested width, not an exception or an
  // empty string.
  EXPECT_EQ(CatalogColumns("abc", 4, 3), "   ");
}

TEST(CatalogText, EntryAndContinuationLines) {
  struct Case {
    std::string line;
    CatalogLineKind builder;
    CatalogLineKind strict;
  };
  using K = CatalogLineKind;
  // The two classifiers differ only on control characters: the builder's takes just a blank as the
  // start of a continuation, the strict one also takes a tab, 0x01 and NUL. 0xB0 must count as an
  // entry in both, which a comparison on signed char would get wrong, as the byte would be
  // negative. The NUL case needs the s suffix, or the literal would end at once and be an empty
  // line.
  const Case cases[] = {
      {"", K::Empty, K::Empty},
      {"FOO      ZIP", K::Entry, K::Entry},
      {"!", K::Entry, K::Entry},
      {"\xB0 high byte", K::Entry, K::Entry},
      {" more text", K::Continuation, K::Continuation},
      {"\tindented", K::Entry, K::Continuation},
      {"\x01x", K::Entry, K::Continuation},
      {"\0x"s, K::Entry, K::Continuation},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyCatalogLine(c.line), c.builder) << '"' << c.line << '"';
    EXPECT_EQ(ClassifyCatalogLineStrict(c.line), c.strict) << '"' << c.line << '"';
  }
}

TEST(RangeRecords, LayoutsPinnedByHand) {
  // LetterRange: Letter 0, FirstIndex 1-2, LastIndex 3-4.
  const std::string letter = "B"s + Word(0x03, 0x00) + Word(0x00, 0x01);
  // 256 is the smallest value that needs the high byte: it is stored as 0x00, 0x01, so a setter
  // that wrote only the low byte would fail here.
  EXPECT_EQ(LetterRange("B", 3, 256).Bytes(), letter);
  LetterRange l(letter);
  EXPECT_EQ(l.Letter(), "B");
  EXPECT_EQ(l.FirstIndex(), 3);
  EXPECT_EQ(l.LastIndex(), 256);

  // CategoryRange: Category 0-1, FirstIndex 2-3, LastIndex 4-5.
  const std::string category = "  "s + Word(0x01, 0x00) + Word(0xFF, 0x7F);
  // An empty category is stored as two blanks, and reads back as two blanks, not as an empty
  // string.
  EXPECT_EQ(CategoryRange("", 1, 32767).Bytes(), category);
  CategoryRange c(category);
  EXPECT_EQ(c.Category(), "  ");
  EXPECT_EQ(c.FirstIndex(), 1);
  EXPECT_EQ(c.LastIndex(), 32767);
}

TEST(FileHistRecord, LayoutPinnedByHand) {
  // FileName 0-11, Downloads 12-13 (count - 32768), LastDownload 14-16.
  const std::string raw = "FOO      ZIP"s + Word(0x05, 0x80) + "\x5C\x0C\x1F";
  FileHistRecord r(raw);
  EXPECT_EQ(r.FileName(), "FOO      ZIP");
  // The bytes 0x05, 0x80 form 0x8005, which is -32763 as a signed word; adding 32768 gives the
  // count of 5.
  EXPECT_EQ(r.StoredDownloads(), -32763);
  EXPECT_EQ(r.Downloads(), 5);
  EXPECT_EQ(r.LastDownload(), "\x5C\x0C\x1F");

  FileHistRecord built;
  built.SetFileName("FOO      ZIP");
  built.SetDownloads(5);
  built.SetLastDownload("\x5C\x0C\x1F");
  EXPECT_EQ(built.Bytes(), raw);

  // A new entry has count 0, stored as 0x8000 because of the bias, and three zero bytes for the
  // date. Zero bytes in the count would mean 32768 downloads.
  EXPECT_EQ(FileHistRecord::Fresh("A           ").Bytes(),
            "A           "s + Word(0x00, 0x80) + "\0\0\0"s);
}

TEST(FileHistRecord, DownloadCountIsBiased) {
  struct Case {
    uint8_t lo, hi;
    int32_t count;
  };
  // The bias lets a signed word hold 0 to 65535. The cases include both ends and the step from
  // 32767 (stored as -1) to 32768 (stored as 0), where the sign changes.
  const Case cases[] = {{0x00, 0x80, 0},     {0x01, 0x80, 1},     {0x05, 0x80, 5},
                        {0xFF, 0xFF, 32767}, {0x00, 0x00, 32768}, {0xFF, 0x7F, 65535}};
  for (const Case& c : cases) {
    const std::string raw = std::string(12, ' ') + Word(c.lo, c.hi) + "\0\0\0"s;
    EXPECT_EQ(FileHistRecord(raw).Downloads(), c.count);
    FileHistRecord r(raw);
    r.SetDownloads(c.count);
    EXPECT_EQ(r.Bytes(), raw) << c.count;
  }
  FileHistRecord r;
  // 65536 would be stored as 32768 and -1 as -32769, both outside a signed word; the setter throws
  // instead of wrapping to another count.
  EXPECT_THROW(r.SetDownloads(65536), std::out_of_range);
  EXPECT_THROW(r.SetDownloads(-1), std::out_of_range);
  // Unlike the text fields, the date is never padded: two bytes are refused, as a blank would
  // become part of the value.
  EXPECT_THROW(r.SetLastDownload("\x5C\x0C"), std::invalid_argument);
}

// Every setter of the catalogue records, each applied alone to a record of
// bytes that no field would hold: it writes the bytes given here at its
// offset and leaves every other byte as it was read.
TEST(CatalogRecords, EachSetterWritesOnlyItsField) {
  // Each case gives a label, the record length, the field's offset, the bytes expected there and a
  // call that applies one setter. Several values are deliberately too short or too long, so that
  // padding and cutting are also held within the field.
  const testkit::SetterCase cases[] = {
      {"DirIndexRecord FileName", 18, 0, "AB          ",
       [](const std::string& b) { DirIndexRecord r(b); r.SetFileName("AB"); return r.Bytes(); }},
      {"DirIndexRecord FirstRec", 18, 12, Word(0x34, 0x12),
       [](const std::string& b) { DirIndexRecord r(b); r.SetFirstRec(0x1234); return r.Bytes(); }},
      {"DirIndexRecord ExtraLines", 18, 14, Word(0xFE, 0xFF),
       [](const std::string& b) { DirIndexRecord r(b); r.SetExtraLines(-2); return r.Bytes(); }},
      {"DirIndexRecord Category", 18, 16, "U ",
       [](const std::string& b) { DirIndexRecord r(b); r.SetCategory("U"); return r.Bytes(); }},
      {"DirSortRecord FileName", 24, 0, "FOO      ZIP",
       [](const std::string& b) { DirSortRecord r(b); r.SetFileName("FOO      ZIPX"); return r.Bytes(); }},
      {"DirSortRecord Category", 24, 16, "UT",
       [](const std::string& b) { DirSortRecord r(b); r.SetCategory("UT"); return r.Bytes(); }},
      {"DirSortRecord DateKey", 24, 18, "92    ",
       [](const std::string& b) { DirSortRecord r(b); r.SetDateKey("92"); return r.Bytes(); }},
      {"LetterRange Letter", 5, 0, "Q",
       [](const std::string& b) { LetterRange r(b); r.SetLetter("QR"); return r.Bytes(); }},
      {"LetterRange FirstIndex", 5, 1, Word(0x02, 0x01),
       [](const std::string& b) { LetterRange r(b); r.SetFirstIndex(0x0102); return r.Bytes(); }},
      {"LetterRange LastIndex", 5, 3, Word(0xFF, 0x7F),
       [](const std::string& b) { LetterRange r(b); r.SetLastIndex(32767); return r.Bytes(); }},
      {"CategoryRange Category", 6, 0, "GA",
       [](const std::string& b) { CategoryRange r(b); r.SetCategory("GA"); return r.Bytes(); }},
      {"CategoryRange FirstIndex", 6, 2, Word(0x01, 0x00),
       [](const std::string& b) { CategoryRange r(b); r.SetFirstIndex(1); return r.Bytes(); }},
      {"CategoryRange LastIndex", 6, 4, Word(0x00, 0x80),
       [](const std::string& b) { CategoryRange r(b); r.SetLastIndex(-32768); return r.Bytes(); }},
      {"FileHistRecord FileName", 17, 0, "README      ",
       [](const std::string& b) { FileHistRecord r(b); r.SetFileName("README"); return r.Bytes(); }},
      {"FileHistRecord Downloads", 17, 12, Word(0x02, 0x80),
       [](const std::string& b) { FileHistRecord r(b); r.SetDownloads(2); return r.Bytes(); }},
      {"FileHistRecord LastDownload", 17, 14, "\x5D\x01\x02",
       [](const std::string& b) { FileHistRecord r(b); r.SetLastDownload("\x5D\x01\x02"); return r.Bytes(); }},
  };
  for (const auto& c : cases) {
    std::string before(c.length, '\0');
    // Every offset gets a different byte, 0xA0 up to 0xB7 in the longest record, so a byte that
    // was moved, blanked or zeroed outside the field shows up.
    for (std::size_t i = 0; i < c.length; ++i) before[i] = static_cast<char>(0xA0 + i);
    testkit::ExpectSetterWritesOnlyItsField(c, before);
  }
}

TEST(FoundNameRecord, LayoutIsTheLineCutOrPaddedTo12) {
  EXPECT_EQ(FoundNameRecord::FromLine("FOO      ZIP and more").Bytes(), "FOO      ZIP");
  EXPECT_EQ(FoundNameRecord::FromLine("README").Bytes(), "README      ");
  // The name keeps its trailing blanks, so it compares equal to the 12-byte names in the other
  // records.
  EXPECT_EQ(FoundNameRecord("ABC      D  ").Name(), "ABC      D  ");
}

TEST(CatalogLists, PurgeListLinesGiveDosNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"FOO      ZIP", "FOO.ZIP"},
      {"FOO.ZIP", "FOO.ZIP"},
      {"FOO.ZIP     and a remark", "FOO.ZIP"},
      {"  FOO.ZIP", "FOO.ZIP"},
      {"README      ", "README"},
      {"LONGNAME TX", "LONGNAME.TX"},
      {"", ""},
  };
  // A line may hold the name in columns or as NAME.EXT. In "LONGNAME TX" the name fills its eight
  // columns and the extension starts in column 10, giving LONGNAME.TX; in the dotted form leading
  // blanks and a remark after the name are dropped.
  for (const auto& [line, name] : cases) EXPECT_EQ(PurgeListFileName(line), name) << line;
}

TEST(CatalogLists, MissingListLinesRoundTripThroughTheReaders) {
  // The checker writes the stored FileName; the pruning program keys it with
  // DirName and the list deletion program turns it back into NAME.EXT.
  const std::string line = MissingListLine(DirName("FOO.ZIP"));
  EXPECT_EQ(line, "FOO      ZIP");
  // DirName must leave a name already in columns unchanged, or the pruning program's keys would
  // not match the lines of the list.
  EXPECT_EQ(DirName(line), line);
  EXPECT_EQ(PurgeListFileName(line), "FOO.ZIP");
  EXPECT_EQ(MissingListLine("A"), "A           ");
}

TEST(CatalogLists, IntakeNoteForAMaskWithoutFiles) {
  EXPECT_EQ(IntakeNoMatchLines("*.ARJ"),
            (std::vector<std::string>{"", "No matching files found for mask \"*.ARJ\".", ""}));
  // Nine blanks before the first letter make the description a continuation line under both
  // classifiers, so it is not taken for a file entry.
  EXPECT_EQ(kIntakeDescriptionLine.substr(0, 10), "         T");
}

}  // namespace
}  // namespace korven
