// The record editor's keys over whole runs: paging, the find, deleting and
// undeleting, the record choice and new records, leaving; and what USERS
// holds afterwards.
#include <gtest/gtest.h>

#include <string>

#include "membmgr/section_bits.h"
#include "membmgr/tests/record_editor_test_kit.h"

namespace editor_test {
namespace {

using korven::SetBit;

class RecordEditorTest : public EditorTest {
 protected:
  // The record number the form shows.
  Probe Shows(int record) {
    return [this, record](pc::Machine&) {
      EXPECT_EQ(Cells(2, 18, 5), std::string(5 - std::to_string(record).size(), ' ') + std::to_string(record));
    };
  }
};

TEST_F(RecordEditorTest, PagingGoesRoundTheRecords) {
  Users({Named("ANN"), Named("BOB"), Named("CAL")});
  Script script;
  script.Then(Shows(1));
  script.Keys("{PgUp}").Then(Shows(3)).Then([&](pc::Machine&) { EXPECT_EQ(Cells(4, 8, 3), "CAL"); });
  script.Keys("{PgDn}").Then(Shows(1));
  script.Keys("{Ctrl-End}").Then(Shows(3));
  script.Keys("{Ctrl-PgDn}").Then(Shows(1));
  script.Keys("{PgDn}{PgDn}").Then(Shows(3));
  script.Keys("{Ctrl-Home}").Then(Shows(1));
  script.Keys("{Ctrl-PgUp}").Then(Shows(3));
  // Letters whose codes are keys of the table act as those keys: Q is PgDn.
  script.Keys("Q").Then(Shows(1));
  Run(script.Keys("{F10}"));
  EXPECT_EQ(Chirps(), 0);
}

TEST_F(RecordEditorTest, OneRecordPagesToItself) {
  Users({Named("ONLY")});
  Run(Script().Keys("{PgDn}").Then(Shows(1)).Keys("{PgUp}").Then(Shows(1)).Keys("{Esc}"));
}

TEST_F(RecordEditorTest, PagingReadsTheRecordAgain) {
  Users({Named("ANN"), Named("BOB")});
  Script script;
  script.Keys("{PgDn}").Then([&](pc::Machine&) {
    // A host node changes record 1 meanwhile.
    std::string bytes = UsersBytes();
    bytes.replace(0, 3, "ZED");
    board.write("DATA/USERS", bytes);
  });
  script.Keys("{PgDn}").Then([&](pc::Machine&) { EXPECT_EQ(Cells(4, 8, 3), "ZED"); });
  Run(script.Keys("{Esc}"));
}

TEST_F(RecordEditorTest, TheLetterDLeavesLikeF10AndOtherKeysChirp) {
  Users({Named("ANN")});
  Run("xd{F5}D");
  EXPECT_EQ(Chirps(), 3);
}

TEST_F(RecordEditorTest, FindRunsThroughTheIndexThenTheNewUsers) {
  // Record 4 was added by the host after the last sort: only NEWUSERS.IND has it.
  Users({Named("ALPHA ONE"), Named("BETA"), Named("GAMMA ONE")});
  std::string users = UsersBytes() + Named("DELTA ONE").Bytes();
  board.write("DATA/USERS", users);
  NewUsersIndex({{"DELTA ONE", 4}});
  Script script;
  script.Keys("{F3}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(5).find("[FIND:  Enter Partial Name to Find.  F4 to Continue]"), std::string::npos);
  });
  script.Keys("one{Enter}").Then(Shows(1));  // the current record holds it
  script.Keys("{F4}").Then(Shows(3));
  script.Keys("{F4}").Then(Shows(4)).Then([&](pc::Machine&) { EXPECT_EQ(Cells(4, 8, 9), "DELTA ONE"); });
  script.Keys("{F3}{Ctrl-End}NOBODY{Enter}").Then(Shows(1));
  Run(script.Keys("{Esc}"));
  EXPECT_EQ(Chirps(), 1);
}

TEST_F(RecordEditorTest, ContinueWithoutAFindAndAfterEscChangesNothing) {
  Users({Named("ALPHA ONE"), Named("BETA ONE")});
  Script script;
  script.Keys("{PgDn}{F4}").Then(Shows(2));
  script.Keys("{F3}x{Esc}{F4}").Then(Shows(2));
  Run(script.Keys("{Esc}"));
  EXPECT_EQ(Chirps(), 0);
}

TEST_F(RecordEditorTest, CommandLineNameStartsWithItsFind) {
  Users({Named("ALPHA"), Named("BETA"), Named("GAMMA")});
  s.SearchName = "AMM";
  Script script;
  script.Then(Shows(3));
  // The name serves the first find only: F3 now asks.
  script.Keys("{F3}{Ctrl-End}ALP{Enter}").Then(Shows(1));
  Run(script.Keys("{Esc}"));
}

// A stale index may name any number: only records USERS holds are shown,
// and nothing is read or written at another.
TEST_F(RecordEditorTest, FindSkipsIndexEntriesThatNameNoRecord) {
  for (const int stale : {99, 3, 0, -1, 32767, -32768}) {
    SCOPED_TRACE(stale);
    Users({Named("ALPHA"), Named("BETA")});
    const std::string users = UsersBytes();
    std::string index = board.read("DATA/USERS.IND");
    index.replace(31, 2, korven::UserIndexEntry("ALPHA", int16_t(stale)).Bytes().substr(31, 2));
    board.write("DATA/USERS.IND", index);
    NewUsersIndex({{"ALPHA", stale}, {"ALPHA", 2}});
    Run(Script().Keys("{F3}ALPHA{Enter}").Then(Shows(2)).Keys("{Esc}"));
    EXPECT_EQ(UsersBytes(), users);
  }
}

TEST_F(RecordEditorTest, DeleteAsksForAltF2AndUndeleteKeepsTheCount) {
  UserRecord user(Pattern(9));
  user.SetUserName("  SMITH  ");
  user.SetExpertise(1);
  user.SetAccessLevel(50);
  std::string flags(8, '\0');
  SetBit(flags, 15);
  SetBit(flags, 2);
  user.SetOptionFlags(flags);
  Users({user});
  Script script;
  script.Keys("{F2}").Then([&](pc::Machine&) {
    const std::string text = "Delete SMITH?  Press Alt-F2 to confirm";  // 38 + 2: columns 20-59
    EXPECT_EQ(Cells(12, 21, int(text.size())), text);
    EXPECT_EQ(Attr(12, 21), s.AlertAttr);
    EXPECT_NE(Row(11).find("[ZAP?]"), std::string::npos);
  });
  script.Keys("x").Then([&](pc::Machine&) {
    // The form is drawn again without the box.
    EXPECT_EQ(Row(12).find("Delete"), std::string::npos);
    EXPECT_EQ(Row(12).substr(0, 10), "\xB3Messages:");
    EXPECT_EQ(UsersBytes(), user.Bytes());
  });
  script.Keys("{F2}{Alt-F2}").Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(8, 13, 8), "Deleted ");
    EXPECT_EQ(Attr(8, 13), s.AlertAttr);
    EXPECT_EQ(s.DeletedCount, 1);
  });
  Run(script.Keys("{Esc}"));
  UserRecord deleted = user;
  deleted.SetExpertise(255);
  deleted.SetAccessLevel(10);
  std::string left(8, '\0');
  SetBit(left, 2);
  deleted.SetOptionFlags(left);
  EXPECT_EQ(UsersBytes(), deleted.Bytes());
  EXPECT_EQ(s.DeletedCount, 1);

  // Undeleting in a later run: Beginner, nothing else back, the count stays 0.
  Run(Script().Keys("{F2}").Then([&](pc::Machine&) { EXPECT_EQ(Cells(8, 13, 8), "Beginner"); }).Keys("{Esc}"));
  UserRecord kept = deleted;
  kept.SetExpertise(0);
  EXPECT_EQ(UsersBytes(), kept.Bytes());
  EXPECT_EQ(s.DeletedCount, 0);
}

