#include "membmgr/membmgr_startup.h"

#include <algorithm>
#include <string>

#include "lib/command_line.h"
#include "lib/config.h"
#include "lib/dates.h"
#include "lib/file_services.h"
#include "lib/input_items.h"
#include "lib/keyboard_mouse_sound.h"
#include "lib/line_editor.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"
#include "lib/version_word.h"
#include "membmgr/rating_weights_config.h"
#include "membmgr/section_bits.h"
#include "membmgr/user_names.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// SECTIONS.RND is read as fixed 80-byte records, record j naming section j.
constexpr int kSectionLineLength = 80;
constexpr const char* kUndefinedSection = "(Undefined)  ";

// The level is stored as a byte and bounds the section range of new records:
// a value outside 0-255 would store another level than the one configured
// (300 as 44, -1 as a SysOp), so the run stops before anything is written.
void RequireAccessLevel(pc::Machine& m, const MembmgrState& s) {
  if (s.CfgNewUserAccess >= 0 && s.CfgNewUserAccess <= 255) return;
  // OrderlyStop is not given the state that holds the saved lock keys, so they have to go back
  // before it is called.
  RestoreLockKeys(m, s);
  OrderlyStop(m, "KORVEN.CFG line 35: access level " +
                     std::to_string(s.CfgNewUserAccess) + " is not 0 to 255.  " + kMembmgr +
                     " terminated.");
}

// The lines of KORVEN.CFG that MEMBMGR keeps, as each is read.
void TakeConfigLine(pc::Machine& m, MembmgrState& s, int n, const Config& cfg) {
  // Lines without a case are ignored. Some cases use what an earlier one stored, so they depend on
  // the lines arriving in ascending order.
  switch (n) {
    case 14: s.CfgTextFg = cfg.Integer(14); break;
    case 15:
      // The start-up has set the colours, the border and cleared the screen.
      s.CfgTextBg = cfg.Integer(15);
      SetDisplayColours(s, FoldedForeground(cfg, StartupRowFor(kMembmgr)), s.CfgTextBg);
      break;
    case 19: s.CfgSessionMinutes = cfg.Integer(19); break;
    case 20:
      s.CfgNewUserMinutes = cfg.Integer(20);
      s.NewUserMinutes = std::min(s.CfgSessionMinutes, s.CfgNewUserMinutes);
      s.NewUserTimeFlag = s.CfgNewUserMinutes < s.CfgSessionMinutes;
      break;
    case 27: LoadSectionNames(m, s, cfg.List(27)); break;
    case 28:
      // RW_path must be set first, as LoadFlagNames builds its file name from it.
      s.RW_path = cfg.Prefix(28);
      LoadFlagNames(m, s);
      break;
    case 29: s.CfgLine29 = cfg.Text(29); break;
    case 30: s.CfgBackupPath = cfg.Prefix(30); break;
    case 31:
      s.CfgUseMouse = cfg.ExactF(31);
      if (s.CfgUseMouse) {
        int buttons = 0;
        MouseReset(m, buttons);
        if (buttons) MouseHide(m);
      }
      break;
    case 32: s.CfgDirFilesPath = cfg.Text(32); break;
    case 33: s.CfgPurgeDays = cfg.Integer(33); break;
    case 35:
      s.CfgNewUserAccess = cfg.Integer(35);
      RequireAccessLevel(m, s);
      break;
    case 36: s.CfgNewUserChargeMsg = cfg.Flag(36); break;
    case 44: s.CfgNewUserNoDownload = cfg.Flag(44); break;
    case 46: s.CfgCursorStart = cfg.Integer(46); break;
    case 47: s.CfgCursorStop = cfg.Integer(47); break;
    case 60: s.CfgWarningLevel = LowerRatingLevel(cfg.Real(60)); break;
    case 61: s.CfgVampireLevel = LowerRatingLevel(cfg.Real(61)); break;
    case 68: s.CfgNewUserPrivate = cfg.Flag(68); break;
    case 69: s.CfgNodeNumber = cfg.Integer(69); break;
    case 90: s.CfgPromptChar = cfg.Text(90); break;
    case 91: s.CfgNewUserBrowse = cfg.Flag(91); break;
    case 109: s.Weights = RatingWeightsOf(cfg); break;  // the last of the rating lines
    case 129: s.CfgMaxBanked = cfg.Integer(129); break;
    default: break;
  }
}

