// The record screen cell by cell: the form, a sample record's values in
// their cells and colours, the badges, the bit rows of each bank, the
// highlight and the tip boxes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "membmgr/section_bits.h"
#include "membmgr/tests/record_editor_test_kit.h"

namespace editor_test {
namespace {

using korven::SetBit;

// A framed row of the form with texts at their columns.
std::string Framed(const std::map<int, std::string>& at) {
  // Both edges are column 1 and column 80, so texts belong in columns 2 to 79.
  std::string row = "\xB3" + std::string(78, ' ') + "\xB3";
  // Columns count from 1 and the string from 0, hence the minus one. Equally many characters go
  // out and in, so the row stays 80 long as long as the text ends by column 80. A 64-character bit
  // row at column 16 ends at column 79.
  for (const auto& [col, text] : at) row.replace(std::size_t(col - 1), text.size(), text);
  return row;
}

// Numbers count from 1, so Bits({1, 3}, 4) gives "TFTF". A number below 1 or above count would
// write outside the string.
std::string Bits(std::initializer_list<int> set, int count = 64) {
  std::string bits(std::size_t(count), 'F');
  for (int n : set) bits[std::size_t(n - 1)] = 'T';
  return bits;
}

// Several tests share this record, so a changed value must be followed into their expected cells.
// The third comment is never set and keeps its zero bytes.
UserRecord Sample() {
  UserRecord u;
  u.SetUserName("JOHN Q PUBLIC");
  u.SetPassword("SECRET");
  u.SetCity("SPRINGFIELD, IL");
  u.SetFirstLogon(Date(91, 3, 15));
  u.SetLastLogon(Date(26, 12, 20));
  // The braces make a string of three bytes, hour, minute and second, not text. The form shows
  // only 14:05.
  u.SetLastLogonTime(std::string{14, 5, 9});
  u.SetHMP(12345);
  // The high four bits are shown before "on" and the low four after it: 0x37 reads "3 on 7".
  u.SetColors(0x37);
  u.SetListNewDate(Date(26, 11, 30));
  u.SetPromptChar('>');
  u.SetLineLength(79);
  u.SetLogons(321);
  u.SetExpertise(2);
  u.SetPageLength(24);
  u.SetUploadCount(12);
  // The form cuts the fraction of a large value, giving 1536, but shows the downloads' 0.5 as
  // ".5".
  u.SetUploadKBytes(1536.75f);
  u.SetUploadHours(2.5f);
  u.SetDownloadCount(40);
  u.SetDownloadKBytes(0.5f);
  u.SetDownloadHours(12.25f);
  u.SetMessagesLeft(77);
  u.SetProtocol('Z');
  u.SetAccessLevel(20);
  u.SetAllowableTime(60);
  u.SetAccumTime(45);
  // Eight zero bytes hold 64 clear flags. SetBit changes the string in place, so its result needs
  // no assignment.
  std::string flags(8, '\0');
  for (int n : {1, 2, 3, 12, 15, 64}) SetBit(flags, n);
  u.SetOptionFlags(flags);
  // Bank 1 shows only numbers up to 64. Of the others, 193, 200 and 255 turn up in bank 4 at
  // positions 1, 8 and 63.
  std::string allowed(32, '\0'), selected(32, '\0');
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40, 64, 65, 200, 255}) SetBit(allowed, n);
  for (int n : {1, 2, 3, 4, 5, 40, 193}) SetBit(selected, n);
  u.SetAllowedSections(allowed);
  u.SetSelectedSections(selected);
  u.SetComments(1, "Good caller, pays on time");
  // An empty text is stored as blanks, unlike the third comment, so the two lines differ on the
  // screen.
  u.SetComments(2, "");
  u.SetAmLmZmCounter(12);
  u.SetMinutesBanked(30);
  u.SetFormatVersion(512);
  return u;
}

