#pragma once
// MEMBMGR, the user-database editor: the state its start-up builds and every
// mode works on, and the entry points through which the modes hand over to
// each other.
//
// The start-up (membmgr/membmgr_startup.cpp) fills one MembmgrState from the
// tables, the saved lock keys, KORVEN.CFG and the command line; membmgr.cpp
// then dispatches: the record editor (RunRecordEditor,
// membmgr/record_editor.cpp), the pack (MembmgrPack, membmgr/pack.cpp) or the
// flag setter (membmgr/flag_setter.cpp). The sort and the index rebuild are in
// membmgr/user_sort.cpp, the two warning boxes in membmgr/user_sort_boxes.cpp.
//
// Every way the program ends on its own goes through EndMembmgr, or
// StopMembmgr for a stop with a message, which put the lock keys back as
// they were found; the standard missing-file stops of the start-up
// (KORVEN.CFG, SECTIONS.RND) end without doing so.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lib/standard_stop.h"
#include "membmgr/user_names.h"
#include "membmgr/user_rating.h"
#include "membmgr/user_record.h"

namespace pc {
class Machine;
}

namespace korven {

class UsersHold;

inline constexpr int kSectionCount = 255;
inline constexpr int kUserRecordLength = int(UserRecord::kLength);
inline constexpr int kUserIndexLength = 33;

// The four lock-key states as GetLockKeys gives them (-1 on, 0 off).
struct LockKeyState {
  int ins = 0, caps = 0, num = 0, scroll = 0;
};

struct MembmgrState {
  // --- Tables -------------------------------------------------------------
  // OptionFlagNames[n - 1] names flag n; 57-64 may come from FLAG5764.TXT.
  OptionFlagNameTable OptionFlagNames = DefaultOptionFlagNames();
  // SectionNames[s - 1] names section s: trimmed, "(Undefined)  " for an
  // empty or missing record, all empty when SECTIONS.RND was found only in
  // the current directory. ExpertiseNames, ProtocolLetters, ProtocolNames:
  // membmgr/user_names.h.
  std::array<std::string, kSectionCount> SectionNames{};

  // The lock keys as the program found them (restored by EndMembmgr).
  LockKeyState SavedLockKeys;

  // --- Configuration ------------------------------------------------------
  int CfgTextFg = 7;  // line 14 as read
  int CfgTextBg = 0;  // line 15
  // The program's colours: fg = line 14 lowered by 8 when above 7, bg = line 15.
  int fg = 7, bg = 0;
  int CfgSessionMinutes = 0;  // line 19
  int CfgNewUserMinutes = 0;  // line 20
  // The smaller of lines 19 and 20: AllowableTime of new records.
  int NewUserMinutes = 0;
  // Line 20 below line 19: new records also get option flag 7.
  bool NewUserTimeFlag = false;
  std::string RW_path;          // line 28, the data directory prefix
  std::string CfgLine29;        // kept, never used
  std::string CfgBackupPath;    // line 30, directory of USERS.BAK
  bool CfgUseMouse = false;     // line 31 exactly "F"
  std::string CfgDirFilesPath;  // line 32, kept, never used
  int CfgPurgeDays = 0;         // line 33
  int CfgNewUserAccess = 0;     // line 35: access level and sections 1..n of new records
  bool CfgNewUserChargeMsg = false;   // line 36: new records get flag 11
  bool CfgNewUserNoDownload = false;  // line 44: flag 9
  bool CfgNewUserPrivate = false;     // line 68: flag 10
  bool CfgNewUserBrowse = false;      // line 91: flag 8
  int CfgCursorStart = 0, CfgCursorStop = 0;  // lines 46, 47
  RatingWeights Weights;              // lines 52-59, 104-109
  float CfgWarningLevel = 0;          // line 60, lowered to 32767
  float CfgVampireLevel = 0;          // line 61, lowered to 32767
  int CfgNodeNumber = 0;              // line 69: 0 = single node
  std::string CfgPromptChar;          // line 90 as typed
  int CfgMaxBanked = 0;               // line 129

  // Password of the dummy first record created when USERS is missing.
  std::string DummyPassword = "TRELLISK";

  // --- Display ------------------------------------------------------------
  // ColorAttr of: TextAttr (fg, bg), BrightAttr (fg + 8, bg), FieldAttr
  // (7, bg), AlertAttr (15, 4), MarkAttr (0, 7), FalseBitAttr (2, bg),
  // TrueBitAttr (12, bg). Set by SetDisplayColours.
  int TextAttr = 0x07, BrightAttr = 0x0F, FieldAttr = 0x07, AlertAttr = 0x4F;
  int MarkAttr = 0x70, FalseBitAttr = 0x02, TrueBitAttr = 0x0C;
  // IsColorMode reported a monochrome screen.
  bool Mono = false;

  // --- Command line -------------------------------------------------------
  char Mode = ' ';         // 'E', 'P', 'F', or anything else for the menu
  std::string SearchName;  // upper case; empty for none ("ALL" counts as none)
  bool NoPrompt = false;   // the pack skips its question (mode P on the command line)