// Writes record 1 into a USERS that was not there. The record carries kUserFormatVersion, so the
// version test that follows accepts it.
void CreateFirstUser(pc::Machine& m, const MembmgrState& s) {
  pc::RecordFile users(m.dos, s.UsersFile(), kUserRecordLength, pc::Share::Shared);
  users.put(1, DummyFirstUser(m, s).Bytes());
}

void TestVersion(pc::Machine& m, const MembmgrState& s) {
  // Judges the whole file by record 1. When no word can be had from it, the run goes on; another
  // version ends the program with exit code 0.
  const auto word = FirstRecordWord(m, s.UsersFile(), kUserRecordLength,
                                    int(UserRecord::kFormatVersionOffset));
  if (!word || *word == kUserFormatVersion) return;
  m.con.beep();
  m.con.locate(12, 1);
  m.con.printLine("This is not a version 5.12 USERS file!");
  EndMembmgr(m, s);
}

// What a killed run left: the suite's temporaries beside USERS and
// USERS.BAK that no live run holds, and a USERS.SRT. A run that sorts holds
// USERS against writers; while it does, its USERS.SRT is left alone. An
// open for writing, kept while USERS.SRT goes, keeps any sort from starting
// meanwhile.
void RemoveLeftovers(pc::Machine& m, const MembmgrState& s) {
  m.dos.removeStaleTemporaries(s.UsersFile());
  m.dos.removeStaleTemporaries(s.CfgBackupPath + "USERS.BAK");
  int error = 0;
  // The error code is not looked at: a failed open just leaves USERS.SRT in place. The handle
  // lives until the function returns, so it still covers the remove.
  const auto noSort = m.dos.open(s.UsersFile(), pc::Access::ReadWrite, pc::Share::Shared, error);
  if (noSort) m.dos.remove(s.UsersSortFile());
}

}  // namespace

// Text before the first slash is not used. "/PACK/SMITH" gives mode P and name SMITH; a letter
// that is no mode is kept and leads to the menu.
MembmgrCommand ParseMembmgrCommand(const std::string& tail) {
  std::vector<std::string> fields;
  int count = 0;
  ParseDelimited(tail, "/", fields, count, 3);
  MembmgrCommand c;
  if (count >= 1) {
    const std::string mode = UpperTrim(fields[1]);
    if (!mode.empty()) c.mode = mode[0];
  }
  if (count >= 2) {
    c.name = UpperTrim(fields[2]);
    if (c.name == "ALL") c.name.clear();
  }
  return c;
}

void LoadSectionNames(pc::Machine& m, MembmgrState& s, const std::vector<std::string>& prefixes) {
  // The first prefix with the file wins; later ones are not consulted or merged.
  const auto found = std::find_if(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
    return FileThere(m, p + "SECTIONS.RND") != 0;
  });
  if (found == prefixes.end()) {
    RequireFile(m, "SECTIONS.RND", kMembmgr);
    s.SectionNames.fill("");
    return;
  }
  auto file = pc::RecordFile::openRead(m.dos, *found + "SECTIONS.RND", kSectionLineLength,
                                       pc::Share::Shared);
  const int64_t records = file->count();
  file->readAhead(kSectionCount);  // read in order, never changed
  for (int j = 1; j <= kSectionCount; ++j) {
    // Records past the end are not requested: with 40 records, sections 41 to 255 become
    // undefined, just like blank ones.
    const std::string name = j <= records ? Trim(file->get(j)) : "";
    s.SectionNames[j - 1] = name.empty() ? kUndefinedSection : name;
  }
}

