#pragma once
// TALLYFIX, the download history record editor: the operator looks a file
// up in FILEHIST.RND by name and sets its download count or its
// last-download date by hand, one record at a time, as often as wanted.
// Each change is written at once, in place, with the file shared.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_records.h"
#include "platform/machine.h"

namespace korven::tallyfix {

inline constexpr std::string_view kProgram = "TALLYFIX";
inline constexpr int kTopRow = 3;

inline constexpr std::string_view kFilePrompt = "Press Enter to Quit, otherwise enter a file to edit ";
inline constexpr std::string_view kEditPrompt = "Edit N)umber of DLs, D)ate, or Enter to Continue ";
// The prompt reads 65565; the count accepted is 0-65535.
inline constexpr std::string_view kCountPrompt = "New Number of Downloads (0-65565) ";
inline constexpr std::string_view kDatePrompt = "Enter New Date as M-DD-YY or MM-DD-YY ";
inline constexpr std::string_view kNoDate = "N/A";

// "File " + the name + " isn't listed.  Press enter ... ".
std::string NotListedPrompt(const std::string& name);

// The last-download date as the record view shows it: M-D-YY, or "N/A"
// when the file has no downloads or no date (a month of 0).
std::string ShownDate(const FileHistRecord& record);

// The packed date of a reply to the date prompt, M-DD-YY taken as
// 0M-DD-YY, its parts read as numbers with no further check (an empty reply
// is no date). None when a part reads as a negative number, which a date
// byte cannot hold.
std::optional<std::string> NewDate(std::string reply);

}  // namespace korven::tallyfix

int run_tallyfix(pc::Machine& m, const std::vector<std::string>& args);
