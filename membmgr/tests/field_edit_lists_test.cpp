// The access level with the masks of SECTIONS.ACC, and the expertise and
// protocol lists.
#include <gtest/gtest.h>

#include <string>

#include "membmgr/section_bits.h"
#include "membmgr/tests/record_editor_test_kit.h"

namespace editor_test {
namespace {

using korven::SetBit;

std::string Mask(std::initializer_list<int> bits) {
  std::string m(32, '\0');
  for (int n : bits) SetBit(m, n);
  return m;
}

std::string Range(int first, int last) {
  std::string m(32, '\0');
  for (int n = first; n <= last; ++n) SetBit(m, n);
  return m;
}

class ListEditTest : public EditorTest {
 protected:
  ListEditTest() {
    user = UserRecord(Pattern(5));
    user.SetUserName("LIST USER");
    user.SetAccessLevel(20);
    user.SetExpertise(0);
    user.SetProtocol('Z');
    user.SetAllowedSections(Mask({1, 2, 3, 4, 5, 40, 100}));
    user.SetSelectedSections(Mask({1, 3, 5, 40, 100}));
  }
  // SECTIONS.ACC whose record 5 holds mask5 (and record 6 nothing).
  void SectionAccess(const std::string& mask5) {
    // Record n starts at byte (n - 1) * 32, so mask5 begins at byte 128. The 0x55 filler sets
    // every other section (1, 3, 5, 7 ...), so reading a wrong record shows up in the masks.
    board.write("DATA/SECTIONS.ACC", std::string(4 * 32, '\x55') + mask5 + std::string(32, '\0'));
  }
  // Writes USERS afresh before the run, so the passes of a loop do not build on each other. The
  // added Esc leaves the editor once the keys have closed their pop-up.
  void RunOn(const std::string& keys) {
    Users({user});
    Run(Script().Keys(keys + "{Esc}"));
  }
  UserRecord user;
};

// The letter is taken where a number is expected: expertise becomes 255 and level 20 drops to 10,
// while both masks stay as they were.
TEST_F(ListEditTest, AccessLetterDMarksTheUserDeleted) {
  SectionAccess(Mask({1}));
  for (const char* letter : {"D", "d"}) {
    RunOn(To(3, 15) + "{Enter}{Ctrl-End}" + letter + "{Enter}");
    UserRecord expected = user;
    expected.SetExpertise(255);
    expected.SetAccessLevel(10);
    EXPECT_EQ(Record(1).Bytes(), expected.Bytes()) << letter;
    // Still 1 after the second letter: the count does not carry over between runs.
    EXPECT_EQ(s.DeletedCount, 1);
  }
}

// 300 is above a byte's 255. Unlike most refusals in the number fields, these make no sound, and
// the old level 20 stays.
TEST_F(ListEditTest, AccessOutOfRangeOrEmptyChangesNothingSilently) {
  SectionAccess(Mask({1}));
  for (const char* typed : {"300", "-1", ""}) {
    RunOn(To(3, 15) + "{Enter}{Ctrl-End}" + typed + "{Enter}");
    EXPECT_EQ(Record(1).Bytes(), user.Bytes()) << typed;
    EXPECT_EQ(Chirps(), 0) << typed;
  }
}

TEST_F(ListEditTest, AccessWithoutAConfiguredMaskKeepsTheMasks) {
  UserRecord expected = user;
  expected.SetAccessLevel(5);
  // Record 5 all zero; a record past the end; no SECTIONS.ACC at all.
  SectionAccess(std::string(32, '\0'));
  RunOn(To(3, 15) + "{Enter}{Ctrl-End}5{Enter}");
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
  // The file has six records, 6 * 32 = 192 bytes, so record 7 would start right at its end.
  RunOn(To(3, 15) + "{Enter}{Ctrl-End}7{Enter}");
  expected.SetAccessLevel(7);
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
  board.remove("DATA/SECTIONS.ACC");
  RunOn(To(3, 15) + "{Enter}{Ctrl-End}5{Enter}");
  expected.SetAccessLevel(5);
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
}

TEST_F(ListEditTest, AccessZeroLocksOutAndKeepsTheMasks) {
  SectionAccess(Mask({1}));
  Script script;
  script.Keys(To(3, 15) + "{Enter}{Ctrl-End}0{Enter}").Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(3, 19, 13), " Locked Out  ");
  });
  Users({user});
  Run(script.Keys("{Esc}"));
  UserRecord expected = user;
  expected.SetAccessLevel(0);
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
}

