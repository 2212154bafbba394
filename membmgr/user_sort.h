#pragma once
// The sort of USERS by name through COLAT, shared by the editor's two sorts
// and the pack (the entry points themselves are in membmgr_state.h).
#include <string>

#include "membmgr/membmgr_state.h"

namespace pc {
class Machine;
}

namespace korven {

// Sorts USERS into USERS.SRT and puts that in its place, holding USERS
// (membmgr/users_hold.h) from here on: a USERS.SRT left by an earlier run is
// deleted first, so that only this run's output counts, and the output is
// taken only when it is exactly as long as USERS. Then USERS.IND is rebuilt
// (with its window when showIndex is set, else unseen) and NEWUSERS.IND,
// whose users the index now names, is deleted. A sort that gives nothing
// whole ends the program in SortToolMissing with the files as they were.
void SortAndReplaceUsers(pc::Machine& m, MembmgrState& s, bool showIndex);

// USERS.IND written anew from USERS, entry i naming record i; it replaces
// the old index in one rename.
void WriteUserIndex(pc::Machine& m, MembmgrState& s);

// Deletes the named scratch file when it goes out of scope, whatever way
// the run leaves, unless it has taken another file's name by then.
class ScratchName {
 public:
  ScratchName(pc::Machine& m, std::string name) : m_(m), name_(std::move(name)) {}
  ~ScratchName();
  ScratchName(const ScratchName&) = delete;
  ScratchName& operator=(const ScratchName&) = delete;

 private:
  pc::Machine& m_;
  std::string name_;
};

// The box at row 12 that "Creating USERS.IND ..." and "Sorting USERS ..."
// are shown in, on a cleared screen.
void DrawSortWindow(pc::Machine& m, const MembmgrState& s);

}  // namespace korven