TEST_F(RecordEditorTest, DeleteThenUndeleteLeavesNothingToPack) {
  UserRecord deleted = Named("GONE");
  deleted.SetExpertise(255);
  Users({Named("ANN"), deleted});
  // Delete ANN, then keep GONE through the expertise list: 1 - 1 = 0.
  Run(Script().Keys("{F2}{Alt-F2}{PgDn}" + To(8, 13) + "{Enter}n{Esc}"));
  EXPECT_EQ(s.DeletedCount, 0);
  EXPECT_EQ(Record(1).Expertise(), 255);
  EXPECT_EQ(Record(2).Expertise(), 1);
}

TEST_F(RecordEditorTest, RecordChoiceByNumber) {
  Users({Named("ANN"), Named("BOB"), Named("CAL")});
  Script script;
  script.Keys("{Home}{Enter}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(3).find("[1-3, Or New]"), std::string::npos);
    EXPECT_EQ(Cells(5, 38, 5), "1    ");
  });
  script.Keys("{Ctrl-End}3{Enter}").Then(Shows(3));
  // 0, a negative number, n + 2 and X are asked again; empty keeps the record.
  script.Keys("{Enter}{Ctrl-End}0{Enter}{Ctrl-End}-1{Enter}{Ctrl-End}5{Enter}{Ctrl-End}X{Enter}");
  script.Keys("{Ctrl-End}{Enter}").Then(Shows(3));
  script.Keys("{Enter}{Ctrl-End}2.4{Enter}").Then(Shows(2));
  script.Keys("{Enter}{Esc}").Then(Shows(2));
  Run(script.Keys("{Esc}"));
  EXPECT_EQ(Chirps(), 4);
  EXPECT_FALSE(s.NeedsSort);
  EXPECT_EQ(UsersBytes().size(), 3u * 512);
}