TEST_F(ListEditTest, AccessThatTurnsSectionsOffAsksFirst) {
  // Level 5 allows 1-5 and 41, not section 40 nor 100.
  const std::string level5 = Mask({1, 2, 4, 41});
  // The mask lacks 3, 5, 40 and 100, which the user is allowed now, and this loss brings up the
  // question.
  SectionAccess(level5);
  Script script;
  script.Keys(To(3, 15) + "{Enter}{Ctrl-End}5{Enter}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(7).find("[Warning!]"), std::string::npos);
    EXPECT_EQ(Cells(9, 20, 37), "Changing this user's access to 5 will");
    EXPECT_EQ(Cells(10, 20, 34), "turn one or more currently allowed");
    EXPECT_EQ(Cells(11, 20, 38), "sections off.  Hit Y to confirm or any");
    EXPECT_EQ(Cells(12, 20, 30), "other key to return unchanged.");
    EXPECT_EQ(Attr(9, 20), 0x47);
  });
  Users({user});
  // The n must leave the level at 20 too, not just the masks.
  Run(script.Keys("n{Esc}"));
  EXPECT_EQ(Record(1).Bytes(), user.Bytes());

  // No Users call here: the refused run left the record as it was, so this one starts from the
  // same state.
  Run(Script().Keys(To(3, 15) + "{Enter}{Ctrl-End}5{Enter}Y{Esc}"));
  UserRecord expected = user;
  expected.SetAccessLevel(5);
  // The mask replaces the allowed set whole, so 41 comes on. Sections 2 and 4 are allowed but do
  // not become selected.
  expected.SetAllowedSections(level5);
  // Sections 1-5 follow the mask (3 and 5 go); 40 and 100 stay selected.
  expected.SetSelectedSections(Mask({1, 40, 100}));
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
}

TEST_F(ListEditTest, AccessWithinTheMaskTakesItWithoutAQuestion) {
  const std::string level6 = Range(1, 120);
  board.write("DATA/SECTIONS.ACC", std::string(5 * 32, '\0') + level6);
  // The level 6 mask covers 1-5, 40 and 100, so nothing is lost. If a question did appear, the
  // closing Esc would refuse it and level 20 would remain.
  RunOn(To(3, 15) + "{Enter}{Ctrl-End}6{Enter}");
  UserRecord expected = user;
  expected.SetAccessLevel(6);
  expected.SetAllowedSections(level6);
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
}

TEST_F(ListEditTest, ExpertiseChoices) {
  struct Case {
    const char* name;
    int expertise, access;
    std::string keys;
    int newExpertise, newAccess;
    std::string allowed, selected;
    int deleted;
  };
  const std::string a = Mask({1, 2, 3, 4, 5, 40, 100}), sel = Mask({1, 3, 5, 40, 100});
  // The user's sections with 1-10 added. The selected set grows to the same result, as 2 and 4
  // fall within 1-10.
  const std::string raised = Mask({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40, 100});
  // Letters e, d and n choose at once, without Enter, but h moves the bar. Deleting brings the
  // level to 10 from 20, 255 or 0 and leaves 4 alone; the masks change just when the old level was
  // 255 or 0.
  const Case cases[] = {
      {"Esc", 2, 20, "{Down}{Esc}", 2, 20, a, sel, 0},
      {"Down then Enter", 0, 20, "{Down}{Enter}", 1, 20, a, sel, 0},
      {"Up from the top wraps to Deleted", 0, 20, "{Up}{Enter}", 255, 10, a, sel, 1},
      {"a typed E", 0, 20, "e", 2, 20, a, sel, 0},
      {"a typed H moves up", 3, 20, "h{Enter}", 2, 20, a, sel, 0},
      {"Deleted for a SysOp clears 11-255", 0, 255, "d", 255, 10, Range(1, 5), Mask({1, 3, 5}), 1},
      {"Deleted for a locked-out user sets 1-10", 0, 0, "D", 255, 10, raised, raised, 1},
      {"Deleted below the default keeps the level", 1, 4, "d", 255, 4, a, sel, 1},
      {"Deleted again counts again", 255, 20, "d", 255, 10, a, sel, 1},
      {"Novice for a deleted user", 255, 20, "n", 1, 20, a, sel, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user.SetExpertise(uint8_t(c.expertise));
    user.SetAccessLevel(uint8_t(c.access));
    RunOn(To(8, 13) + "{Enter}" + c.keys);
    UserRecord expected = user;
    expected.SetExpertise(uint8_t(c.newExpertise));
    expected.SetAccessLevel(uint8_t(c.newAccess));
    expected.SetAllowedSections(c.allowed);
    expected.SetSelectedSections(c.selected);
    EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
    EXPECT_EQ(s.DeletedCount, c.deleted);
  }
}

TEST_F(ListEditTest, ExpertiseListShowsItsBarOnTheStoredValue) {
  user.SetExpertise(2);
  Script script;
  // Expertise 2 sits on row 12 and the list starts two rows above it, so Deleted, the fifth entry,
  // is on row 14. The bar covers 12 cells, columns 35 to 46.
  script.Keys(To(8, 13) + "{Enter}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(9).find("[Expertese]"), std::string::npos);
    EXPECT_EQ(Cells(12, 35, 12), " Expert     ");
    EXPECT_EQ(Attr(12, 35), s.MarkAttr);
    EXPECT_EQ(Attr(12, 46), s.MarkAttr);
    EXPECT_EQ(Attr(11, 36), s.BrightAttr);
    EXPECT_EQ(Cells(14, 36, 1), "D");
  });
  script.Keys("{Down}").Then([&](pc::Machine&) {
    EXPECT_EQ(Attr(12, 35), s.TextAttr);
    EXPECT_EQ(Attr(13, 35), s.MarkAttr);
  });
  Users({user});
  Run(script.Keys("{Esc}{Esc}"));
  EXPECT_EQ(Record(1).Bytes(), user.Bytes());
}

