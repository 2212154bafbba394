#pragma once
// Small well-formed host files that the targets put beside the fuzzed one.
#include <map>
#include <string>

namespace fuzz {

// KORVEN.CFG lines every reader needs, the rating weights (52-59, 104-109)
// at 1, and the given lines on top.
std::map<int, std::string> ConfigWith(const std::map<int, std::string>& lines);

// USERS of three callers (SYSOP, ALICE, BOB) with some transfers.
std::string ThreeUsers();
// USERS.IND naming SYSOP and ALICE; NEWUSERS.IND naming BOB.
std::string UsersIndex();
std::string NewUsersIndex();

// FILEHIST.RND of GAME.ZIP, NOTES.TXT and README, in name order.
std::string History();

}  // namespace fuzz
