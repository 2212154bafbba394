#pragma once
// FILEVETO, the rejected uploads: for every upload line of the reject list,
// the uploader's record (found through USERS.IND, then NEWUSERS.IND) gives
// back the credit the host granted for the file: one upload, its kilobytes
// and its transfer hours, none of them below 0. The ratings before and after
// are shown, and at the end the list may be erased so that its lines are not
// taken back twice.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "membmgr/user_record.h"
#include "platform/machine.h"

namespace korven::fileveto {

inline constexpr std::string_view kProgram = "FILEVETO";
inline constexpr std::string_view kListPrompt = "Enter the REJECT filespec to use ";
inline constexpr int kListRow = 3;

// What one usable line of the reject list takes back.
struct RejectedUpload {
  std::string user, file, cps;  // fields 2, 5 and 8, as the line gives them
  int32_t bytes = 0;
  float minutes = 0, hours = 0, kilobytes = 0;
};

// The upload that a line of the list rejects. None for a line passed over
// without a word: not "(U)" at its start, other than eight fields, or a byte
// count or rate that is not positive. A byte count that does not fit 32 bits
// or a rate that does not fit 16 gives none and says why in fault.
std::optional<RejectedUpload> ReadRejectedUpload(const std::string& line, std::string& fault);

// The upload's credit taken from the record: the count down by one, the
// kilobytes and hours down by the file's; each stays at 0 rather than go below.
void TakeBackCredit(UserRecord& user, const RejectedUpload& upload);

// The lines shown for a found uploader: the file, its size, minutes and
// rate; then the ratings before and after. A rating with no value (the
// configuration's exponents make a term undefined) shows as "undefined".
std::string RejectedFileLine(const RejectedUpload& upload);
std::string RatingChangeLine(std::optional<float> before, std::optional<float> after);

// The blinking form of a text colour: 0-7 + 16; 8-23 + 8, so that a bright
// colour blinks in its dark counterpart; any other value is kept.
int BlinkingColour(int fg);

}  // namespace korven::fileveto

int run_fileveto(pc::Machine& m, const std::vector<std::string>& args);
