// MEMBMGR's start-up: the command line, the configuration it keeps, the
// section and flag names, the first USERS, the version test, the lock keys
// and the menu.
#include <gtest/gtest.h>

#include <cstdlib>

#include "membmgr/tests/membmgr_test_board.h"

namespace membmgr_test {
namespace {

using korven::MembmgrState;

// The mode is the first letter alone, so EDIT gives E. The name runs from the first slash to the
// next one, without its outer blanks but with its inner ones, as in SM ITH. ALL in the name's
// place counts as no name, and with nothing before the slash the mode is a blank.
TEST(MembmgrCommandLine, ModeLetterAndSearchName) {
  const struct {
    std::string tail;
    char mode;
    std::string name;
  } cases[] = {
      {"", ' ', ""},          {"E", 'E', ""},       {"E/ALL", 'E', ""},
      {"P/ALL", 'P', ""},     {"/JOHN", ' ', "JOHN"}, {"E / SM ITH ", 'E', "SM ITH"},
      {"EDIT/X/Y", 'E', "X"}, {"Q", 'Q', ""},       {"F/", 'F', ""},
  };
  for (const auto& c : cases) {
    const korven::MembmgrCommand got = korven::ParseMembmgrCommand(c.tail);
    EXPECT_EQ(got.mode, c.mode) << c.tail;
    EXPECT_EQ(got.name, c.name) << c.tail;
  }
}

// Start-up makes a first user when USERS is missing, so the fixture puts a one-record USERS in
// place. Tests of that first user have to remove it again.
class MembmgrStartup : public MembmgrBoard {
 protected:
  void SetUp() override {
    MembmgrBoard::SetUp();
    board.write("DATA/USERS", Record({"ANNA"}));
  }
};

TEST_F(MembmgrStartup, CommandLineSetsModeNameAndTheNoPromptFlag) {
  // StartOnly returns -1 when start-up comes back without a program stop; a stop would give its
  // exit code instead.
  ASSERT_EQ(StartOnly({"p/all"}), -1);
  EXPECT_EQ(state.Mode, 'P');
  EXPECT_TRUE(state.NoPrompt);
  // The name may come as a separate argument, and both arguments are raised to capitals.
  ASSERT_EQ(StartOnly({"e/", "sm"}), -1);
  EXPECT_EQ(state.Mode, 'E');
  EXPECT_EQ(state.SearchName, "SM");
  // The fixture's state is carried over from the p/all start above, so this holds only if start-up
  // sets the flag anew each time.
  EXPECT_FALSE(state.NoPrompt);
}

TEST_F(MembmgrStartup, KeepsTheConfigurationLinesItUses) {
  lines[14] = "12";
  lines[15] = "3";
  lines[19] = "60";
  lines[20] = "45";
  lines[29] = "anything";
  lines[31] = "F";
  lines[60] = "40000";
  lines[61] = "500.5";
  lines[69] = "2";
  lines[90] = ">>";
  lines[129] = "99";
  lines[36] = " t ";
  lines[52] = "1.5";
  lines[109] = "2.25";
  WriteConfig();
  ASSERT_EQ(StartOnly(), -1);
  EXPECT_EQ(state.fg, 4);  // 12 folded
  EXPECT_EQ(state.bg, 3);
  // An attribute is the background times 16 plus the foreground: 3 * 16 + 4 = 0x34. The bright one
  // adds 8 to the foreground, giving 0x3C.
  EXPECT_EQ(state.TextAttr, 0x34);
  EXPECT_EQ(state.BrightAttr, 0x3C);
  EXPECT_EQ(state.FieldAttr, 0x37);
  EXPECT_EQ(state.AlertAttr, 0x4F);
  EXPECT_EQ(state.MarkAttr, 0x70);
  EXPECT_EQ(state.FalseBitAttr, 0x32);
  EXPECT_EQ(state.TrueBitAttr, 0x3C);
  EXPECT_EQ(state.NewUserMinutes, 45);
  EXPECT_TRUE(state.NewUserTimeFlag);
  EXPECT_EQ(state.RW_path, "C:\\DATA\\");
  EXPECT_EQ(state.CfgBackupPath, "C:\\BAK\\");
  EXPECT_TRUE(state.CfgUseMouse);
  EXPECT_EQ(state.CfgPurgeDays, 30);
  EXPECT_EQ(state.CfgNewUserAccess, 10);
  EXPECT_TRUE(state.CfgNewUserChargeMsg);
  EXPECT_FALSE(state.CfgNewUserBrowse);
  EXPECT_FLOAT_EQ(state.CfgWarningLevel, 32767.0f);
  EXPECT_FLOAT_EQ(state.CfgVampireLevel, 500.5f);
  EXPECT_FLOAT_EQ(state.Weights.CfgRateDlWeight, 1.5f);
  EXPECT_FLOAT_EQ(state.Weights.CfgRateUlHoursWeight, 2.25f);
  EXPECT_EQ(state.CfgNodeNumber, 2);
  EXPECT_EQ(state.CfgPromptChar, ">>");
  EXPECT_EQ(state.CfgMaxBanked, 99);
  EXPECT_EQ(M().con.borderColor(), 3);
}

TEST_F(MembmgrStartup, MouseLineMustBeExactlyF) {
  // Only the bare capital F turns the mouse on; neither case nor surrounding blanks are forgiven.
  for (const std::string line31 : {"F", "f", " F", "F "}) {
    lines[31] = line31;
    WriteConfig();
    ASSERT_EQ(StartOnly(), -1);
    EXPECT_EQ(state.CfgUseMouse, line31 == "F") << "[" << line31 << "]";
  }
}

// Record 1 of a new USERS, built at the offsets: today is 12-26-2026, 12:00:00.
std::string DummyRecord(int colors, int access, const std::string& sectionMask) {
  // Filled with zeros, not with Pattern as Record does, so each byte not named below must be zero
  // in the new file.
  std::string r(512, '\0');
  // Pads or cuts the value to its field's width, so that each replace keeps the record at 512
  // bytes and the later offsets stay true.
  auto text = [&](std::size_t off, std::size_t width, const std::string& v) {
    r.replace(off, width, (v + std::string(width, ' ')).substr(0, width));
  };
  text(0, 31, "FIRST USER");
  text(31, 15, "TRELLISK");
  text(46, 24, "ANYTOWN, USA");
  r.replace(70, 3, Date(26, 12, 26));
  r.replace(73, 3, Date(26, 12, 26));
  r.replace(76, 3, std::string{12, 0, 0});
  r[83] = char(colors);
  r.replace(84, 3, Date(26, 12, 26));
  r[87] = '?';
  r[88] = char(72);
  r[94] = char(23);
  r[123] = 'Z';
  r[124] = char(access);
  r[125] = char(45);
  r.replace(139, 32, sectionMask);
  r.replace(171, 32, sectionMask);
  text(281, 78, "Dummy user automatically added 12-26-2026.");
  text(359, 78, "Feel free to delete once other callers have been added.");
  r[445] = 0x00;
  r[446] = 0x02;
  return r;
}

TEST_F(MembmgrStartup, CreatesAFirstUserWhenUsersIsMissing) {
  const struct {
    std::string fg, access;
    int colors;
    std::string mask;
  } cases[] = {
      {"7", "10", 0x71, std::string{char(0xFF), 0x03} + std::string(30, '\0')},
      {"12", "0", 0x41, std::string(32, '\0')},
      {"15", "255", 0x71, std::string(31, char(0xFF)) + "\x7F"},
  };
  // The colour byte holds the folded foreground in its high half and the background in its low
  // half: 12 folds to 4, and on background 1 gives 0x41. The section mask has one bit for each
  // access level from the lowest bit up: level 10 gives FF 03, ten bits, and level 255 leaves just
  // the topmost bit clear.
  for (const auto& c : cases) {
    lines[14] = c.fg;
    lines[35] = c.access;
    WriteConfig();
    // The pass before has left its own first user here, which would keep start-up from making
    // another.
    board.remove("DATA/USERS");
    ASSERT_EQ(StartOnly(), -1);
    EXPECT_EQ(Data("USERS"), DummyRecord(c.colors, std::stoi(c.access), c.mask)) << c.access;
  }
}

TEST_F(MembmgrStartup, DummyPasswordComesFromItsSetting) {
  board.remove("DATA/USERS");
  ::setenv("KORVEN_DUMMY_PASSWORD", "NEWPASS", 1);
  // The result is kept and asserted only after the variable is unset, since a failing ASSERT
  // returns at once and would leave the password set for later tests.
  const int code = Run("{Esc}");
  ::unsetenv("KORVEN_DUMMY_PASSWORD");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Data("USERS").substr(31, 15), "NEWPASS        ");
}

TEST_F(MembmgrStartup, RefusesAUsersOfAnotherVersion) {
  std::string old = Record({"ANNA"});
  // The version is a 16-bit number, low byte first: 00 02 is 512, and this makes it 256.
  old[446] = 0x01;
  board.write("DATA/USERS", old);
  // A mixed pattern of lock keys, so that the check at the end tells restored keys from keys all
  // switched on or off.
  prepare = [](pc::Machine& m) { korven::SetLockKeys(m, -1, 0, -1, 0); };
  EXPECT_EQ(Run("", {"E"}), 0);
  EXPECT_EQ(Row(12), "This is not a version 5.12 USERS file!");
  EXPECT_EQ(M().speaker.beeps(), 1);
  EXPECT_EQ(Data("USERS"), old);
  EXPECT_FALSE(DataHas("USERS.IND"));
  EXPECT_EQ(LockKeys(), std::vector<int>({-1, 0, -1, 0}));
}

// The level is stored as a byte: a value outside one would reach the first
// user, new records, deletions and the pack as another level.
TEST_F(MembmgrStartup, NewUserAccessOutsideAByteStopsBeforeAnyFileIsWritten) {
  for (const std::string value : {"-1", "256", "300"}) {
    SCOPED_TRACE(value);
    lines[35] = value;
    WriteConfig();
    // With no USERS, start-up would go on to make the first user; the level must be refused before
    // that.
    board.remove("DATA/USERS");
    prepare = [](pc::Machine& m) { korven::SetLockKeys(m, -1, 0, -1, 0); };
    EXPECT_EQ(Run("E", {}), 0);
    EXPECT_EQ(Row(12), "KORVEN.CFG line 35: access level " + value +
                           " is not 0 to 255.  MEMBMGR terminated.");
    EXPECT_FALSE(OnScreen("Function"));
    EXPECT_FALSE(DataHas("USERS"));
    EXPECT_EQ(LockKeys(), std::vector<int>({-1, 0, -1, 0}));
    // An existing database is left as it was by every mode.
    board.write("DATA/USERS", Record({"ANNA"}));
    for (const std::string mode : {"E", "P", "F"}) {
      EXPECT_EQ(Run("", {mode}), 0) << mode;
      EXPECT_EQ(Data("USERS"), Record({"ANNA"})) << mode;
      EXPECT_FALSE(DataHas("USERS.IND")) << mode;
    }
  }
}

// An empty file has no record to take a version from, so the run goes on to the prompt and leaves
// the file empty.
TEST_F(MembmgrStartup, AnEmptyUsersPassesTheVersionTest) {
  board.write("DATA/USERS", "");
  EXPECT_EQ(Run("q,q{Enter}", {"F"}), 0);
  EXPECT_EQ(Row(12), "Globally Set or Reset User Flag Bits.");
  EXPECT_EQ(Data("USERS"), "");
}

TEST_F(MembmgrStartup, SectionNamesFromTheFirstDirectoryThatHoldsThem) {
  board.mkdir("SECT");
  // Each name takes 80 bytes. The first has blanks on both sides to be trimmed, the second is all
  // blank, and the file ends after 200 of the 255 names.
  std::string names = ("  Games  " + std::string(80, ' ')).substr(0, 80) + std::string(80, ' ');
  for (int j = 3; j <= 200; ++j) names += ("Sect " + std::to_string(j) + std::string(80, ' ')).substr(0, 80);
  board.write("SECT/SECTIONS.RND", names);
  // The last directory has a SECTIONS.RND too, from the board's set-up, so finding Games shows
  // that the search stops at the first hit.
  lines[27] = "C:\\NONE\\ ; C:\\SECT\\ ; C:\\DATA\\";
  WriteConfig();
  ASSERT_EQ(StartOnly(), -1);
  EXPECT_EQ(state.SectionNames[0], "Games");
  EXPECT_EQ(state.SectionNames[1], "(Undefined)  ");
  EXPECT_EQ(state.SectionNames[199], "Sect 200");
  EXPECT_EQ(state.SectionNames[200], "(Undefined)  ");
  EXPECT_EQ(state.SectionNames[254], "(Undefined)  ");
}

TEST_F(MembmgrStartup, SectionsFileOnlyInTheCurrentDirectoryLeavesTheNamesEmpty) {
  board.write("SECTIONS.RND", std::string(80, 'X'));
  lines[27] = "";
  WriteConfig();
  ASSERT_EQ(StartOnly(), -1);
  // The names stay empty here, without even the (Undefined) text that a blank or absent record
  // gets from a file that was read.
  for (const std::string& name : state.SectionNames) ASSERT_EQ(name, "");
}

TEST_F(MembmgrStartup, NoSectionsFileIsTheStandardStopWithTheLockKeysLeftOff) {
  lines[27] = "C:\\NONE\\";
  WriteConfig();
  // All four keys start on, so zeros afterwards show that this stop does not restore them, unlike
  // the version and access level stops.
  prepare = [](pc::Machine& m) { korven::SetLockKeys(m, -1, -1, -1, -1); };
  EXPECT_EQ(Run("", {"E"}), 0);
  EXPECT_EQ(Row(12), "File SECTIONS.RND couldn't be found!  MEMBMGR terminated.");
  EXPECT_EQ(LockKeys(), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(MembmgrStartup, FlagFileNamesOnlyFlags57To64) {
  board.write("DATA/FLAG5764.TXT",
              "56,Too Low\r\n57,Door Games\r\n64,\"Mail, Offline\"\r\n65,Too High\r\n57,Door Games 2\r\n");
  ASSERT_EQ(StartOnly(), -1);
  EXPECT_EQ(state.OptionFlagNames[55], "Reserved for Future Use");
  EXPECT_EQ(state.OptionFlagNames[56], "Door Games 2");
  EXPECT_EQ(state.OptionFlagNames[57], "Reserved for Third Party Program Use");
  EXPECT_EQ(state.OptionFlagNames[63], "Mail, Offline");
  EXPECT_EQ(state.OptionFlagNames[14], "User is IMMUNE to AutoPURGE");
}

TEST_F(MembmgrStartup, FlagFileEndingAfterANumberStops) {
  board.write("DATA/FLAG5764.TXT", "57,Door Games\r\n58\r\n");
  EXPECT_EQ(Run("", {"E"}), 0);
  EXPECT_NE(Row(12).find("FLAG5764.TXT ends with a flag number that has no name."),
            std::string::npos)
      << Screen();
  EXPECT_FALSE(DataHas("USERS.IND"));
}

using MembmgrMenu = MembmgrStartup;

TEST_F(MembmgrMenu, DrawsTheFunctionBoxAndEndsOnAKeyThatIsNoMode) {
  for (const std::string key : {"{Esc}", "{F1}", "x", "7"}) {
    prepare = [](pc::Machine& m) { korven::SetLockKeys(m, 0, -1, 0, -1); };
    ASSERT_EQ(Run(key), 0) << key;
    EXPECT_EQ(Row(11), "               \xD5[Function]" + std::string(36, '\xCD') + "\xB8") << key;
    EXPECT_EQ(Row(12), "               \xB3 Edit users, P)ack users, or Set/reset F)lags \xB3");
    // Foreground 7 + 16 is 23: the 16 becomes the blink bit 0x80, which with background 0x10 and
    // colour 7 makes 0x97.
    EXPECT_EQ(testkit::attrAt(M(), 12, 18), 0x97);  // E blinks in fg + 16 on bg 1
    EXPECT_EQ(testkit::attrAt(M(), 12, 19), 0x17);
    EXPECT_EQ(testkit::attrAt(M(), 11, 18), 0x1F);  // title in the bright colour
    EXPECT_EQ(testkit::attrAt(M(), 14, 18), 0x08);  // grey shadow on a colour screen
    EXPECT_EQ(LockKeys(), std::vector<int>({0, -1, 0, -1}));
  }
  EXPECT_EQ(Data("USERS"), Record({"ANNA"}));
}

TEST_F(MembmgrMenu, AMonochromeScreenHasNoShadows) {
  options = board.options();
  options->mono = true;
  // Run gives the program no access to the fixture's state, so the state is checked through Call
  // first and the screen through a whole run after it.
  ASSERT_EQ(Call("{Esc}", [](pc::Machine&, MembmgrState&) {}), -1);
  EXPECT_TRUE(state.Mono);
  EXPECT_EQ(state.ShadowStyle(), 0);
  ASSERT_EQ(Run("{Esc}"), 0);
  EXPECT_EQ(Row(12).substr(15, 48),
            "\xB3 Edit users, P)ack users, or Set/reset F)lags \xB3");
  EXPECT_EQ(testkit::attrAt(M(), 14, 18), 0x17);  // the cleared screen, no shadow
}

TEST_F(MembmgrMenu, RAndSAndTheSpaceBarShowTheMenuAgain) {
  EXPECT_EQ(Run("rs F5,s{Enter}"), 0);
  EXPECT_EQ(Row(12), "Globally Set or Reset User Flag Bits.");
  // Flag 5 is bit 4 of the first flag byte, at offset 131: 1 << 4 = 0x10. ANNA starts with no
  // flags, so the byte holds nothing else.
  EXPECT_EQ(Data("USERS")[131], char(0x10));
}

TEST_F(MembmgrMenu, EnterAndEStartTheEditor) {
  // The editor starts with a missing USERS.IND built first; Esc leaves it.
  for (const std::string key : {"{Enter}", "e"}) {
    // The pass before has built the index, so it is removed to make the second key build it again.
    board.remove("DATA/USERS.IND");
    EXPECT_EQ(Run(key + "{Esc}"), 0) << key;
    EXPECT_EQ(Data("USERS.IND"), IndexOf({"ANNA"})) << key;
  }
}

TEST_F(MembmgrMenu, PAsksBeforeThePack) {
  // The n answers the question that P raises; the missing backup then shows that the pack did not
  // run.
  EXPECT_EQ(Run("pn"), 0);
  EXPECT_EQ(Row(12).substr(23, 31), "Do you want to pack USERS (Y/n)");
  EXPECT_FALSE(board.exists("BAK/USERS.BAK"));
}

}  // namespace
}  // namespace membmgr_test