UserRecord ExpectedNewUser() {
  UserRecord u;
  u.SetUserName("");
  u.SetPassword("");
  u.SetCity("");
  u.SetFirstLogon(Date(26, 12, 26));
  u.SetLastLogon(Date(26, 12, 26));
  u.SetListNewDate(Date(26, 12, 26));
  u.SetLastLogonTime(std::string{12, 0, 0});
  u.SetColors(0x31);
  u.SetPromptChar('?');
  u.SetLineLength(72);
  u.SetPageLength(22);
  u.SetAccessLevel(10);
  u.SetAllowableTime(45);
  std::string sections(32, '\0');
  for (int n = 1; n <= 10; ++n) SetBit(sections, n);
  u.SetAllowedSections(sections);
  u.SetSelectedSections(sections);
  std::string flags(8, '\0');
  for (int n : {5, 7, 8}) SetBit(flags, n);
  u.SetOptionFlags(flags);
  u.SetFormatVersion(512);
  return u;
}

TEST_F(RecordEditorTest, NewRecordGoesAfterTheLastRecordUsersHolds) {
  s.CfgPromptChar = "?!";
  s.NewUserTimeFlag = true;
  s.CfgNewUserBrowse = true;
  Users({Named("ANN"), Named("BOB")});
  Script script;
  script.Keys("{Home}{Enter}").Then([&](pc::Machine&) {
    // A host node appends a caller while the editor runs.
    board.write("DATA/USERS", UsersBytes() + Named("HOST ADDED").Bytes());
  });
  script.Keys("{Ctrl-End}new{Enter}").Then(Shows(4)).Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(8, 13, 8), "Beginner");
    EXPECT_EQ(Cells(8, 35, 12), "Undefined   ");
    EXPECT_EQ(Cells(4, 64, 8), "12-26-26");
    EXPECT_EQ(Cells(5, 64, 8), "12-26-26");
    EXPECT_EQ(Cells(6, 64, 8), "12-26-26");
    EXPECT_EQ(Cells(10, 64, 3), "N/A");
  });
  // The count is renewed: PgDn from the new record goes round to 1.
  script.Keys("{PgDn}").Then(Shows(1));
  script.Keys("{Home}{Enter}").Then([&](pc::Machine&) { EXPECT_NE(Row(3).find("[1-4, Or New]"), std::string::npos); });
  script.Keys("{Ctrl-End}5N{Enter}").Then(Shows(5));
  Run(script.Keys("{Esc}"));
  EXPECT_TRUE(s.NeedsSort);
  ASSERT_EQ(UsersBytes().size(), 5u * 512);
  EXPECT_EQ(Record(3).UserName().substr(0, 10), "HOST ADDED");
  EXPECT_EQ(Record(4).Bytes(), ExpectedNewUser().Bytes());
  EXPECT_EQ(Record(5).Bytes(), ExpectedNewUser().Bytes());
}