class RecordScreenTest : public EditorTest {
 protected:
  // The sample's 40 / 12 = 3.33 is shown as 3.3. It reaches the W level of 3 but not the V level
  // of 8, hence the WARNING badge. Other weights that counted, such as one for the 77 messages,
  // would change this figure.
  RecordScreenTest() {
    // Rating = downloads / uploads: 40 / 12.
    s.Weights.CfgRateDlWeight = 1;
    s.Weights.CfgRateDlExp = 1;
    s.Weights.CfgRateUlWeight = 1;
    s.Weights.CfgRateUlExp = 1;
  }
};

TEST_F(RecordScreenTest, SampleRecordFillsTheFormCellByCell) {
  Users({Sample()});
  // Esc ends the editor at once; the checks below read the screen it leaves behind.
  Run("{Esc}");
  // The last digits of numbers 1 to 64, with 1 at column 16. The tens stand one row higher: the
  // "1" at column 25 belongs to number 10.
  const std::string ruler = "1234567890123456789012345678901234567890123456789012345678901234";
  const std::string expected[] = {
      std::string(28, ' ') + " Tavrin:  Users Listing",
      "\xDA\xC4[USERS Record:     1]" + std::string(56, '\xC4') + "\xBF",
      Framed({{2, "Access Level:"}, {15, " 20"}, {19, " > Default "}, {50, "Password:"}, {64, "******"}}),
      Framed({{2, "Name:"}, {8, "JOHN Q PUBLIC"}, {39, " WARNING "}, {50, "First Logon:"}, {64, "03-15-91"}}),
      Framed({{2, "City:"}, {8, "SPRINGFIELD, IL"}, {50, "Last Logon:"}, {64, "12-20-26"}, {73, "@"},
              {75, "14:05"}}),
      Framed({{2, "Last Message:"}, {17, "  12345"}, {25, "Colors:"}, {34, " 3"}, {37, "on"}, {40, "7"},
              {50, "ListNew Date:"}, {64, "11-30-26"}}),
      Framed({{25, "Prompt:"}, {35, ">"}, {50, "Line Length:"}, {63, " 79"}}),
      Framed({{2, "Expertese:"}, {13, "Expert  "}, {25, "Protocol:"}, {35, "Zmodem      "},
              {50, "Page Length:"}, {63, " 24"}}),
      Framed({{2, "Logons:"}, {12, "  321"}, {25, "Allowable Time:"}, {41, " 60"}, {50, "Accum. Time:"},
              {63, " 45"}}),
      Framed({{2, "Uploads:"}, {12, "   12"}, {18, "KBytes:"}, {25, "  1536"}, {33, "Hours:"},
              {39, "  2.50"}, {50, "Subs. Ends:"}, {64, "N/A     "}}),
      Framed({{2, "Downloads:"}, {12, "   40"}, {18, "KBytes:"}, {25, "    .5"}, {33, "Hours:"},
              {39, " 12.25"}, {50, "AM/LM/ZM Counter:"}, {68, " 12 (0C)"}}),
      Framed({{2, "Messages:"}, {12, "   77"}, {18, "Rating:"}, {26, "  3.3"}, {33, "W:"}, {35, "    3"},
              {41, "V:"}, {43, "    8"}, {50, "Minutes Banked:"}, {68, " 30"}}),
      Framed({}),
      Framed({{2, "Sects 1-64"}, {25, "1"}, {35, "2"}, {45, "3"}, {55, "4"}, {65, "5"}, {75, "6"}}),
      Framed({{2, "Bank 1"}, {16, ruler}}),
      Framed({{2, "Option Flags:"}, {16, Bits({1, 2, 3, 12, 15, 64})}}),
      Framed({{2, "Allowed Sect:"}, {16, Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40, 64})}}),
      Framed({{2, "Selected Sect:"}, {16, Bits({1, 2, 3, 4, 5, 40})}}),
      Framed({}),
      Framed({{2, "Comments:"}}),
      Framed({{2, "Good caller, pays on time"}}),
      Framed({}),
      "\xB3" + std::string(78, '\0') + "\xB3",  // a comment line of zero bytes shows them
      Framed({}),
      "\xC0" + std::string(27, '\xC4') + "[Esc = Exit  F1 = Help]" + std::string(28, '\xC4') + "\xD9",
  };
  // Screen rows count from 1, the array from 0.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), expected[row - 1]) << "row " << row;

  struct Cell {
    int row, col, attr;
  };
  // These colours come from the settings, so the table follows them; the colours of the title row
  // are literal values.
  const int text = s.TextAttr, bright = s.BrightAttr, field = s.FieldAttr, alert = s.AlertAttr;
  // Many entries are the first or last cell of a colour run. The " > Default " badge covers
  // columns 19 to 29, so 29 is still in the alert colour and 30 is not. In the bit rows the colour
  // follows the letter: section 64 is allowed but not selected, so column 79 differs between rows
  // 17 and 18.
  const Cell cells[] = {
      {1, 1, 0x44},    {1, 29, 0x74},   {1, 80, 0x44},   {2, 1, text},     {2, 4, bright},
      {2, 16, bright}, {2, 18, field},  {2, 22, field},  {3, 2, text},     {3, 15, field},
      {3, 19, alert},  {3, 29, alert},  {3, 30, field},  {3, 64, field},   {4, 8, field},
      {4, 39, alert},  {4, 47, alert},  {8, 13, field},  {12, 26, field},  {13, 2, text},
      {15, 16, text},  {16, 16, s.TrueBitAttr},          {16, 19, s.FalseBitAttr},
      {17, 79, s.TrueBitAttr},          {18, 79, s.FalseBitAttr},          {21, 2, field},
      {25, 80, text},
  };
  for (const Cell& c : cells) EXPECT_EQ(Attr(c.row, c.col), c.attr) << c.row << "," << c.col;
}