TEST_F(ListEditTest, ProtocolListKeys) {
  struct Case {
    const char* name;
    char stored;
    std::string keys;
    char chosen;
    int chirps;
  };
  // In this list h is a hot letter, yet p still moves down, from C to G. An unlisted letter chirps
  // and leaves the list open. With a stored zero there is no row to accept or go back to, so Enter
  // and Esc both chirp until a listed protocol is chosen.
  const Case cases[] = {
      {"Esc keeps a listed protocol", 'Z', "{Esc}", 'Z', 0},
      {"Up from Zmodem to Ymodem", 'Z', "{Up}{Enter}", 'Y', 0},
      {"Down from Zmodem wraps to 1K Xmodem", 'Z', "{Down}{Enter}", '1', 0},
      {"Home and End", 'C', "{Home}{Enter}", '1', 0},
      {"End", 'C', "{End}{Enter}", 'Z', 0},
      {"a typed h is HSLink", 'Z', "h", 'H', 0},
      {"a typed g is Ymodem-G", 'Z', "g", 'G', 0},
      {"a typed p moves down", 'C', "p{Enter}", 'G', 0},
      {"a letter not listed", 'Z', "q{Esc}", 'Z', 1},
      {"no protocol: Enter and Esc refused, z taken", '\0', "{Enter}{Esc}z", 'Z', 2},
      {"no protocol: Down reaches the first row", '\0', "{Down}{Enter}", '1', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user.SetProtocol(c.stored);
    RunOn(To(8, 35) + "{Enter}" + c.keys);
    UserRecord expected = user;
    expected.SetProtocol(c.chosen);
    EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
    EXPECT_EQ(Chirps(), c.chirps);
  }
}

TEST_F(ListEditTest, UnknownProtocolHighlightsNoRow) {
  user.SetProtocol('\0');
  Script script;
  script.Keys(To(8, 35) + "{Enter}").Then([&](pc::Machine&) {
    EXPECT_NE(Row(10).find("[Protocol]"), std::string::npos);
    for (int row = 11; row <= 22; ++row) EXPECT_EQ(Attr(row, 40), s.TextAttr) << row;
    EXPECT_EQ(Attr(10, 35), s.MarkAttr);  // the bar lies on the top border
    // The hot letter need not be the first: the text starts at column 36 after a blank, which puts
    // the G of Ymodem-G at column 43.
    EXPECT_EQ(Cells(15, 35, 14), " Ymodem-G     ");
    EXPECT_EQ(Attr(15, 43), s.BrightAttr);
    EXPECT_EQ(Attr(20, 41), s.BrightAttr);
  });
  Users({user});
  Run(script.Keys("y{Esc}"));
  EXPECT_EQ(Record(1).Protocol(), 'Y');
}

}  // namespace
}  // namespace editor_test
