/*
 * Checks the conversions between stored bytes, text lines and the values behind them, on strings
 * in memory with no board. Most expected bytes and texts are spelled out by hand, so a layout that
 * changed in reading and writing alike would still show. Each test builds its own objects. Where
 * input is refused or incomplete, the target is compared with its earlier contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/input_items.h"
#include "membmgr/user_index.h"
#include "membmgr/user_log_lines.h"
#include "membmgr/user_names.h"

namespace korven {
namespace {

// The name fills 31 bytes, blank padded, and the number the last two, low byte first: 34 82 reads
// as 0x8234. As an int16_t that is -32204, so the sign bit must survive both directions.
TEST(UserIndexEntry, Layout) {
  std::string bytes = "SMITH" + std::string(26, ' ') + std::string("\x34\x82", 2);
  const UserIndexEntry e(bytes);
  EXPECT_EQ(e.IndexName(), "SMITH" + std::string(26, ' '));
  EXPECT_EQ(e.RecordNumber(), int16_t(0x8234));
  EXPECT_EQ(UserIndexEntry("SMITH", int16_t(0x8234)).Bytes(), bytes);
  EXPECT_EQ(UserIndexEntry::kLength, 33u);
}

// Each setter writes its own bytes and leaves the rest of an index entry as
// it was read.
TEST(UserIndexEntry, EachSetterWritesOnlyItsField) {
  std::string before(33, '\0');
  // The fill runs from 0xC0 to 0xE0, so no byte equals a blank, a letter of the name or a byte of
  // -2 (FE FF).
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<char>(0xC0 + i);
  UserIndexEntry name(before);
  name.SetIndexName("SMITH");
  EXPECT_EQ(name.Bytes(), "SMITH" + std::string(26, ' ') + before.substr(31));
  UserIndexEntry number(before);
  number.SetRecordNumber(-2);
  EXPECT_EQ(number.Bytes(), before.substr(0, 31) + std::string("\xFE\xFF", 2));
}

TEST(SectionAccessRecord, ZeroMaskIsNotConfigured) {
  EXPECT_FALSE(SectionAccessRecord().IsConfigured());
  std::string mask(32, '\0');
  // One bit in the last byte: a test that stopped before byte 31 would take this mask for an
  // unconfigured one.
  mask[31] = 0x40;
  const SectionAccessRecord r(mask);
  EXPECT_TRUE(r.IsConfigured());
  EXPECT_EQ(r.Mask(), mask);

  // A shorter mask is padded with clear bits, not blanks.
  SectionAccessRecord w(std::string(32, '\xFF'));
  w.SetMask("\x01");
  EXPECT_EQ(w.Bytes(), "\x01" + std::string(31, '\0'));
}

TEST(OptionFlagNames, DefaultsByRange) {
  const OptionFlagNameTable names = DefaultOptionFlagNames();
  EXPECT_EQ(names[0], "Skips Own Messages");
  EXPECT_EQ(names[11], "User Has an UNCONDITIONAL Allowable Time Maximum of ");
  EXPECT_EQ(names[20], "Reserved for Future Use");
  for (int n = 22; n <= 56; ++n) EXPECT_EQ(names[n - 1], "Reserved for Future Use") << n;
  for (int n = 57; n <= 64; ++n) EXPECT_EQ(names[n - 1], "Reserved for Third Party Program Use") << n;
}

TEST(OptionFlagNames, ProtocolNameLookup) {
  EXPECT_EQ(ProtocolName('1'), "1K Xmodem   ");
  EXPECT_EQ(ProtocolName('Z'), "Zmodem      ");
  EXPECT_EQ(ProtocolName('z'), "Undefined   ");
  EXPECT_EQ(ProtocolName('\0'), "Undefined   ");
  EXPECT_EQ(ProtocolNames.size(), ProtocolLetters.size() + 1);
}

TEST(InputItems, CommasQuotesAndBlanks) {
  struct Case {
    std::string line;
    std::vector<std::string> items;
  };
  // Blanks before an item are dropped and those after an unquoted one stay. Quotes protect commas,
  // and text between the closing quote and the next comma is lost. A blank line has no items, yet
  // a comma at the end adds an empty one, so two commas alone give three.
  const std::vector<Case> cases = {
      {"", {}},
      {"    ", {}},
      {"57,My Door", {"57", "My Door"}},
      {"  57 ,   My Door  ", {"57 ", "My Door  "}},
      {"58, \"Doors, Games\"", {"58", "Doors, Games"}},
      {"\"a\"junk,b", {"a", "b"}},
      {"\"\",x", {"", "x"}},
      {"\"open, to the end", {"open, to the end"}},
      {"57,", {"57", ""}},
      {",,", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitInputItems(c.line), c.items) << c.line;
}

TEST(FlagNameLines, OnlyFlags57To64AreNamed) {
  OptionFlagNameTable names = DefaultOptionFlagNames();
  const OptionFlagNameTable defaults = names;
  ApplyFlagNameLines({"56,Too Low", "65,Too High", "0,Zero", "-57,Negative"}, names);
  EXPECT_EQ(names, defaults);

  // Numbers and names pair up across line ends, so 60 takes its name from the next line. The empty
  // line adds no item; if it did, each later pair would shift by one.
  ApplyFlagNameLines({"64,Mail Door", "57, \"Games, Adventure\"", "", "60", "Split Over Lines",
                      "57,Later Wins", "61"},
                     names);
  EXPECT_EQ(names[63], "Mail Door");
  EXPECT_EQ(names[56], "Later Wins");
  EXPECT_EQ(names[59], "Split Over Lines");
  EXPECT_EQ(names[60], defaults[60]);  // a number with no name after it
  for (int n = 1; n <= 56; ++n) EXPECT_EQ(names[n - 1], defaults[n - 1]) << n;
}

TEST(PurgeLogLine, KeepsTheWholeStoredName) {
  UserRecord u;
  u.SetUserName("ALICE");
  u.SetLastLogon(std::string("\x5D\x0C\x1F", 3));  // 93-12-31
  EXPECT_EQ(FormatPurgeLogLine(u, "02-01-94"),
            "ALICE" + std::string(26, ' ') + " Purged on 02-01-94.  Last Logon: 12-31-93.");
  EXPECT_EQ(FormatPurgeLogLine(UserRecord(), "02-01-94").substr(31),
            " Purged on 02-01-94.  Last Logon: 00-00-00.");
}

TEST(UsageSample, FormatAndParse) {
  EXPECT_EQ(FormatUsageSample("02-01-1994", 123), "02-01-1994, 123 ");
  EXPECT_EQ(FormatUsageSample("02-01-1994", 0), "02-01-1994, 0 ");

  UsageSample s;
  EXPECT_EQ(ParseUsageSample("02-01-1994, 123 ", s), SampleStatus::Ok);
  EXPECT_EQ(s.date, "02-01-1994");
  EXPECT_EQ(s.users, 123);
  EXPECT_EQ(ParseUsageSample("03-01-1994,32767", s), SampleStatus::Ok);
  EXPECT_EQ(s.users, 32767);
  // The count has to fit a signed 16-bit number, so 32767 is the last one accepted.
  EXPECT_EQ(ParseUsageSample("04-01-1994, 32768 ", s), SampleStatus::CountTooLarge);
  EXPECT_EQ(ParseUsageSample("04-01-1994", s), SampleStatus::MissingCount);
  EXPECT_EQ(ParseUsageSample("04-01-1994, many", s), SampleStatus::CountNotANumber);
  EXPECT_EQ(ParseUsageSample("04-01-1994,12x", s), SampleStatus::CountNotANumber);
  EXPECT_EQ(ParseUsageSample("  ", s), SampleStatus::Blank);
  EXPECT_EQ(s.date, "03-01-1994");  // failures leave the sample alone
  EXPECT_EQ(s.users, 32767);
}

}  // namespace
}  // namespace korven
