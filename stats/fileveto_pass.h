#pragma once
// The pass of FILEVETO over the reject list, one record changed per line used.
#include <string>
#include <string_view>

#include "membmgr/user_rating.h"
#include "platform/machine.h"

namespace korven::fileveto {

inline constexpr std::string_view kUsersName = "USERS";
inline constexpr std::string_view kUsersIndexName = "USERS.IND";
inline constexpr std::string_view kNewUsersIndexName = "NEWUSERS.IND";

struct Settings {
  int textFg = 0;       // line 14
  std::string RW_path;  // line 28
  RatingWeights weights;
};

// Every usable line of the list, to its end: the uploader's record found,
// its credit taken back and written at once, and the lines shown; an
// uploader found in no index is named and nothing changes. All the files are
// closed again on return.
void TakeBackList(pc::Machine& m, const Settings& s, const std::string& list);

}  // namespace korven::fileveto
