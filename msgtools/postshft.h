#pragma once
// POSTSHFT: renumbers the whole message base with consecutive numbers from a
// start the operator chooses, and carries every reference to a message
// number along: the reply links in the headers, the number index (rebuilt),
// each user's high message pointer and the operator's own. The host must be
// down: every file is held unshared from the version tests to the end, so no
// other program can open one half-way through and see a base that is
// renumbered in one file and not yet in the next.
//
// Nothing of the base changes until the whole renumbering is worked out: the
// new MESSAGES.IND and MSGINDEX.IND are written beside the old ones, the
// pointer changes into a journal (postshft_journal.h), and only then are the
// files replaced and the pointers written. A run stopped before the first
// replacement leaves the old base; one stopped after it is finished by the
// next run, before anything else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "msgtools/postshft_journal.h"
#include "msgtools/postshft_numbers.h"
#include "msgtools/postshft_screen.h"
#include "platform/machine.h"

namespace korven::postshft {

inline constexpr std::string_view kProgram = "POSTSHFT";
inline constexpr std::string_view kUsersName = "USERS";

struct Job {
  explicit Job(pc::Machine& machine) : m(machine), screen(machine) {}

  pc::Machine& m;
  std::string RW_path;
  int CfgMaxMessages = 0;
  NumberTables tables;
  Screen screen;
  // MESSAGES.TXT, USERS, MESSAGES.IND and MSGINDEX.IND (when there), held
  // unshared once opened.
  std::optional<pc::RecordFile> text, users, headers;
  std::unique_ptr<pc::DosFile> index;
  // The new MESSAGES.IND and MSGINDEX.IND, held until the run ends: once one
  // has replaced its old file, its hold keeps the others out.
  std::optional<pc::RecordFile> newHeaders, newIndex;
  PointerChanges changes;
  // From then on a stop leaves the journal and new files to the next run.
  bool journalWritten = false;
  // The passes have begun: a stop is reported below their lines.
  bool passesBegun = false;

  std::string File(std::string_view name) const { return RW_path + std::string(name); }
};

// Ends the run with a beep and reason + "  POSTSHFT terminated." at row 12.
[[noreturn]] void Stop(Job& job, const std::string& reason);

// The version word of MESSAGES.TXT and USERS; a file of another format is
// refused with its message at row 3 before anything is read further.
void TestVersions(Job& job);
// MESSAGES.IND and, when it is there, MSGINDEX.IND, held unshared.
void HoldBase(Job& job);
// Pass 1: the numbers of MESSAGES.IND into the old-number table. Refuses a
// base larger than the table or whose numbers do not rise strictly.
void ReadNumbers(Job& job);
// The start number the operator chooses, checked against the base's size.
int32_t AskStart(Job& job);
// Pass 2: new numbers and reply links in the headers, written with a new
// number index into the new files beside the old ones.
void RenumberHeaders(Job& job);
// Pass 3: each user's high message pointer, into the changes.
void RenumberUserPointers(Job& job);
// Pass 4: the operator's own pointer in the base header, into the changes.
void RenumberSysopPointer(Job& job);

// With every file held: removes the new files a stopped run left before its
// journal was complete (the old base stands), or finishes the job of one
// whose journal was complete. True when it finished such a job.
bool FinishInterruptedRun(Job& job);
// Puts the renumbering in place: the journal, the two replacements, the
// pointers, then the journal removed.
void Commit(Job& job);
// The new files of a run that stops before its journal is complete.
void DropNewFiles(Job& job);
// USERS for a pass in record order, read and written a block of records at
// a time (it is held unshared).
inline constexpr int kUserBlock = 128;
// The headers a pass over MESSAGES.IND reads at a time.
inline constexpr int kHeaderBlock = 256;
void HoldUsers(Job& job);

}  // namespace korven::postshft
