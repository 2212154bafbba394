// Field edits as key scripts: the keys that reach a field and edit it, and
// the record bytes that USERS holds afterwards (every other byte kept).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lib/dates.h"
#include "membmgr/section_bits.h"
#include "membmgr/tests/record_editor_test_kit.h"

namespace editor_test {
namespace {

using korven::SetBit;
using korven::TestBit;

// A record whose every byte differs, with the fields the checks depend on
// set plainly.
UserRecord Base() {
  UserRecord u(Pattern(3));
  // Level 0 makes the configuration's level stand in for the stored one. The flags and section
  // masks below start empty, so a case can state the complete expected mask instead of working it
  // out from the pattern.
  u.SetWarningLevel(0);
  u.SetVampireLevel(0);
  u.SetOptionFlags(std::string(8, '\0'));
  u.SetAllowedSections(std::string(32, '\0'));
  u.SetSelectedSections(std::string(32, '\0'));
  // Foreground 3 is in the high four bits and background 7 in the low four, so a change to one
  // shows whether the other survived: foreground 12 gives 12 * 16 + 7 = 0xC7, background 5 gives
  // 0x35.
  u.SetColors(0x37);
  return u;
}

// "{Enter}", the text typed over a cleared field, "{Enter}".
std::string Typed(const std::string& text) { return "{Enter}{Ctrl-End}" + text + "{Enter}"; }
// The same pop-up again after a refusal.
std::string Again(const std::string& text) { return "{Ctrl-End}" + text + "{Enter}"; }

// One key script and its expected outcome. The change is applied to a copy of the starting record,
// so a case names just the fields that may differ.
struct Case {
  const char* name;
  // Without the last Esc, which Check adds. A refused value leaves its pop-up open, so a case with
  // a refusal needs Again or an Esc of its own to close it first.
  std::string keys;
  std::function<void(UserRecord&)> change;
  // The exact number of error sounds. The default 0 is checked too, so a case that leaves it out
  // also demands silence.
  int chirps = 0;
};

class FieldEditTest : public EditorTest {
 protected:
  // Runs one case against a USERS file that holds base alone. The file is written anew for each
  // call, so the cases of a table don't build on each other's changes.
  void Check(const Case& c, const UserRecord& base = Base()) {
    SCOPED_TRACE(c.name);
    Users({base});
    // This Esc leaves the editor, provided the case's own keys have closed their pop-up.
    Run(Script().Keys(c.keys + "{Esc}"));
    UserRecord expected = base;
    // A null change means that the record must come back byte for byte as it went in.
    if (c.change) c.change(expected);
    // Comparing whole records also catches a write that lands in a neighbouring field.
    EXPECT_EQ(UsersBytes(), expected.Bytes());
    EXPECT_EQ(Chirps(), c.chirps);
  }
};

TEST_F(FieldEditTest, NumberFieldsStoreTheirValuesAndRefuseOthers) {
  // The base record's vampire level is 0, so this 20 is the limit that the warning level is held
  // to: 21 is refused and 20 is taken.
  s.CfgVampireLevel = 20;
  // Most limits are tried from both sides in one script: the first value is refused, then Again
  // types one that is taken into the pop-up still open. Accumulated time 300 is refused as well,
  // but its case expects no chirp.
  const Case cases[] = {
      {"last message read drops the sign", To(6, 17) + Typed("-4321"), [](UserRecord& u) { u.SetHMP(4321); }},
      {"last message read above 9,999,999", To(6, 17) + Typed("1E8") + Again("99"),
       [](UserRecord& u) { u.SetHMP(99); }, 1},
      {"foreground keeps the background", To(6, 34) + Typed("12"), [](UserRecord& u) { u.SetColors(0xC7); }},
      {"foreground 16 refused, Esc keeps", To(6, 34) + Typed("16") + "{Esc}", nullptr, 1},
      {"background keeps the foreground", To(6, 40) + Typed("5"), [](UserRecord& u) { u.SetColors(0x35); }},
      {"background 8 refused", To(6, 40) + Typed("8") + Again("0"), [](UserRecord& u) { u.SetColors(0x30); }, 1},
      {"line length 19 refused, 20 taken", To(7, 63) + Typed("19") + Again("20"),
       [](UserRecord& u) { u.SetLineLength(20); }, 1},
      {"line length 255", To(7, 63) + Typed("255"), [](UserRecord& u) { u.SetLineLength(255); }},
      {"page length 10 refused, 0 taken", To(8, 63) + Typed("10") + Again("0"),
       [](UserRecord& u) { u.SetPageLength(0); }, 1},
      {"page length 20", To(8, 63) + Typed("20"), [](UserRecord& u) { u.SetPageLength(20); }},
      {"logons drop the sign", To(9, 12) + Typed("-25"), [](UserRecord& u) { u.SetLogons(25); }},
      {"session time drops the sign", To(9, 41) + Typed("-25"), [](UserRecord& u) { u.SetAllowableTime(25); }},
      {"session time 256 refused", To(9, 41) + Typed("256") + "{Esc}", nullptr, 1},
      {"accumulated time 300 refused without a sound", To(9, 63) + Typed("300") + Again("200"),
       [](UserRecord& u) { u.SetAccumTime(200); }},
      {"files uploaded", To(10, 12) + Typed("99999"), [](UserRecord& u) { u.SetUploadCount(99999); }},
      {"kilobytes take a negative value", To(10, 25) + Typed("-12.5"),
       [](UserRecord& u) { u.SetUploadKBytes(-12.5f); }},
      {"kilobytes of no number are 0", To(11, 25) + Typed("x"), [](UserRecord& u) { u.SetDownloadKBytes(0); }},
      {"hours uploading", To(10, 39) + Typed("1.25"), [](UserRecord& u) { u.SetUploadHours(1.25f); }},
      {"hours downloading", To(11, 39) + Typed("3"), [](UserRecord& u) { u.SetDownloadHours(3); }},
      {"files downloaded", To(11, 12) + Typed("7"), [](UserRecord& u) { u.SetDownloadCount(7); }},
      {"counter -5 refused, 255 taken", To(11, 68) + Typed("-5") + Again("255"),
       [](UserRecord& u) { u.SetAmLmZmCounter(255); }, 1},
      {"messages left -25 refused", To(12, 12) + Typed("-25") + Again("25"),
       [](UserRecord& u) { u.SetMessagesLeft(25); }, 1},
      {"warning above the vampire level refused", To(12, 35) + Typed("21") + Again("20"),
       [](UserRecord& u) { u.SetWarningLevel(20); }, 1},
      {"warning untouched keeps the configuration's level, 0", To(12, 35) + "{Enter}{Enter}",
       nullptr},
      {"vampire untouched keeps the configuration's level, 0", To(12, 43) + "{Enter}{Enter}",
       nullptr},
      {"vampire 32768 refused", To(12, 43) + Typed("32768") + Again("32767"),
       [](UserRecord& u) { u.SetVampireLevel(32767); }, 1},
      {"minutes banked above the configured most", To(12, 68) + Typed("61") + Again("60"),
       [](UserRecord& u) { u.SetMinutesBanked(60); }, 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(FieldEditTest, TextDateAndTimeFields) {
  // Date takes year, month, day, while the typed text has the month first: "1-05-92" becomes
  // Date(92, 1, 5). For the subscription, "n/a" and "NONE" both store the three zero bytes that
  // mean no date. The time case with two refusals expects two chirps, and its own Esc then closes
  // the pop-up.
  const Case cases[] = {
      {"city upper case, padded", To(5, 8) + Typed("springfield"), [](UserRecord& u) { u.SetCity("SPRINGFIELD"); }},
      {"prompt character", To(7, 35) + Typed("q"), [](UserRecord& u) { u.SetPromptChar('Q'); }},
      {"empty prompt character is a blank", To(7, 35) + Typed(""), [](UserRecord& u) { u.SetPromptChar(' '); }},
      {"first logon padded on the left", To(4, 64) + Typed("1-05-92"),
       [](UserRecord& u) { u.SetFirstLogon(Date(92, 1, 5)); }},
      {"last logon with slashes", To(5, 64) + Typed("12/31/99"),
       [](UserRecord& u) { u.SetLastLogon(Date(99, 12, 31)); }},
      {"list-new date refused, then valid", To(6, 64) + Typed("02-29-93") + Again("02-29-92"),
       [](UserRecord& u) { u.SetListNewDate(Date(92, 2, 29)); }, 1},
      {"subscription n/a", To(10, 64) + Typed("n/a"), [](UserRecord& u) { u.SetSubscriptionEnd(Date(0, 0, 0)); }},
      {"subscription NONE", To(10, 64) + Typed("NONE"), [](UserRecord& u) { u.SetSubscriptionEnd(Date(0, 0, 0)); }},
      {"subscription 13-01-99 refused", To(10, 64) + Typed("13-01-99") + Again("12/31/99"),
       [](UserRecord& u) { u.SetSubscriptionEnd(Date(99, 12, 31)); }, 1},
      {"time 9:30", To(5, 75) + Typed("9:30"), [](UserRecord& u) { u.SetLastLogonTime(std::string{9, 30, 0}); }},
      {"time 930 is 00:30", To(5, 75) + Typed("930"), [](UserRecord& u) { u.SetLastLogonTime(std::string{0, 30, 0}); }},
      {"time 24:00 and 12:60 refused", To(5, 75) + Typed("24:00") + Again("12:60") + "{Esc}", nullptr, 2},
      {"comment keeps its case", To(21, 2) + Typed("hello There"), [](UserRecord& u) { u.SetComments(1, "hello There"); }},
      {"comment Esc after typing", To(23, 2) + "{Enter}{Ctrl-End}changed{Esc}", nullptr},
      {"Esc in a pop-up changes nothing", To(5, 8) + "{Enter}{Ctrl-End}OTHER{Esc}", nullptr},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(FieldEditTest, ValueLongerThanItsPopUpIsKeptByEnterUntouched) {
  UserRecord base = Base();
  // Six digits in a field and a pop-up of five cells: both show "12345". Storing the shown text
  // back would turn 123456 into 12345.
  base.SetLogons(123456);
  base.SetUploadKBytes(2500000);
  Script script;
  script.Then([&](pc::Machine&) { EXPECT_EQ(Cells(9, 12, 5), "12345"); });
  // The pop-up's text is checked while it is open, three rows below its field: row 9 gives row 12.
  // The Enter that follows closes it untouched.
  script.Keys(To(9, 12) + "{Enter}").Then([&](pc::Machine&) { EXPECT_EQ(Cells(12, 38, 5), "12345"); });
  script.Keys("{Enter}" + To(10, 25) + "{Enter}{Enter}");
  Users({base});
  Run(script.Keys("{Esc}"));
  EXPECT_EQ(UsersBytes(), base.Bytes());
  // The same oversized record again, to show that the kept value does not block a real edit:
  // typing 7 replaces 123456.
  Check({"typed over, the new value is stored", To(9, 12) + Typed("7"), [](UserRecord& u) { u.SetLogons(7); }},
        base);
}

TEST_F(FieldEditTest, ZeroDateOpensAsUnknownWhichEnterKeepsAndNoTypedTextIs) {
  UserRecord base = Base();
  base.SetFirstLogon(Date(0, 0, 0));
  base.SetSubscriptionEnd(Date(0, 0, 0));
  Script script;
  // Enter on the word as shown is accepted and leaves the zero bytes alone.
  script.Keys(To(4, 64) + "{Enter}").Then([&](pc::Machine&) { EXPECT_EQ(Cells(7, 36, 8), "Unknown "); });
  script.Keys("{Enter}");
  // The same word typed by hand is compared as text in capitals, differs from the shown "Unknown",
  // and is refused as a date. The first Esc closes that pop-up and the editor goes on.
  script.Keys(To(4, 64) + "{Enter}{Ctrl-End}UNKNOWN{Enter}{Esc}");
  script.Keys(To(10, 64) + "{Enter}").Then([&](pc::Machine&) { EXPECT_EQ(Cells(13, 36, 8), "N/A     "); });
  Users({base});
  // The first Esc closes the subscription pop-up, the second leaves the editor.
  Run(script.Keys("{Esc}{Esc}"));
  EXPECT_EQ(UsersBytes(), base.Bytes());
  // The one chirp belongs to the typed "UNKNOWN"; opening and leaving the other date pop-ups makes
  // no sound.
  EXPECT_EQ(Chirps(), 1);
}

// The text a pop-up shows is the value rounded, cut or standing for another
// (the configuration's level for 0): Enter on it as shown is no change.
TEST_F(FieldEditTest, EnterOnTheShownTextKeepsTheStoredBytes) {
  UserRecord base = Base();
  base.SetUploadKBytes(100.00001f);    // shown "100"
  base.SetUploadHours(1.2345f);        // shown "1.235"
  base.SetDownloadHours(-0.0004f);     // shown "-0.000"
  base.SetLastLogonTime(std::string{9, 30, 45});  // shown "09:30"
  base.SetFirstLogon(Date(26, 13, 1));  // "13-01-26", no date ValidateDate takes
  base.SetLineLength(10);               // below the range the pop-up takes
  base.SetAccumTime(300);               // above it
  base.SetUserName("smith");            // upper case when stored through the pop-up
  base.SetCity("springfield");
  base.SetPassword("secret");
  base.SetComments(1, std::string(78, '\0'));
  // Base allows no sections, and record 5 of the file written below starts at byte 4 * 32 = 128
  // with 0x0F in each of its 32 bytes. If Enter applied level 5 again, the allowed sections would
  // no longer be zero.
  base.SetAccessLevel(5);
  // Record 5 configures another mask, which a typed level would bring.
  board.write("DATA/SECTIONS.ACC", std::string(4 * 32, '\0') + std::string(32, '\x0F'));
  const std::pair<const char*, std::string> fields[] = {
      {"kilobytes", To(10, 25)},  {"hours", To(10, 39)},      {"negative hours", To(11, 39)},
      {"time", To(5, 75)},        {"date", To(4, 64)},        {"line length", To(7, 63)},
      {"accumulated", To(9, 63)}, {"name", To(4, 8)},         {"city", To(5, 8)},
      {"password", To(3, 64)},    {"comment", To(21, 2)},     {"access", To(3, 15)},
  };
  // The first Enter opens the pop-up and the second closes it on the text as shown, so neither a
  // range check nor a conversion may touch the stored value.
  for (const auto& [name, keys] : fields) {
    Check({name, keys + "{Enter}{Enter}", nullptr}, base);
    // This matters for the name: "smith" would be stored as "SMITH" if the edit went through, and
    // that would look like a new name.
    EXPECT_FALSE(s.NeedsSort) << name;
  }
  // The same text typed again is no change either; another text is stored.
  Check({"retyped", To(10, 25) + Typed("100"), nullptr}, base);
  // The shown text is "100", so 101 is a real edit and replaces the stored 100.00001.
  Check({"typed over", To(10, 25) + Typed("101"), [](UserRecord& u) { u.SetUploadKBytes(101); }},
        base);
}

TEST_F(FieldEditTest, NameChangeSetsTheSortOnlyForAnotherName) {
  UserRecord base = Base();
  base.SetUserName("SMITH");
  Users({base});
  // No To is needed, since the cursor starts on row 4, column 8, the name field. "smith" is
  // upper-cased before the comparison and so equals the stored name.
  Run(Script().Keys(Typed("smith") + "{Esc}"));
  EXPECT_EQ(UsersBytes(), base.Bytes());
  EXPECT_FALSE(s.NeedsSort);
  // Runs on the file the first run left, without a new Users call. RunRecordEditor clears
  // NeedsSort when it starts, so the flag checked below comes from this run alone.
  Run(Script().Keys(Typed("jones") + "{Esc}"));
  base.SetUserName("JONES");
  EXPECT_EQ(UsersBytes(), base.Bytes());
  EXPECT_TRUE(s.NeedsSort);
}

// Builds a mask from bit numbers counted from 1: 40 is bit 7 of byte 5 (value 128), 70 is bit 5 of
// byte 9 (value 32). SetBit ignores a number beyond the given length, so bytes must be large
// enough: 8 for flags, 32 for sections.
std::string Mask(std::initializer_list<int> bits, std::size_t bytes) {
  std::string m(bytes, '\0');
  for (int n : bits) SetBit(m, n);
  return m;
}

// A bit cell's number is its column less 15, plus 64 for each bank after the first. Column 17 is
// flag 2 (graphics), column 18 flag 3 (ANSI), and column 55 is section 40 in bank 1.
TEST_F(FieldEditTest, BitCellsToggleWithTheirRules) {
  UserRecord graphicsOff = Base();
  UserRecord both = Base();
  both.SetOptionFlags(Mask({2, 3}, 8));
  UserRecord section40 = Base();
  // Section 70 is allowed but not selected, and it lies in bank 2, so the bank 1 cases also show
  // that bits outside the visible bank are kept.
  section40.SetAllowedSections(Mask({40, 70}, 32));
  section40.SetSelectedSections(Mask({40}, 32));
  const Case flagCases[] = {
      {"ANSI stays off without graphics", To(16, 18) + "{Enter}", nullptr},
      {"flag 15", To(16, 30) + "{Enter}", [](UserRecord& u) { u.SetOptionFlags(Mask({15}, 8)); }},
  };
  for (const Case& c : flagCases) Check(c, graphicsOff);
  // Needs its own base with both flags set: clearing flag 2 must clear flag 3 with it, which
  // leaves no flag at all.
  Check({"graphics off takes ANSI with it", To(16, 17) + "{Enter}",
         [](UserRecord& u) { u.SetOptionFlags(std::string(8, '\0')); }},
        both);
  // Row 17 changes the allowed mask and carries the selected one along; row 18 changes the
  // selected mask alone. In the last case "+" moves to bank 2, where column 21 is 64 + 21 - 15 =
  // 70.
  const Case sectionCases[] = {
      {"disallowing deselects", To(17, 55) + "{Enter}",
       [](UserRecord& u) {
         u.SetAllowedSections(Mask({70}, 32));
         u.SetSelectedSections(std::string(32, '\0'));
       }},
      {"allowing selects", To(17, 54) + "{Enter}",
       [](UserRecord& u) {
         u.SetAllowedSections(Mask({39, 40, 70}, 32));
         u.SetSelectedSections(Mask({39, 40}, 32));
       }},
      {"selected alone", To(18, 55) + "{Enter}", [](UserRecord& u) { u.SetSelectedSections(std::string(32, '\0')); }},
      {"bank 2 holds section 70", "+" + To(17, 21) + "{Enter}",
       [](UserRecord& u) { u.SetAllowedSections(Mask({40}, 32)); }},
  };
  for (const Case& c : sectionCases) Check(c, section40);
}

}  // namespace
}  // namespace editor_test
