#pragma once
// POSTSHFT: renumbers the whole message base with consecutive numbers from a
// start the operator chooses, and carries every reference to a message
// number along: the reply links in the headers, the number index (rebuilt),
// each user's high message pointer and the operator's own. The host must be
// down: every file is held unshared from the version tests to the end, so no
// other program can open one half-way through and see a base that is
// renumbered in one file and not yet in the next.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgtools/postshft_numbers.h"
#include "msgtools/postshft_screen.h"
#include "platform/machine.h"

namespace korven::postshft {

inline constexpr std::string_view kProgram = "POSTSHFT";

struct Job {
  explicit Job(pc::Machine& machine) : m(machine), screen(machine) {}

  pc::Machine& m;
  std::string RW_path;
  int CfgMaxMessages = 0;
  NumberTables tables;
  Screen screen;
  // MESSAGES.TXT, USERS, MESSAGES.IND and MSGINDEX.IND, once opened.
  std::optional<pc::RecordFile> text, users, headers, index;

  std::string File(std::string_view name) const { return RW_path + std::string(name); }
};

// Ends the run with a beep and reason + "  POSTSHFT terminated." at row 12.
[[noreturn]] void Stop(Job& job, const std::string& reason);

// The version word of MESSAGES.TXT and USERS; a file of another format is
// refused with its message at row 3 before anything is read further.
void TestVersions(Job& job);
// Pass 1: the numbers of MESSAGES.IND into the old-number table. Refuses a
// base larger than the table or whose numbers do not rise strictly.
void ReadNumbers(Job& job);
// The start number the operator chooses, checked against the base's size.
int32_t AskStart(Job& job);
// Pass 2: new numbers and reply links in the headers, and a new MSGINDEX.IND.
void RenumberHeaders(Job& job);
// Pass 3: each user's high message pointer.
void RenumberUserPointers(Job& job);
// Pass 4: the operator's own pointer in the base header.
void RenumberSysopPointer(Job& job);

}  // namespace korven::postshft
