/*
 * Draws the full-screen form and the values on it. DrawEditScreen lays down the fixed frame,
 * labels and bank ruler without values; ShowRecord then reads record e.r, paints it over the form,
 * saves that unmarked screen in RecordSave and lastly marks the current field. The key loop puts
 * RecordSave back before acting on a key, which removes the highlight and any tip box. Values are
 * painted over those of the record shown before, so a text that may be shorter than its
 * predecessor is padded or its cells are blanked first.
 */
#include "membmgr/record_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "lib/dates.h"
#include "lib/video_target.h"
#include "lib/window.h"
#include "membmgr/record_editor_files.h"
#include "membmgr/record_screen_text.h"
#include "membmgr/user_names.h"
#include "membmgr/user_rating.h"
#include "platform/machine.h"

namespace korven {

namespace {

constexpr char kVertical = '\xB3', kHorizontal = '\xC4';
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';

const int kTitleBarAttr = ColorAttr(4, 4);
const int kTitleTextAttr = ColorAttr(4, 7);

// The column counts from 1 as on the screen, so FramedRow subtracts 1 to get the position in the
// string.
struct Label {
  int col;
  const char* text;
};

// A framed row of the form: the labels at their columns between the sides.
std::string FramedRow(std::initializer_list<Label> labels) {
  std::string row(80, ' ');
  row.front() = kVertical;
  row.back() = kVertical;
  for (const Label& l : labels) {
    const std::string t = l.text;
    // The label overwrites as many blanks as it has characters, which keeps the row 80 wide. It
    // has to end by column 79, or it would cover the right side.
    row.replace(std::size_t(l.col - 1), t.size(), t);
  }
  return row;
}

// The top line with the record number's brackets, and the bottom line.
std::string TopLine() {
  std::string row(80, kHorizontal);
  row.front() = kTopLeft;
  row.back() = kTopRight;
  // The brackets land in columns 3 and 23 with 19 blanks between them. The caption goes to columns
  // 4-16 and the record number to columns 18-22, just inside the closing bracket.
  row.replace(2, 21, "[" + std::string(19, ' ') + "]");
  return row;
}

std::string BottomLine() {
  std::string row(80, kHorizontal);
  row.front() = kBottomLeft;
  row.back() = kBottomRight;
  const std::string keys = "[Esc = Exit  F1 = Help]";
  row.replace(28, keys.size(), keys);
  return row;
}

void DrawLabelRows(EditorSession& e) {
  const std::string rows[] = {
      FramedRow({{2, "Access Level:"}, {50, "Password:"}}),
      FramedRow({{2, "Name:"}, {50, "First Logon:"}}),
      FramedRow({{2, "City:"}, {50, "Last Logon:"}, {73, "@"}}),
      FramedRow({{2, "Last Message:"}, {25, "Colors:"}, {37, "on"}, {50, "ListNew Date:"}}),
      FramedRow({{25, "Prompt:"}, {50, "Line Length:"}}),
      FramedRow({{2, "Expertese:"}, {25, "Protocol:"}, {50, "Page Length:"}}),
      FramedRow({{2, "Logons:"}, {25, "Allowable Time:"}, {50, "Accum. Time:"}}),
      FramedRow({{2, "Uploads:"}, {18, "KBytes:"}, {33, "Hours:"}, {50, "Subs. Ends:"}}),
      FramedRow({{2, "Downloads:"}, {18, "KBytes:"}, {33, "Hours:"}, {50, "AM/LM/ZM Counter:"}}),
      FramedRow({{2, "Messages:"}, {18, "Rating:"}, {33, "W:"}, {41, "V:"}, {50, "Minutes Banked:"}}),
  };
  // The ten rows fill screen rows 3-12; rows 13-15 are left to DrawBankRuler. Adding a row here
  // would run into the ruler.
  int row = 3;
  for (const std::string& text : rows) PrintAt(e.m, text, row++, 1, e.s.TextAttr);
}

void DrawLowerRows(EditorSession& e) {
  const std::string rows[] = {
      FramedRow({{2, "Option Flags:"}}), FramedRow({{2, "Allowed Sect:"}}),
      FramedRow({{2, "Selected Sect:"}}), FramedRow({}),
      FramedRow({{2, "Comments:"}}),     FramedRow({}),
      FramedRow({}),                     FramedRow({}),
      FramedRow({}),
  };
  // Nine rows from 16 to 24, with the bottom line on 25. The empty ones still carry the sides of
  // the frame.
  int row = 16;
  for (const std::string& text : rows) PrintAt(e.m, text, row++, 1, e.s.TextAttr);
  PrintAt(e.m, BottomLine(), 25, 1, e.s.TextAttr);
}

// The character of a cell of page 0 as the screen now shows it.
char ScreenChar(pc::Machine& m, int row, int col) {
  const VideoTarget t = videoTarget(m, AdapterTest::ColorIfD4);
  // A cell takes two bytes, character first and attribute second, hence the doubling: row 17,
  // column 16 is cell 16 * 80 + 15 = 1295, at offset 2590.
  return char(m.mem.peek(t.seg, uint16_t(((row - 1) * 80 + col - 1) * 2)));
}

// Kilobytes show their whole part only; a value below 1 keeps its point.
std::string KBytesText(float v) {
  std::string t = SingleText(v);
  const std::size_t point = t.find('.');
  if (point != std::string::npos && point > 0) t.resize(point);
  return t;
}

std::string ExpertiseText(uint8_t expertise) {
  // The deleted mark is tested before the range check because it is a value of its own and not an
  // index into the names. Other values from 4 up are shown as a number, padded so that it covers
  // an eight-character name painted earlier.
  if (expertise == kExpertiseDeleted) return std::string(ExpertiseNames[4]);
  if (expertise < 4) return std::string(ExpertiseNames[expertise]);
  return PadTo(IntText(expertise), 8);  // a value no key of the editor sets
}

std::string CounterText(uint8_t v) {
  // Room for two hex digits and the closing zero; a byte never needs more. A counter of 10 gives "
  // 10 (0A)".
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", v);
  return RightIn(IntText(v), 3) + " (" + hex + ")";
}

// Levels 0 and 255 are settled before the comparison, so they keep their own badges whatever the
// default is. With a default of 10, level 5 gives "< Default" and 20 gives "> Default"; level 10
// itself gives an empty text, which is why the caller blanks the area first.
std::string AccessBadge(int level, int newUserAccess) {
  if (level == 0) return " Locked Out ";
  if (level == 255) return " SysOp ";
  if (level < newUserAccess) return " < Default ";
  if (level > newUserAccess) return " > Default ";
  return "";
}

// One "*" for each character up to the last non-blank one.
std::string PasswordMask(const std::string& password) {
  // Trailing blanks stay blanks and the length is kept, so the result also wipes the stars of a
  // longer password shown before: "ABC  " becomes "***  ". A blank between two characters gets a
  // star.
  std::size_t shown = password.size();
  while (shown > 0 && password[shown - 1] == ' ') --shown;
  return std::string(shown, '*') + std::string(password.size() - shown, ' ');
}

void PaintRating(EditorSession& e) {
  const UserRecord& u = e.record;
  const std::optional<float> rating = UserRating(u, e.s.Weights, kEditorRating);
  // The same two levels serve the classification and the W: and V: figures, so the badge agrees
  // with the limits shown beside it.
  const RatingLevels levels = EffectiveRatingLevels(u, e.s.CfgWarningLevel, e.s.CfgVampireLevel);
  // A rating without a real value (a negative count under a fractional
  // exponent) is shown as such and never badged.
  PrintAt(e.m, RightIn(rating ? FormatRating(*rating) : "?", 5), 12, 26, e.s.FieldAttr);
  // The badge area is nine cells on row 4, and each of the three outcomes writes all nine, so no
  // badge survives from the previous record.
  const RatingClass c = rating ? ClassifyRating(*rating, levels) : RatingClass::None;
  if (c == RatingClass::Vampire)
    PrintAt(e.m, " VAMPIRE ", 4, 39, e.s.AlertAttr);
  else if (c == RatingClass::Warning)
    PrintAt(e.m, " WARNING ", 4, 39, e.s.AlertAttr);
  else
    PrintAt(e.m, std::string(9, ' '), 4, 39, e.s.FieldAttr);
  PrintAt(e.m, RightIn(RoundedText(levels.warning), 5), 12, 35, e.s.FieldAttr);
  PrintAt(e.m, RightIn(RoundedText(levels.vampire), 5), 12, 43, e.s.FieldAttr);
}

void PaintBitRows(EditorSession& e) {
  const UserRecord& u = e.record;
  const int mono = e.s.Mono ? -1 : 0;
  ShowFlagBits(e.m, 64, u.OptionFlags(), kFlagRow, kFirstBitCol, 12, 2, e.s.bg, mono);
  // The last bank ends at section 255 and so has 63 bits, one fewer than the others.
  const int count = e.Bank == kBanks ? kBankSize - 1 : kBankSize;
  // A bank of 64 bits is eight bytes of the mask: bank 1 starts at byte 0, bank 2 at byte 8, bank
  // 4 at byte 24.
  const std::size_t from = std::size_t(e.Bank - 1) * 8;
  // The order matters: the first mask goes to kAllowedRow and the second to the row below it.
  const std::string masks[] = {u.AllowedSections(), u.SelectedSections()};
  int row = kAllowedRow;
  for (const std::string& mask : masks) {
    // Clears the 64th cell, which the last bank does not paint and which would otherwise keep the
    // bit of the bank shown before.
    PrintAt(e.m, " ", row, kLastBitCol, e.s.FieldAttr);
    ShowFlagBits(e.m, count, mask.substr(from, 8), row, kFirstBitCol, 12, 2, e.s.bg, mono);
    ++row;
  }
}

// The box of a tip: one row, from column 4, below the field.
void TipBox(EditorSession& e, const std::string& title, const std::string& text) {
  // Two rows down leaves the row directly under the field for the top of the frame.
  const int row = e.cursor.FieldRow + 2;
  // The text starts in column 5, so 20 characters end in column 24 and the box in column 25, with
  // one blank on either side. The longer of text and title sets the width.
  const int right = 5 + int(std::max(text.size(), title.size()));
  DrawBoxWindow(e.m, row, 4, row, right, e.s.fg, e.s.bg, e.s.ShadowStyle(), e.s.fg + 8, title);
  PrintAt(e.m, text, row, 5, e.s.TextAttr);
}

}  // namespace

// Wipes the screen and leaves the value fields empty, so a call has to be followed by ShowRecord.
// DeleteOrUndelete also uses it to get rid of its confirmation box.
void DrawEditScreen(EditorSession& e) {
  pc::Machine& m = e.m;
  m.con.cls();
  PrintAt(m, std::string(80, ' '), 1, 1, kTitleBarAttr);
  PrintAt(m, " Tavrin:  Users Listing ", 1, 29, kTitleTextAttr);
  int style = 1, explode = -1, shadow = 0;
  std::string title;
  // Drawn before the rows, which are then printed over its area and its frame.
  DrawWindow(m, 3, 2, 24, 79, style, e.s.fg, e.s.bg, explode, shadow, 3, title, 0, -1);
  PrintAt(m, TopLine(), 2, 1, e.s.TextAttr);
  // Has to follow TopLine, whose blanks cover these columns.
  PrintAt(m, "USERS Record:", 2, 4, e.s.BrightAttr);
  DrawLabelRows(e);
  DrawBankRuler(e);
  DrawLowerRows(e);
}

// Builds three rows of digits to be read downwards, one column per section, with tens and hundreds
// set at multiples of ten only. In bank 3 the second column is section 130: "1", "3" and "0" at
// string position 15, screen column 17. The rows are rewritten over their full width, so nothing
// of the previous bank remains.
void DrawBankRuler(EditorSession& e) {
  static const char* const kSects[] = {"Sects 1-64", "Sects 65-128", "Sects 129-192",
                                       "Sects 193-255"};
  std::string hundreds(78, ' '), tens(78, ' '), units(78, ' ');
  for (int k = 1; k <= kBankSize; ++k) {
    const int section = (e.Bank - 1) * kBankSize + k;
    // The last bank would reach 256 at k = 64; its final column stays blank.
    if (section > kSectionCount) break;
    const std::size_t i = std::size_t(14 + k - 1);  // column 15 + k in a row from column 2
    units[i] = char('0' + section % 10);
    if (section % 10 == 0) {
      tens[i] = char('0' + section / 10 % 10);
      if (section >= 100) hundreds[i] = char('0' + section / 100);
    }
  }
  const std::string sects = kSects[e.Bank - 1];
  // The captions take at most 13 characters and the digits begin at position 14, so the two never
  // overlap.
  tens.replace(0, sects.size(), sects);
  units.replace(0, 6, "Bank " + IntText(e.Bank));
  PrintAt(e.m, hundreds, 13, 2, e.s.TextAttr);
  PrintAt(e.m, tens, 14, 2, e.s.TextAttr);
  PrintAt(e.m, units, 15, 2, e.s.TextAttr);
}

void PaintRecord(EditorSession& e) {
  pc::Machine& m = e.m;
  const UserRecord& u = e.record;
  const int attr = e.s.FieldAttr;
  PrintAt(m, RightIn(IntText(e.r), 5), 2, 18, attr);

  PrintAt(m, RightIn(IntText(u.AccessLevel()), 3), 3, 15, attr);
  // The badges differ in length and may be empty, so the whole area is blanked before one is
  // written.
  PrintAt(m, std::string(13, ' '), 3, 19, attr);
  PrintAt(m, AccessBadge(u.AccessLevel(), e.s.CfgNewUserAccess), 3, 19, e.s.AlertAttr);
  PrintAt(m, PasswordMask(u.Password()), 3, 64, attr);

  PrintAt(m, u.UserName(), 4, 8, attr);
  const std::string first = u.FirstLogon();
  // The blanks in the other case remove an "(Unknwn)" left by the record before.
  PrintAt(m, UnpackDate(first) + (IsZeroDate(first) ? "(Unknwn)" : std::string(8, ' ')), 4, 64, attr);

  PrintAt(m, u.City(), 5, 8, attr);
  PrintAt(m, UnpackDate(u.LastLogon()), 5, 64, attr);
  PrintAt(m, UnpackTime(u.LastLogonTime()).substr(0, 5), 5, 75, attr);

  PrintAt(m, RightIn(LongText(u.HMP()), 7), 6, 17, attr);
  // One byte holds both colours, foreground * 16 + background: 113 shows as 7 on 1.
  PrintAt(m, RightIn(IntText(u.Colors() / 16), 2), 6, 34, attr);
  // The background is written unjustified; a blank first clears the second
  // digit that a background of 10-15 on an earlier record left behind.
  PrintAt(m, " ", 6, 41, attr);
  PrintAt(m, IntText(u.Colors() % 16), 6, 40, attr);
  PrintAt(m, UnpackDate(u.ListNewDate()), 6, 64, attr);

  PrintAt(m, std::string(1, u.PromptChar()), 7, 35, attr);
  PrintAt(m, RightIn(IntText(u.LineLength()), 3), 7, 63, attr);

  const uint8_t expertise = u.Expertise();
  PrintAt(m, ExpertiseText(expertise), 8, 13,
          expertise == kExpertiseDeleted ? e.s.AlertAttr : attr);
  PrintAt(m, std::string(ProtocolName(u.Protocol())), 8, 35, attr);
  PrintAt(m, RightIn(IntText(u.PageLength()), 3), 8, 63, attr);

  PrintAt(m, RightIn(LongText(u.Logons()), 5), 9, 12, attr);
  PrintAt(m, RightIn(IntText(u.AllowableTime()), 3), 9, 41, attr);
  PrintAt(m, RightIn(IntText(u.AccumTime()), 3), 9, 63, attr);

  PrintAt(m, RightIn(LongText(u.UploadCount()), 5), 10, 12, attr);
  PrintAt(m, RightIn(KBytesText(u.UploadKBytes()), 6), 10, 25, attr);
  PrintAt(m, RightIn(FormatHours(u.UploadHours()), 6), 10, 39, attr);
  const std::string subscription = u.SubscriptionEnd();
  PrintAt(m, IsZeroDate(subscription) ? "N/A     " : UnpackDate(subscription), 10, 64, attr);

  PrintAt(m, RightIn(LongText(u.DownloadCount()), 5), 11, 12, attr);
  PrintAt(m, RightIn(KBytesText(u.DownloadKBytes()), 6), 11, 25, attr);
  PrintAt(m, RightIn(FormatHours(u.DownloadHours()), 6), 11, 39, attr);
  PrintAt(m, CounterText(u.AmLmZmCounter()), 11, 68, attr);

  PrintAt(m, RightIn(LongText(u.MessagesLeft()), 5), 12, 12, attr);
  PaintRating(e);
  PrintAt(m, RightIn(IntText(u.MinutesBanked()), 3), 12, 68, attr);

  PaintBitRows(e);
  for (int line = 1; line <= kCommentLines; ++line)
    PrintAt(m, u.Comments(line), kFirstCommentRow + line - 1, 2, attr);
}

// Reads the record from USERS again, so a change to e.record that has not been written is lost
// here; callers write first.
void ShowRecord(EditorSession& e) {
  e.record = ReadEditorRecord(e);
  PaintRecord(e);
  // Must stay between painting and marking: a copy taken later would hold the highlight and the
  // tip, and restoring it would not remove them.
  SaveScreen(e.m, e.RecordSave, 0, -1);
  MarkField(e);
}

void MarkField(EditorSession& e) {
  const FieldCursor& c = e.cursor;
  PaintAttr(e.m, c.FieldRow, c.FieldCol, c.FieldRow, c.FieldEndCol, e.s.MarkAttr, 0, -1);
  ShowBitTip(e);
}

// Works on the field the cursor is still on, so MoveField calls it before moving and sets OnBitRow
// anew afterwards.
void UnmarkField(EditorSession& e) {
  FieldCursor& c = e.cursor;
  // A cursor with all three values zero marks no field yet.
  if (c.FieldRow + c.FieldCol + c.FieldEndCol == 0) return;
  int attr = e.s.FieldAttr;
  if (c.OnBitRow) {
    // The highlight changed the colours but not the letter, so the letter on the screen tells
    // which of the two bit colours to give back.
    const bool set = ScreenChar(e.m, c.FieldRow, c.FieldCol) == 'T';
    attr = set ? e.s.TrueBitAttr : e.s.FalseBitAttr;
  }
  PaintAttr(e.m, c.FieldRow, c.FieldCol, c.FieldRow, c.FieldEndCol, attr, 0, -1);
  c.OnBitRow = 0;
}

void ShowBitTip(EditorSession& e) {
  const int row = e.cursor.FieldRow;
  if (!IsBitRow(row)) return;
  // Bit 1 stands in column 16.
  const int k = e.cursor.FieldCol - 15;
  if (row == kFlagRow) {
    std::string text = e.s.OptionFlagNames[std::size_t(k - 1)];
    // The name of flag 12 is completed with the user's own allowable time.
    if (k == 12) text += IntText(e.record.AllowableTime()) + " Minutes";
    TipBox(e, "Flag #" + IntText(k), text);
  } else {
    // In bank 2, column 16 gives 2 * 64 + 1 - 64 = section 65, whose name is at index 64.
    const int section = e.Bank * kBankSize + k - kBankSize;
    TipBox(e, "Section #" + IntText(section), e.s.SectionNames[std::size_t(section - 1)]);
  }
}

void ShowHelp(EditorSession& e) {
  static const char* const kLines[] = {
      " F1        - Help                       F2     - Delete/UNDelete User",
      " F3        - Find a User                F4     - Continue Searching",
      "^Home      - First Record               Home   - Top Data Field",
      "^End       - Last Record                End    - Bottom Data Field",
      "^PgUP/PgUp - Next Record                Arrows - Move Between Fields",
      "^PgDn/PgDn - Previous Record            Enter  - Select Field to Edit",
      " +/-       - Increment/Decrement the Message Sections Bank Value (1-4)",
      "                   Esc/F10 - Save Changes and End",
  };
  // There is a single PopupSave, so help must not be opened while another pop-up still needs it.
  SaveScreen(e.m, e.PopupSave, 0, -1);
  WindowSpec w;
  w(WindowSpec::kTop) = 9;
  w(WindowSpec::kLeft) = 5;
  w(WindowSpec::kBottom) = 18;
  w(WindowSpec::kRight) = 75;
  w(WindowSpec::kStyle) = 3;
  w(WindowSpec::kFg) = int16_t(e.s.fg);
  w(WindowSpec::kBg) = int16_t(e.s.bg);
  w(WindowSpec::kExplode) = -1;
  w(WindowSpec::kShadow) = -2;
  w(WindowSpec::kTitleFg) = int16_t(e.s.fg + 8);
  w(WindowSpec::kPage) = 0;
  w(WindowSpec::kNoSnow) = -1;
  std::string title = " MEMBMGR Help:  Press Any Key to Continue ";
  DrawWindow3(e.m, w, title);
  int row = 10;
  for (const char* line : kLines) PrintAt(e.m, line, row++, 6, e.s.TextAttr);
  // The key closes the help and is dropped; Esc here does not leave the editor.
  e.m.con.readKeyChars();
  RestoreScreen(e.m, e.PopupSave, 0, -1);
}

// Rows 10-14. Each item begins with a blank in column 35, which puts its hot letter in column 36,
// painted over the item in a second pass. The screen beneath is not saved here; EnterOnField has
// done that.
void DrawExpertiseList(EditorSession& e) {
  static const char* const kItems[] = {" Beginner   ", " Novice     ", " Expert     ",
                                       " Terse      ", " Deleted    "};
  static const char kHot[] = "BNETD";
  for (int i = 0; i < 5; ++i) PrintAt(e.m, kItems[i], 10 + i, 35, e.s.TextAttr);
  for (int i = 0; i < 5; ++i) PrintAt(e.m, std::string(1, kHot[i]), 10 + i, 36, e.s.BrightAttr);
}

void DrawProtocolList(EditorSession& e) {
  for (int i = 1; i <= 12; ++i)
    PrintAt(e.m, " " + std::string(ProtocolNames[std::size_t(i - 1)]) + " ", 10 + i, 35,
            e.s.TextAttr);
  for (int i = 1; i <= 12; ++i) {
    // The hot letter of Ymodem-G and of Csum Xmodem is not the first one.
    const int col = i == 5 ? 43 : i == 10 ? 41 : 36;
    // Column 36 is the first letter of a name, so 43 is the eighth character, the G of Ymodem-G,
    // and 41 the sixth, the X of Csum Xmodem. A change in the order of the names has to be
    // followed here.
    PrintAt(e.m, std::string(1, ProtocolLetters[std::size_t(i - 1)]), 10 + i, col, e.s.BrightAttr);
  }
}

}  // namespace korven
