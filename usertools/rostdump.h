#pragma once
// ROSTDUMP, the user listing: USERS of the current directory as a text
// report of three header lines and one line per user, in record order, with
// each user's rating. The password column never shows a password.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/config.h"
#include "membmgr/rating_weights_config.h"
#include "membmgr/user_rating.h"
#include "membmgr/user_record.h"
#include "platform/machine.h"

namespace korven::rostdump {

inline constexpr std::string_view kProgram = "ROSTDUMP";
// Every header line, and every data line whose numbers fit their fields.
inline constexpr std::size_t kLineWidth = 182;

// The three header lines: upper words, lower words, a run of "-" under each
// column.
std::array<std::string, 3> ReportHeader();
// One user's line, without its line end, appended to out.
void AppendReportLine(std::string& out, const UserRecord& user, float rating);

// The Xpr column: " B", " N", " E", " T" for expertise 0-3, " D" for a user
// marked deleted, " ?" for any other value.
std::string_view ExpertiseColumn(uint8_t expertise);
// A packed date as MM-DD-YY (put in room), or unsetText when it has no month.
std::string_view DateColumn(std::string_view packed, std::string_view unsetText,
                            std::array<char, 8>& room);

}  // namespace korven::rostdump

int run_rostdump(pc::Machine& m, const std::vector<std::string>& args);