TEST_F(RecordScreenTest, BadgesZeroDatesAndUnknownProtocol) {
  UserRecord vampire = Named("VAMPIRE CASE");  // access 10, the new-user level
  vampire.SetDownloadCount(8);                 // 8 / 1: the vampire level
  vampire.SetExpertise(255);
  vampire.SetProtocol('\0');
  vampire.SetPassword("");
  // The low four bits are 12, which needs both cells; a one-digit value such as the 5 below is
  // followed by a blank.
  vampire.SetColors(0x0C);  // background 12: two cells from column 40
  UserRecord quiet = Named("QUIET");
  quiet.SetColors(0x05);
  quiet.SetSubscriptionEnd(Date(99, 1, 31));
  // Only blanks are padding: a blank inside and zero bytes after the text
  // are characters of the password and take a "*" each.
  quiet.SetPassword(std::string("A B") + std::string(4, '\0') + std::string(8, ' '));
  Users({Sample(), vampire, quiet});
  Script script;
  // The check runs at this point of the script, after the keys before it, so it sees the second
  // record while the editor is still running.
  script.Keys("{PgDn}").Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(4, 39, 9), " VAMPIRE ");
    EXPECT_EQ(Attr(4, 39), s.AlertAttr);
    // The sample's level of 20 brings up the " > Default " badge, while level 10 leaves those
    // eleven cells blank.
    EXPECT_EQ(Cells(3, 15, 17), " 10" + std::string(14, ' '));  // no badge at the default level
    EXPECT_EQ(Cells(3, 64, 15), std::string(15, ' '));
    // A zero first logon date gets "(Unknwn)" after it.
    EXPECT_EQ(Cells(4, 64, 16), "00-00-00(Unknwn)");
    EXPECT_EQ(Cells(5, 64, 8), "00-00-00");
    // The value 255 stands for a deleted user and is drawn in the alert colour.
    EXPECT_EQ(Cells(8, 13, 8), "Deleted ");
    EXPECT_EQ(Attr(8, 13), s.AlertAttr);
    EXPECT_EQ(Cells(8, 35, 12), "Undefined   ");
    EXPECT_EQ(Cells(6, 40, 2), "12");
    EXPECT_EQ(Cells(12, 26, 5), "  8.0");
  });
  script.Keys("{PgDn}").Then([&](pc::Machine&) {
    // The record before this one had a badge here. Text and colour must both be reset, or the
    // badge would seem to belong to this user.
    EXPECT_EQ(Cells(4, 39, 9), std::string(9, ' '));
    EXPECT_EQ(Attr(4, 39), s.FieldAttr);
    EXPECT_EQ(Cells(6, 40, 2), "5 ");
    // "A", the inner blank, "B" and four zero bytes make seven characters; the eight trailing
    // blanks show nothing.
    EXPECT_EQ(Cells(3, 64, 15), std::string(7, '*') + std::string(8, ' '));
    EXPECT_EQ(Cells(10, 64, 8), "01-31-99");
    EXPECT_EQ(Cells(8, 13, 8), "Beginner");
    EXPECT_EQ(Attr(8, 13), s.FieldAttr);
  });
  Run(script.Keys("{Esc}"));
}

