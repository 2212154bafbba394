// The pop-up field editor and the comment editor: where their windows open,
// what Enter and Esc give, and a masked edit that never shows its text.
#include <gtest/gtest.h>

#include <string>

#include "membmgr/popup_editor.h"
#include "membmgr/record_editor_state.h"
#include "membmgr/section_bits.h"
#include "membmgr/tests/record_editor_test_kit.h"

namespace editor_test {
namespace {

using korven::CommentPrompt;
using korven::EditorSession;
using korven::FieldPrompt;

// Runs the prompts on a test machine and compares cells, colours, results and stored bytes with
// fixed expectations. Session loads a key script into a fresh machine and puts an EditorSession on
// it; the prompt then draws its window and reads the keys, while probes in the script inspect the
// screen as it waits for the next one. The password test runs the entire record editor instead,
// because the text must stay hidden on the form as well as in the window.
class PopupTest : public EditorTest {
 protected:
  // Start has to come first, because m() dereferences the session it creates. Each call replaces
  // both machine and editor, so a reference from an earlier call is dead afterwards, while s
  // carries over.
  EditorSession& Session(Script script, int fieldRow) {
    Start(std::move(script));
    editor = std::make_unique<EditorSession>(m(), s);
    editor->cursor.FieldRow = fieldRow;
    return *editor;
  }
  std::unique_ptr<EditorSession> editor;
};

TEST_F(PopupTest, WindowOpensBelowTheFieldWithTheFieldCentredUnderItsTitle) {
  struct Case {
    const char* title;
    int width, left, right, editCol;
  };
  // The inner width is the larger of the edit plus 2 and the title plus 4: 31 + 2 = 33 gives
  // columns 24-56, while the 32-character Page Length title gives 36, columns 23-58, around an
  // edit of 3.
  const Case cases[] = {
      {"Logon Name", 31, 24, 56, 25},
      {"City, ST", 24, 28, 53, 29},
      {"Password", 15, 32, 48, 33},
      {"First Logon Date (mM-DD-YY)", 8, 26, 56, 36},
      {"Page Length (0=Non Stop)(20-255)", 3, 23, 58, 38},
      {"0=Locked Out, 1-254=Regular, 255=SysOp, D=Delete User", 3, 12, 68, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Script script;
    // Added before any key, so it runs at the first wait, with the window drawn and the default
    // untouched.
    script.Then([&](pc::Machine&) {
      // Row 4: inner rows 6-8, the edit on row 7; single sides, double top.
      EXPECT_EQ(Cells(5, c.left - 1, 1), "\xD5");
      EXPECT_EQ(Cells(5, c.right + 1, 1), "\xB8");
      EXPECT_EQ(Cells(9, c.left - 1, 1), "\xD4");
      EXPECT_EQ(Cells(7, c.left - 1, 1), "\xB3");
      EXPECT_NE(Row(5).find(std::string("[") + c.title + "]"), std::string::npos);
      EXPECT_EQ(Cells(7, c.editCol, 3), "ABC");
      EXPECT_EQ(Attr(7, c.editCol), s.MarkAttr);
      EXPECT_EQ(Attr(7, c.editCol + c.width - 1), s.MarkAttr);
      EXPECT_EQ(Attr(7, c.editCol - 1), s.TextAttr);
      EXPECT_EQ(Attr(7, c.editCol + c.width), s.TextAttr);
    });
    script.Keys("{Enter}");
    EXPECT_EQ(FieldPrompt(Session(script, 4), c.title, "ABC", c.width), "ABC");
  }
}

TEST_F(PopupTest, LowerRowsOpenTheWindowSevenRowsHigher) {
  Script script;
  script.Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(15, 13, 1), "\xD5");  // row 21: inner rows 16-18
    EXPECT_EQ(Cells(17, 24, 5), "12345");
  });
  EXPECT_EQ(FieldPrompt(Session(script.Keys("{Enter}"), 21), "FIND:  Enter Partial Name to Find.  F4 to Continue", "12345", 31),
            "12345");
}