void LoadFlagNames(pc::Machine& m, MembmgrState& s) {
  const std::string name = s.RW_path + "FLAG5764.TXT";
  if (!FileThere(m, name)) return;
  std::vector<std::string> lines;
  {
    pc::TextReader in(m.dos, name, pc::Share::Exclusive);
    std::string line;
    while (in.readLine(line)) lines.push_back(line);
  }
  std::size_t items = 0;
  // Items are totalled over the whole file, so a number may end one line and its name begin the
  // next. Only an odd total stops the run, before any name is applied.
  for (const std::string& line : lines) items += SplitInputItems(line).size();
  if (items % 2 != 0) {
    RestoreLockKeys(m, s);
    OrderlyStop(m, name + " ends with a flag number that has no name.  MEMBMGR terminated.");
  }
  ApplyFlagNameLines(lines, s.OptionFlagNames);
}

UserRecord DummyFirstUser(pc::Machine& m, const MembmgrState& s) {
  UserRecord u;  // zero bytes
  const std::string date = m.clock.dateText();
  // The date is read once, so the logon dates and the comment text agree.
  const std::string today = PackDate(date);
  u.SetUserName("FIRST USER");
  u.SetPassword(s.DummyPassword);
  u.SetCity("ANYTOWN, USA");
  u.SetFirstLogon(today);
  u.SetLastLogon(today);
  u.SetListNewDate(today);
  u.SetLastLogonTime(PackTime(m.clock.timeText()));
  // Foreground in the high four bits, background in the low: 7 on 1 gives 113.
  u.SetColors(uint8_t(s.fg * 16 + s.bg));
  u.SetPromptChar('?');
  u.SetLineLength(72);
  u.SetPageLength(23);
  u.SetProtocol('Z');
  u.SetAccessLevel(uint8_t(s.CfgNewUserAccess));
  u.SetAllowableTime(45);
  std::string sections = u.AllowedSections();
  // Relies on RequireAccessLevel having kept the level within 0-255: level 0 allows no section, 10
  // allows 1 to 10, and 255 fills the mask without running past it.
  for (int n = 1; n <= s.CfgNewUserAccess; ++n) SetBit(sections, n);
  u.SetAllowedSections(sections);
  u.SetSelectedSections(sections);
  u.SetComments(2, "Dummy user automatically added " + date + ".");
  u.SetComments(3, "Feel free to delete once other callers have been added.");
  u.SetFormatVersion(kUserFormatVersion);
  return u;
}

void StartMembmgr(pc::Machine& m, MembmgrState& s, const std::vector<std::string>& args) {
  // The defaults go in before the configuration is read, because FLAG5764.TXT replaces some of
  // them during RunStartup.
  s.OptionFlagNames = DefaultOptionFlagNames();

  LockKeyState& k = s.SavedLockKeys;
  // Must precede SetLockKeys, or the states saved for the end of the program would be the
  // switched-off ones.
  GetLockKeys(m, k.ins, k.caps, k.num, k.scroll);
  SetLockKeys(m, 0, 0, 0, 0);

  SetEditOptions(" ", 0, 0, -1, -1);
  SetEditStart(1, 0);
  int colour = 0;
  IsColorMode(m, colour);
  s.Mono = colour == 0;

  RunStartup(m, StartupRowFor(kMembmgr),
             [&](int n, Config& cfg) { TakeConfigLine(m, s, n, cfg); });

  const MembmgrCommand command = ParseMembmgrCommand(CommandTail(args));
  s.Mode = command.mode;
  s.SearchName = command.name;
  // True only for P given on the command line; choosing P from the menu clears it again, so that
  // pack asks first.
  s.NoPrompt = s.Mode == 'P';

  // Creation comes before the version test, which reads record 1, and the clean-up comes last, so
  // a USERS of another version ends the run before anything beside it is removed.
  if (!FileThere(m, s.UsersFile())) CreateFirstUser(m, s);
  TestVersion(m, s);
  RemoveLeftovers(m, s);
}

}  // namespace korven
