#pragma once
// Everything MEMBMGR does before a mode starts: the tables, the lock keys
// switched off, the line editor's options, KORVEN.CFG with the section and
// flag names, the command line, a first USERS when there is none, and the
// version test of USERS.
#include <string>
#include <vector>

#include "membmgr/membmgr_state.h"
#include "membmgr/user_record.h"

namespace pc {
class Machine;
}

namespace korven {

inline constexpr const char* kMembmgr = "MEMBMGR";

struct MembmgrCommand {
  char mode = ' ';   // first character of field 1, upper case; blank for none
  std::string name;  // field 2, upper case; "ALL" and nothing give ""
};
// The command tail (upper case) split at "/".
MembmgrCommand ParseMembmgrCommand(const std::string& tail);

// Runs the start-up into s; returns when a mode may start. Stops (and ends
// the program) on a missing KORVEN.CFG or SECTIONS.RND and on a USERS of
// another version.
void StartMembmgr(pc::Machine& m, MembmgrState& s, const std::vector<std::string>& args);

// SectionNames from the first of the prefixes that holds SECTIONS.RND; with
// none, the standard stop unless SECTIONS.RND lies in the current directory,
// and then every name is empty.
void LoadSectionNames(pc::Machine& m, MembmgrState& s, const std::vector<std::string>& prefixes);

// Names flags 57-64 from RW_path + FLAG5764.TXT when it is there.
void LoadFlagNames(pc::Machine& m, MembmgrState& s);

// The one-record USERS written when there is none.
UserRecord DummyFirstUser(pc::Machine& m, const MembmgrState& s);

}  // namespace korven