TEST_F(RecordScreenTest, HighlightCoversTheFieldAndMovesWithTheCursor) {
  Users({Sample()});
  Script script;
  script.Then([&](pc::Machine&) {
    // The highlight covers the stored width of 31, columns 8 to 38, not just the 13 letters of the
    // name. The badge starts in the very next cell.
    for (int col = 8; col <= 38; ++col) EXPECT_EQ(Attr(4, col), s.MarkAttr) << col;
    EXPECT_EQ(Attr(4, 7), s.TextAttr);
    EXPECT_EQ(Attr(4, 39), s.AlertAttr);
  });
  script.Keys("{Right}").Then([&](pc::Machine&) {
    EXPECT_EQ(Attr(4, 8), s.FieldAttr);
    // Right goes to the first logon date on the same row, whose eight cells end at column 71. The
    // name gets its field colour back.
    for (int col = 64; col <= 71; ++col) EXPECT_EQ(Attr(4, col), s.MarkAttr) << col;
    EXPECT_EQ(Attr(4, 72), s.FieldAttr);
  });
  script.Keys("{Up}{Right}").Then([&](pc::Machine&) {
    // The highlight spans all 15 cells of the password, though only six hold a "*".
    EXPECT_EQ(Cells(3, 64, 15), "******" + std::string(9, ' '));
    for (int col = 64; col <= 78; ++col) EXPECT_EQ(Attr(3, col), s.MarkAttr) << col;
  });
  Run(script.Keys("{Esc}"));
  // Leaving takes the highlight away.
  EXPECT_EQ(Attr(3, 64), s.FieldAttr);
}

TEST_F(RecordScreenTest, FlagTipNamesTheFlagAndTheUsersTimeLimit) {
  Users({Sample()});
  Script script;
  // Nine rows down from the name is flag 1; eleven cells right is flag 12.
  script.Keys("{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}");
  // The tip opens below the marked row: its title is on row 17 and its text starts at row 18,
  // column 5.
  script.Then([&](pc::Machine&) {
    EXPECT_EQ(Attr(16, 16), s.MarkAttr);
    EXPECT_NE(Row(17).find("[Flag #1]"), std::string::npos);
    EXPECT_EQ(Cells(18, 5, 18), "Skips Own Messages");
  });
  script.Keys("{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}");
  script.Then([&](pc::Machine&) {
    // The flag's name ends in "Maximum of "; the 60 is the allowable time of the record shown.
    const std::string text = "User Has an UNCONDITIONAL Allowable Time Maximum of 60 Minutes";
    EXPECT_NE(Row(17).find("[Flag #12]"), std::string::npos);
    EXPECT_EQ(Cells(18, 5, int(text.size())), text);
    EXPECT_EQ(Attr(18, 5), s.TextAttr);
    // Unmarking a T cell gives it its true colour back.
    EXPECT_EQ(Attr(16, 16), s.TrueBitAttr);
  });
  // The tip had covered row 18, so the row must be drawn again in full.
  Run(script.Keys("{Esc}"));
  // The tip box went with the last key.
  EXPECT_EQ(Row(18), Framed({{2, "Selected Sect:"}, {16, Bits({1, 2, 3, 4, 5, 40})}}));
}