TEST_F(RecordEditorTest, EmptyUsersShowsAZeroRecordAndTakesOnlyANewOne) {
  board.write("DATA/USERS", "");
  board.write("DATA/USERS.IND", "");
  s.CfgPromptChar = "?";
  s.NewUserTimeFlag = true;
  s.CfgNewUserBrowse = true;
  Script script;
  script.Then(Shows(1));
  // Nothing to edit or delete, no record to page to.
  script.Keys("{Up}{Enter}{F2}{Ctrl-End}{PgUp}{PgDn}").Then(Shows(1)).Then([&](pc::Machine&) {
    EXPECT_EQ(UsersBytes(), "");
  });
  script.Keys("{Home}{Enter}{Ctrl-End}n{Enter}").Then(Shows(1));
  Run(script.Keys("{Esc}"));
  EXPECT_EQ(Chirps(), 2);
  EXPECT_EQ(UsersBytes(), ExpectedNewUser().Bytes());
}

// A USERS cut inside its last record: the torn record is shown and edited
// as far as the file reaches, so the file keeps its length, and a new
// record goes past it, never over it (the gap zero-filled), whether the
// torn part is long enough to count as a record (300 bytes) or not (100).
TEST_F(RecordEditorTest, ATornLastRecordIsEditedInPlaceAndANewRecordGoesPastIt) {
  s.CfgPromptChar = "?";
  s.NewUserTimeFlag = true;
  s.CfgNewUserBrowse = true;
  for (const std::size_t partial : {300u, 100u}) {
    SCOPED_TRACE(partial);
    const std::string torn = Named("TORN").Bytes().substr(0, partial);
    Users({Named("ANN")});
    board.write("DATA/USERS", UsersBytes() + torn);
    Script script;
    std::string edited = torn;
    if (partial == 300) {
      script.Keys("{PgDn}").Then(Shows(2)).Keys(To(5, 8) + "{Enter}{Ctrl-End}far away{Enter}");
      edited.replace(46, 24, "FAR AWAY                ");
      script.Then([&](pc::Machine&) { EXPECT_EQ(UsersBytes().size(), 512 + partial); });
    }
    script.Keys("{Home}{Enter}{Ctrl-End}n{Enter}").Then(Shows(3));
    Run(script.Keys("{Esc}"));
    EXPECT_EQ(UsersBytes(), Named("ANN").Bytes() + edited + std::string(512 - partial, '\0') +
                                ExpectedNewUser().Bytes());
  }
}

TEST_F(RecordEditorTest, BankKeysGoRound) {
  Users({Named("ANN")});
  Script script;
  script.Keys("-").Then([&](pc::Machine&) { EXPECT_EQ(Cells(15, 2, 6), "Bank 4"); });
  script.Keys("+").Then([&](pc::Machine&) { EXPECT_EQ(Cells(15, 2, 6), "Bank 1"); });
  // A bank change to 4 moves the cursor off section 256.
  script.Keys(To(17, 79) + "---").Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(15, 2, 6), "Bank 2");
  });
  script.Keys("--").Then([&](pc::Machine&) { EXPECT_EQ(Attr(17, 78), s.MarkAttr); });
  Run(script.Keys("{Esc}"));
}

TEST_F(RecordEditorTest, EveryEditWritesTheWholeRecordAtOnce) {
  UserRecord first(Pattern(1)), second(Pattern(2));
  Users({first, second});
  Script script;
  script.Keys("{PgDn}" + To(9, 63) + "{Enter}{Ctrl-End}7{Enter}").Then([&](pc::Machine&) {
    // Written before the editor is left, and record 1 untouched.
    UserRecord expected = second;
    expected.SetAccumTime(7);
    EXPECT_EQ(UsersBytes(), first.Bytes() + expected.Bytes());
  });
  // Enter with an unchanged value writes the record as it stands in the buffer.
  script.Keys(To(9, 63) + "{Enter}{Enter}");
  Run(script.Keys("{Esc}"));
  UserRecord expected = second;
  expected.SetAccumTime(7);
  EXPECT_EQ(UsersBytes(), first.Bytes() + expected.Bytes());
}

}  // namespace
}  // namespace editor_test