  // --- Set by the record editor, read when it is left ---------------------
  bool NeedsSort = false;  // a UserName changed or a record was added
  int DeletedCount = 0;    // deletions less undeletions of this run, never below 0

  // --- Files held while a mode runs ---------------------------------------
  // USERS kept from other writers from the start of a sort to the end of the
  // pack (membmgr/users_hold.h); empty otherwise.
  std::shared_ptr<UsersHold> Hold;
  // The row a stop on a failed file operation is printed at, below the
  // windows of the step under way; 0 for the row after the cursor.
  int StopRow = 0;
  // USERS has been replaced and USERS.IND not yet written for it: a stop
  // writes it before the program ends.
  bool IndexDue = false;

  // -2 (grey shadow) on a colour screen, 0 on a monochrome one: the shadow
  // argument of the program's DrawWindow calls.
  int ShadowStyle() const { return Mono ? 0 : -2; }
  // fg + 8 when fg is below 8, else fg.
  int BrightColor() const { return fg < 8 ? fg + 8 : fg; }

  std::string UsersFile() const { return RW_path + "USERS"; }
  std::string UsersIndexFile() const { return RW_path + "USERS.IND"; }
  std::string NewUsersIndexFile() const { return RW_path + "NEWUSERS.IND"; }
  std::string UsersSortFile() const { return RW_path + "USERS.SRT"; }
  std::string SectionAccessFile() const { return RW_path + "SECTIONS.ACC"; }
};

// fg and bg become the program's colours and the display attributes follow.
void SetDisplayColours(MembmgrState& s, int fg, int bg);

// The program's usual framed window: DrawWindow with style 4 (single sides,
// double top and bottom), page 0 and no opening animation.
void DrawBoxWindow(pc::Machine& m, int top, int left, int bottom, int right, int fg, int bg,
                   int shadow, int titleFg, std::string title = "", int noSnow = -1);

// Puts the lock keys back as SavedLockKeys holds them.
void RestoreLockKeys(pc::Machine& m, const MembmgrState& s);
// Restores the lock keys and ends the program (exit code 0).
[[noreturn]] void EndMembmgr(pc::Machine& m, const MembmgrState& s);

// USERS.IND written for the USERS in place when s.IndexDue says it is
// not, then beep, message at row, column 1 (with a line end unless that
// would scroll the screen), the lock keys restored, and the program ends
// with status.
[[noreturn]] void StopMembmgr(pc::Machine& m, MembmgrState& s, int row,
                              const std::string& message, int status);

// --- Record editor (membmgr/record_editor.cpp) ------------------------------
// Opens USERS and USERS.IND (both exist when it is called), shows record 1 or
// starts with the find of s.SearchName, and runs the key loop. It returns
// when the operator leaves (Esc or F10), with its files closed and
// s.NeedsSort and s.DeletedCount set; the caller then runs LeaveEditor.
void RunRecordEditor(pc::Machine& m, MembmgrState& s);

// --- Sort and index (membmgr/user_sort.cpp) ---------------------------------
enum class SortVariant {
  Startup,  // USERS.IND missing when the editor starts: no node test
  Leave,    // leaving the editor after changes: refused on a multinode system
};
// Sorts USERS by name through COLAT into USERS.SRT, puts it in place of
// USERS in one rename, rebuilds USERS.IND and deletes NEWUSERS.IND; from
// here USERS stays held (s.Hold) until the program ends or the caller
// releases it. Ends the program through SortToolMissing when the sort gave
// no whole USERS.SRT, and on the leave path through MultinodeWarning.
void MembmgrSort(pc::Machine& m, MembmgrState& s, SortVariant variant);
// USERS.IND anew from USERS: entry i = the name of record i and i.
void BuildUserIndex(pc::Machine& m, MembmgrState& s);
// Sounds the two-tone alert; returns when node is 0, otherwise shows the
// shut-down-all-nodes box and ends the program.
void MultinodeWarning(pc::Machine& m, MembmgrState& s, int node);
// The box that says COLAT left no USERS.SRT, with the reason when one is
// known in place of the advice to check the DOS path; ends the program
// (exit code 1 for a known reason, a sort that failed).
[[noreturn]] void SortToolMissing(pc::Machine& m, MembmgrState& s, const std::string& reason = "");
// The leave path of the editor: the sort when s.NeedsSort, then the pack
// (with its question) when s.DeletedCount is not 0; ends the program.
[[noreturn]] void LeaveEditor(pc::Machine& m, MembmgrState& s);

// --- Pack and purge (membmgr/pack.cpp) --------------------------------------
// Asks first unless s.NoPrompt (after the node test when s.DeletedCount is
// not 0), sorts, backs USERS up to USERS.BAK, writes USERS and USERS.IND
// anew without the purged users and puts them in place, then logs the
// purged users to USERS.GON and appends the count kept to USERGRAF.DAT.
// USERS is held throughout. Ends the program.
[[noreturn]] void MembmgrPack(pc::Machine& m, MembmgrState& s);

// --- Global option-flag setter (membmgr/flag_setter.cpp) --------------------
// Asks for a flag and S or C and sets or clears it in every record. Ends the
// program.
[[noreturn]] void MembmgrFlagSetter(pc::Machine& m, MembmgrState& s);

}  // namespace korven
