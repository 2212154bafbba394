#pragma once
// The sort of USERS by name through COLAT, shared by the editor's two sorts
// and the pack (the entry points themselves are in membmgr_state.h).
#include <memory>
#include <string>

#include "membmgr/membmgr_state.h"
#include "platform/dos.h"

namespace pc {
class Machine;
}

namespace korven {

// Sorts USERS into USERS.SRT under the hold on USERS (membmgr/users_hold.h)
// that the caller's UsersScratch took: a USERS.SRT left by an earlier run is deleted first, so that
// only this run's output counts, and the output is taken only when it is
// exactly as long as USERS. Returns USERS.SRT, held as USERS is; the caller
// removes it on the way out (UsersScratch) unless it takes USERS's place. A
// sort that gives nothing whole ends the program in SortToolMissing with the
// files as they were.
std::unique_ptr<pc::DosFile> SortUsersAside(pc::Machine& m, MembmgrState& s);

// The editor's sorts: USERS sorted aside, its new USERS.IND made from the
// sorted file in the index window, then each put in the old one's place in
// one rename, USERS first; NEWUSERS.IND, whose users the index now names,
// deleted.
void SortAndReplaceUsers(pc::Machine& m, MembmgrState& s);

// The entries of a name index of usersFile, entry i naming record i.
std::string UserIndexBytes(pc::Machine& m, const std::string& usersFile);

// USERS.IND written anew from USERS; it replaces the old index in one rename.
void WriteUserIndex(pc::Machine& m, MembmgrState& s);

// The sort window with "Creating USERS.IND ...".
void DrawIndexWindow(pc::Machine& m, const MembmgrState& s);

// USERS.SRT deleted when this goes out of scope, whatever way the run
// leaves, unless it has taken USERS's name by then. The name is the run's
// own only while it holds USERS: made before the hold is taken (or after it
// is released), it would delete another run's live sort, so it takes the
// hold first and deletes nothing once the run holds USERS no more.
class UsersScratch {
 public:
  UsersScratch(pc::Machine& m, MembmgrState& s);
  ~UsersScratch();
  UsersScratch(const UsersScratch&) = delete;
  UsersScratch& operator=(const UsersScratch&) = delete;

 private:
  pc::Machine& m_;
  const MembmgrState& s_;
};

// The box at row 12 that "Creating USERS.IND ..." and "Sorting USERS ..."
// are shown in, on a cleared screen.
void DrawSortWindow(pc::Machine& m, const MembmgrState& s);

}  // namespace korven
