/*
 * Lets the operator change the field under the cursor. EditField picks a function by FieldRow,
 * which tells the fields of its rows apart by FieldCol, opens a pop-up and stores an accepted
 * reply in e.record. Ask reopens the pop-up until the reply passes its check; AskText and AskReal
 * open it once. All three consult KeepsTheField right after FieldPrompt, because it reads the
 * session's ExitKey and Untouched, and leave the record alone when it is true.
 */
#include "membmgr/field_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "lib/dates.h"
#include "lib/keyboard_mouse_sound.h"
#include "lib/strings.h"
#include "membmgr/date_check.h"
#include "membmgr/field_edit_parts.h"
#include "membmgr/popup_editor.h"
#include "membmgr/record_screen_text.h"
#include "membmgr/user_rating.h"
#include "platform/numbers.h"

namespace korven {

namespace {

// What a refused reply does before the pop-up opens again: Chirp sounds, Silent does not.
enum class Refusal { Chirp, Silent };

// Enter on the text as it was shown keeps the stored bytes: that text is a
// rounded real, hours cut to the pop-up, a value cut to its width or a
// default that stands for another value, and storing it would change the
// field without the operator having changed anything.
bool KeepsTheField(const EditorSession& e) { return e.ExitKey == kEscKey || e.Untouched; }

// The pop-up until accept takes the text typed; false when Esc ended it or
// Enter left the shown text as it was.
bool Ask(EditorSession& e, const std::string& title, const std::string& def, int width,
         const std::function<bool(const std::string&)>& accept, Refusal refusal = Refusal::Chirp) {
  // Each round starts again from def, not from the refused text.
  for (;;) {
    const std::string text = FieldPrompt(e, title, def, width);
    // Must come before accept: a default such as "Unknown" would fail the check, and Enter on it
    // could then never close the pop-up.
    if (KeepsTheField(e)) return false;
    if (accept(text)) return true;
    if (refusal == Refusal::Chirp) Chirp(e.m);
  }
}

// A whole number from lo to hi; unsigned fields drop a typed sign.
bool AskWhole(EditorSession& e, const std::string& title, const std::string& def, int width,
              double lo, double hi, bool dropSign, int64_t& value) {
  // value is written only when the reply is in range, so after a false return the caller's
  // variable is unchanged.
  return Ask(e, title, def, width, [&](const std::string& text) {
    // Rounds before the range check: with a limit of 15, 15.4 is taken as 15 and 15.6 is refused
    // as 16.
    double v = TypedWhole(text);
    // With dropSign a typed -12 becomes 12; without it, -12 is refused wherever lo is 0.
    if (dropSign) v = std::fabs(v);
    // Written as a negated test so that a NaN is refused too and never reaches the cast.
    if (!(v >= lo && v <= hi)) return false;
    value = int64_t(v);
    return true;
  });
}

// A text field: what the pop-up gives, padded to the field by the setter.
bool AskText(EditorSession& e, const std::string& title, const std::string& def, int width,
             std::string& text, bool masked = false) {
  // text is overwritten even when the result is false, so callers may use it only after true.
  text = FieldPrompt(e, title, def, width, masked);
  return !KeepsTheField(e);
}

// A real with no check: opened once.
bool AskReal(EditorSession& e, const std::string& title, const std::string& def, int width,
             float& value) {
  const std::string text = FieldPrompt(e, title, def, width);
  if (KeepsTheField(e)) return false;
  // Neither range nor sign is checked, and the number is rounded to single precision.
  value = float(TypedNumber(text));
  return true;
}

// A date field: a valid MM-DD-YY, or for the subscription anything with an
// N for none. A zero date starts as "Unknown", which is no date.
void EditDate(EditorSession& e, const std::string& title, const std::string& packed,
              const std::function<void(const std::string&)>& store, bool subscription) {
  // A zero date never goes to UnpackDate; it gets a word the operator can leave with Enter.
  const std::string def = IsZeroDate(packed) ? (subscription ? "N/A" : "Unknown") : UnpackDate(packed);
  Ask(e, title, def, 8, [&](const std::string& text) {
    // Looked for before the date check, which would refuse the letter. Only a capital N counts,
    // and it may stand anywhere in the reply; three zero bytes are stored for no date.
    if (subscription && text.find('N') != std::string::npos) {
      store(std::string(3, '\0'));
      return true;
    }
    // PackDate sees only the normalised text of a valid date: 2/29/00 becomes 02-29-00 and passes,
    // while 2/30/00 is refused and asked for again.
    int ok = 0;
    const std::string date = ValidateDate(text, ok);
    if (ok) store(PackDate(date));
    return ok != 0;
  });
}

// The pop-up shows hours and minutes only, so an accepted change also sets the seconds to 00.
// Enter on the untouched text keeps the stored seconds.
void EditLogonTime(EditorSession& e) {
  UserRecord& u = e.record;
  Ask(e, "Last Logon Time (hH:MM)", UnpackTime(u.LastLogonTime()).substr(0, 5), 5,
      [&](const std::string& text) {
        // Pads on the left to five characters, then forces the colon, so 9.05 becomes 09:05.
        const std::string padded = "00000" + text;
        std::string t = padded.substr(padded.size() - 5);
        t[2] = ':';
        const double h = TypedWhole(t.substr(0, 2)), m = TypedWhole(t.substr(3, 2));
        if (!(h >= 0 && h <= 23 && m >= 0 && m <= 59)) return false;
        u.SetLastLogonTime(PackTime(t + ":00"));
        return true;
      });
}

void EditName(EditorSession& e) {
  UserRecord& u = e.record;
  std::string name;
  if (!AskText(e, "Logon Name", u.UserName(), 31, name)) return;
  // Only a different name needs the sort; a retyped one in other case does not.
  if (name == Trim(u.UserName())) return;
  u.SetUserName(name);
  // Set only after a real change of name; nothing in these functions clears it again.
  e.s.NeedsSort = true;
}

// In each row the last branch takes whatever column is left, so a field added to a row needs its
// own column test ahead of that branch.
void EditRow3To7(EditorSession& e) {
  UserRecord& u = e.record;
  const int row = e.cursor.FieldRow, col = e.cursor.FieldCol;
  std::string text;
  int64_t v = 0;
  if (row == 3 && col == 15) {
    EditAccessLevel(e);
  } else if (row == 3) {
    if (AskText(e, "Password", u.Password(), 15, text, true)) u.SetPassword(text);
  } else if (row == 4 && col == 8) {
    EditName(e);
  } else if (row == 4) {
    EditDate(e, "First Logon Date (mM-DD-YY)", u.FirstLogon(),
             [&](const std::string& d) { u.SetFirstLogon(d); }, false);
  } else if (row == 5 && col == 8) {
    if (AskText(e, "City, ST", u.City(), 24, text)) u.SetCity(text);
  } else if (row == 5 && col == 64) {
    EditDate(e, "Last Logon Date (mM-DD-YY)", u.LastLogon(),
             [&](const std::string& d) { u.SetLastLogon(d); }, false);
  } else if (row == 5) {
    EditLogonTime(e);
  } else if (row == 6 && col == 17) {
    if (AskWhole(e, "Last Message Read (HMP)", LongText(u.HMP()), 7, 0, 9999999, true, v))
      u.SetHMP(int32_t(v));
  } else if (row == 6 && col == 34) {
    // One byte holds both colours, the foreground times 16 plus the background. Foreground 7 on
    // background 1 is 113; typing 14 keeps the remainder 1 and stores 225.
    if (AskWhole(e, "Foreground Color (0-15)", IntText(u.Colors() / 16), 2, 0, 15, false, v))
      u.SetColors(uint8_t(v * 16 + u.Colors() % 16));
  } else if (row == 6 && col == 40) {
    // Dividing and multiplying by 16 clears the old background and keeps the foreground: from 113,
    // a typed 4 gives 112 + 4 = 116.
    if (AskWhole(e, "Background Color (0-7)", IntText(u.Colors() % 16), 1, 0, 7, false, v))
      u.SetColors(uint8_t(u.Colors() / 16 * 16 + v));
  } else if (row == 6) {
    EditDate(e, "Last ListNew Date (mM-DD-YY)", u.ListNewDate(),
             [&](const std::string& d) { u.SetListNewDate(d); }, false);
  } else if (row == 7 && col == 35) {
    // An empty reply stores a blank, as text[0] would hold no character to use.
    if (AskText(e, "Prompt Character", std::string(1, u.PromptChar()), 1, text))
      u.SetPromptChar(text.empty() ? ' ' : text[0]);
  } else if (row == 7) {
    Ask(e, "Message Line Length (Right MArgin)(20-255)", IntText(u.LineLength()), 3,
        [&](const std::string& t) {
          const double n = TypedNumber(t);
          if (!(n > 19 && n < 256)) return false;
          u.SetLineLength(uint8_t(pc::roundHalfEven(n)));
          return true;
        });
  }
}

void EditRow8To9(EditorSession& e) {
  UserRecord& u = e.record;
  const int row = e.cursor.FieldRow, col = e.cursor.FieldCol;
  int64_t v = 0;
  if (row == 8 && col == 13) {
    EditExpertise(e);
  } else if (row == 8 && col == 35) {
    EditProtocol(e);
  } else if (row == 8) {
    Ask(e, "Page Length (0=Non Stop)(20-255)", IntText(u.PageLength()), 3,
        [&](const std::string& t) {
          // Rounded before the test, so 19.6 counts as 20 and 255.6 is refused as 256. The gap
          // from 1 to 19 is refused because 0 alone stands for non-stop.
          const double n = TypedWhole(t);
          if (!(n == 0 || (n >= 20 && n <= 255))) return false;
          u.SetPageLength(uint8_t(n));
          return true;
        });
  } else if (col == 12) {
    // Row 9 starts here: the branches above have taken every column of row 8, so only the column
    // is tested from here on.
    if (AskWhole(e, "Number of Logons", LongText(u.Logons()), 5, 0, 99999, true, v))
      u.SetLogons(int32_t(v));
  } else if (col == 41) {
    if (AskWhole(e, "Maximum Session Time (0-255)", IntText(u.AllowableTime()), 3, 0, 255, true, v))
      u.SetAllowableTime(uint8_t(v));
  } else {
    // The one field here that reopens without a sound after a refused reply.
    Ask(e, "Accumulated Time (0-255)", IntText(u.AccumTime()), 3,
        [&](const std::string& t) {
          const double n = TypedNumber(t);
          if (!(n >= 0 && n < 256)) return false;
          u.SetAccumTime(int16_t(pc::roundHalfEven(n)));
          return true;
        },
        Refusal::Silent);
  }
}

void EditRow10To11(EditorSession& e) {
  UserRecord& u = e.record;
  // Row 10 is uploads and row 11 downloads, in the same columns. up must choose title, getter and
  // setter alike, or one direction's figure would land in the other. Only the last column holds
  // unrelated fields.
  const bool up = e.cursor.FieldRow == 10;
  const int col = e.cursor.FieldCol;
  int64_t v = 0;
  float real = 0;
  if (col == 12) {
    const int32_t count = up ? u.UploadCount() : u.DownloadCount();
    if (AskWhole(e, up ? "Files Uploaded" : "Files Downloaded", LongText(count), 5, 0, 99999, true, v))
      up ? u.SetUploadCount(int32_t(v)) : u.SetDownloadCount(int32_t(v));
  } else if (col == 25) {
    const float kb = up ? u.UploadKBytes() : u.DownloadKBytes();
    if (AskReal(e, up ? "KBytes Uploaded" : "KBytes Downloaded", SingleText(kb), 6, real))
      up ? u.SetUploadKBytes(real) : u.SetDownloadKBytes(real);
  } else if (col == 39) {
    const float hours = up ? u.UploadHours() : u.DownloadHours();
    if (AskReal(e, up ? "Hours Spent Uploading" : "Hours Spent Downloading", FormatHoursEdit(hours),
                9, real))
      up ? u.SetUploadHours(real) : u.SetDownloadHours(real);
  } else if (up) {
    // The final true lets a reply with an N clear the date.
    EditDate(e, "Subscription Ending Date (mM-DD-YY or 'N'/A)", u.SubscriptionEnd(),
             [&](const std::string& d) { u.SetSubscriptionEnd(d); }, true);
  } else {
    if (AskWhole(e, "AM/LM/ZM Counter (0-255)", IntText(u.AmLmZmCounter()), 3, 0, 255, false, v))
      u.SetAmLmZmCounter(uint8_t(v));
  }
}

void EditRow12(EditorSession& e) {
  UserRecord& u = e.record;
  const int col = e.cursor.FieldCol;
  // The pop-ups for both levels show the level in effect, which need not be the stored number.
  // Enter on the untouched text therefore must not store it, or a default would become the user's
  // own level.
  const RatingLevels levels = EffectiveRatingLevels(u, e.s.CfgWarningLevel, e.s.CfgVampireLevel);
  int64_t v = 0;
  if (col == 12) {
    // The upper limit only keeps the cast to int32_t in range.
    if (AskWhole(e, "Messages Left", LongText(u.MessagesLeft()), 5, 0, INT32_MAX, false, v))
      u.SetMessagesLeft(int32_t(v));
  } else if (col == 35) {
    // The warning level may not exceed the vampire level in effect: with 50 there, 50 is taken and
    // 51 refused.
    const std::string title = "Individual WARNING Rating Level (0-" + RoundedText(levels.vampire) +
                              ")(0=CONFIG Default)";
    if (AskWhole(e, title, RoundedText(levels.warning), 5, 0, levels.vampire, false, v))
      u.SetWarningLevel(int16_t(v));
  } else if (col == 43) {
    // 32767 is the largest value the int16_t cast can hold.
    if (AskWhole(e, "Individual VAMPIRE Rating Level (0-32767)(0=CONFIG Default)",
                 RoundedText(levels.vampire), 5, 0, 32767, false, v))
      u.SetVampireLevel(int16_t(v));
  } else {
    const std::string title = "Minutes Banked (0-" + IntText(e.s.CfgMaxBanked) + ")";
    // The setter is given a uint8_t, so the limit stops at 255 even when CfgMaxBanked is higher; a
    // setting of 120 gives 120.
    const double most = std::min(255, e.s.CfgMaxBanked);
    if (AskWhole(e, title, RightIn(IntText(u.MinutesBanked()), 3), 3, 0, most, false, v))
      u.SetMinutesBanked(uint8_t(v));
  }
}

// The comment line is the screen row less 20. What CommentPrompt returns is stored without asking
// KeepsTheField, so it has to return the old text when nothing is to change.
void EditComment(EditorSession& e) {
  const int line = e.cursor.FieldRow - 20;
  e.record.SetComments(line, CommentPrompt(e, e.record.Comments(line)));
}

}  // namespace

double TypedNumber(const std::string& text) { return pc::parseNumber(text); }
// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double TypedWhole(const std::string& text) { return pc::roundHalfEven(TypedNumber(text)); }

// A row that matches no test is ignored. IsBitRow is asked before the comment rows, so it wins if
// the two ever overlap.
void EditField(EditorSession& e) {
  const int row = e.cursor.FieldRow;
  if (row >= 3 && row <= 7)
    EditRow3To7(e);
  else if (row == 8 || row == 9)
    EditRow8To9(e);
  else if (row == 10 || row == 11)
    EditRow10To11(e);
  else if (row == 12)
    EditRow12(e);
  else if (IsBitRow(row))
    ToggleBitCell(e);
  else if (row >= kFirstCommentRow && row <= kLastCommentRow)
    EditComment(e);
}

}  // namespace korven