TEST_F(PopupTest, EnterTrimsAndUpperCasesAndEscGivesTheDefaultAsPassed) {
  // Blank-padded to the full 31, so a trimmed result and an untouched default can be told apart.
  const std::string smith = "SMITH" + std::string(26, ' ');
  EXPECT_EQ(FieldPrompt(Session("{Enter}", 4), "Logon Name", smith, 31), "SMITH");
  EXPECT_EQ(editor->ExitKey, 13);
  EXPECT_EQ(FieldPrompt(Session("{Esc}", 4), "Logon Name", smith, 31), smith);
  EXPECT_EQ(editor->ExitKey, 27);
  EXPECT_EQ(FieldPrompt(Session("{Ctrl-End}  jones q {Enter}", 4), "Logon Name", smith, 31), "JONES Q");
  // The lower-case default shows that Esc skips the upper-casing too, and that the typed xx is
  // dropped.
  EXPECT_EQ(FieldPrompt(Session("xx{Esc}", 4), "Logon Name", "smith", 31), "smith");
  // A width above 78 is 78; the default is cut to the width.
  EXPECT_EQ(FieldPrompt(Session("{Enter}", 4), "Wide", std::string(90, 'A'), 99), std::string(78, 'A'));
  EXPECT_EQ(FieldPrompt(Session("{Enter}", 4), "Short", "123456", 3), "123");
}

TEST_F(PopupTest, CommentKeepsCaseAndBlanksAndEscKeepsTheLine) {
  Script script;
  script.Then([&](pc::Machine&) {
    // Line 2 (row 22): the window's one row is row 15, columns 2-79.
    EXPECT_NE(Row(14).find("[Comment #2]"), std::string::npos);
    EXPECT_EQ(Cells(15, 2, 10), "old line  ");
    EXPECT_EQ(Attr(15, 2), s.MarkAttr);
    EXPECT_EQ(Attr(15, 79), s.MarkAttr);
  });
  // The two trailing blanks must survive here, whereas FieldPrompt trims them.
  script.Keys("{Ctrl-End}Paid in Full  {Enter}");
  const std::string typed = CommentPrompt(Session(script, 22), "old line");
  EXPECT_EQ(typed, "Paid in Full  ");
  EXPECT_EQ(CommentPrompt(Session("{Ctrl-End}changed{Esc}", 21), "old line"), "old line");
}

// Every run of three characters of the texts, found anywhere in video memory.
bool InVideo(pc::Machine& m, const std::vector<std::string>& secrets) {
  std::string video;
  // Character bytes sit at even offsets with attributes between them, so steps of 2 put
  // neighbouring cells side by side in the string.
  for (uint16_t off = 0; off < 0x8000; off = uint16_t(off + 2)) video += char(m.mem.peek(0xB800, off));
  for (uint16_t off = 0; off < 0x1000; off = uint16_t(off + 2)) video += char(m.mem.peek(0xB000, off));
  for (const std::string& secret : secrets)
    for (std::size_t i = 0; i + 3 <= secret.size(); ++i)
      if (video.find(secret.substr(i, 3)) != std::string::npos) return true;
  return false;
}

TEST_F(PopupTest, PasswordIsNeverInVideoMemoryWhileItIsEdited) {
  UserRecord u = Named("PASSWORD OWNER");
  u.SetPassword("QZXJ7K");
  Users({u});
  // Both cases are listed because the search is case-sensitive: the new password is typed in lower
  // case and stored in upper case.
  const std::vector<std::string> secrets = {"QZXJ7K", "wq9vx", "WQ9VX"};
  Script script;
  auto check = [&](pc::Machine& m) { EXPECT_FALSE(InVideo(m, secrets)); };
  script.Keys(To(3, 64)).Then(check);
  script.Keys("{Enter}").Then(check).Then([&](pc::Machine&) {
    // The whole stored field is edited, so all 15 cells show a star.
    EXPECT_EQ(Cells(6, 33, 15), std::string(15, '*'));
  });
  script.Keys("{Ctrl-End}").Then(check);
  // Checked after each key, though typed text can be found only from the third character on, since
  // InVideo looks for runs of three.
  for (char c : std::string("wq9vx")) script.Keys(std::string(1, c)).Then(check);
  script.Then([&](pc::Machine&) { EXPECT_EQ(Cells(6, 33, 15), "*****" + std::string(10, ' ')); });
  script.Keys("{Enter}").Then(check).Then([&](pc::Machine&) {
    EXPECT_EQ(Cells(3, 64, 15), "*****" + std::string(10, ' '));
  });
  Run(script.Keys("{Esc}"));
  EXPECT_FALSE(InVideo(m(), secrets));
  UserRecord expected = u;
  expected.SetPassword("WQ9VX");
  EXPECT_EQ(Record(1).Bytes(), expected.Bytes());
}

}  // namespace
}  // namespace editor_test