TEST_F(RecordScreenTest, BankFourHasNoSection256) {
  Users({Sample()});
  // The names count from 0, so index 192 is section 193, the first one of bank 4.
  s.SectionNames[192] = "Sysop Corner Section";
  Script script;
  // Each "+" goes one bank on, from 1 to 4. A section's column is 16 + (number - 193), and its
  // three digits are read downwards in rows 13 to 15.
  script.Keys("+++").Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(14, 2, 13), "Sects 193-255");
    EXPECT_EQ(Cells(15, 2, 6), "Bank 4");
    // Section 200 at column 23, 250 at 73, 255 at 78.
    EXPECT_EQ(Cells(13, 23, 1) + Cells(14, 23, 1) + Cells(15, 23, 1), "200");
    EXPECT_EQ(Cells(13, 73, 1) + Cells(14, 73, 1) + Cells(15, 73, 1), "250");
    EXPECT_EQ(Cells(15, 16, 1), "3");
    EXPECT_EQ(Cells(15, 78, 1), "5");
    // Bank 4 has 63 sections, so column 79 stays blank. Row 16 is left out because it holds the
    // option flags, which do not change with the bank.
    for (int row : {13, 14, 15, 17, 18}) EXPECT_EQ(Cells(row, 79, 1), " ") << row;
    EXPECT_EQ(Cells(16, 79, 1), "T");  // flag 64
    // Positions count within the bank: 200 - 192 = 8 and 255 - 192 = 63.
    EXPECT_EQ(Cells(17, 16, 63), Bits({8, 63}, 63));
    EXPECT_EQ(Cells(18, 16, 63), Bits({1}, 63));
  });
  // Nine rows down is the flag row, the tenth is the allowed sections. The tip now starts one row
  // lower, at row 18.
  script.Keys("{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}").Then([&](pc::Machine&) {
    EXPECT_EQ(Attr(17, 16), s.MarkAttr);
    EXPECT_NE(Row(18).find("[Section #193]"), std::string::npos);
    EXPECT_EQ(Cells(19, 5, 20), "Sysop Corner Section");
  });
  // Back to bank 1: sections 1-64 again, section 65 not shown.
  script.Keys("+").Then([&](pc::Machine&) {
    // The four blanks at the end wipe out what the longer "Sects 193-255" left behind.
    EXPECT_EQ(Cells(14, 2, 14), "Sects 1-64    ");
    EXPECT_EQ(Cells(17, 16, 64), Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40, 64}));
  });
  Run(script.Keys("{Esc}"));
}

TEST_F(RecordScreenTest, HelpWindowShowsTheKeysUntilAKeyIsPressed) {
  Users({Sample()});
  Script script;
  script.Keys("{F1}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(8).find("[ MEMBMGR Help:  Press Any Key to Continue ]"), std::string::npos);
    EXPECT_EQ(Cells(10, 6, 69), " F1        - Help                       F2     - Delete/UNDelete User");
    EXPECT_EQ(Cells(17, 6, 49), "                   Esc/F10 - Save Changes and End");
    EXPECT_EQ(Attr(10, 6), s.TextAttr);
  });
  // The key that closes the help does nothing else.
  script.Keys("{Down}").Then([&](pc::Machine&) {
    // The help had text on row 10, so this row shows that the form comes back after it closes.
    EXPECT_EQ(Row(10), Framed({{2, "Uploads:"}, {12, "   12"}, {18, "KBytes:"}, {25, "  1536"},
                               {33, "Hours:"}, {39, "  2.50"}, {50, "Subs. Ends:"}, {64, "N/A     "}}));
    // The highlight is still on the name: Down closed the window and did not move the cursor.
    EXPECT_EQ(Attr(4, 8), s.MarkAttr);
  });
  Run(script.Keys("{Esc}"));
}

}  // namespace
}  // namespace editor_test
