#pragma once
// The sort of USERS by name through COLAT, shared by the editor's two sorts
// and the pack (the entry points themselves are in membmgr_state.h).
#include <initializer_list>
#include <string>

#include "membmgr/membmgr_state.h"

namespace pc {
class Machine;
}

namespace korven {

// Deletes any old USERS.SRT, so that only this run's output counts, runs
// COLAT and says whether USERS.SRT is there now.
bool SortUsersToSrt(pc::Machine& m, const MembmgrState& s);

// Deletes USERS, then each of alsoDelete, and gives USERS.SRT the name USERS.
// A rename that fails (USERS could not be deleted) is an orderly stop:
// USERS.SRT still holds every record.
void ReplaceUsersWithSorted(pc::Machine& m, const MembmgrState& s,
                            std::initializer_list<std::string> alsoDelete);

// The box at row 12 that "Creating USERS.IND ..." and "Sorting USERS ..."
// are shown in, on a cleared screen.
void DrawSortWindow(pc::Machine& m, const MembmgrState& s);

}  // namespace korven
