/*
 * Fills the option flag names with defaults, lets a text file's items replace those in the
 * third-party range, and maps protocol letters to names. Defaults must be loaded first, since the
 * replacement touches only the flags it finds.
 */
#include "membmgr/user_names.h"

#include "lib/input_items.h"
#include "platform/numbers.h"

namespace korven {

namespace {
// Flag n is at n - 1; the last entry also serves flags 22 to 56.
constexpr std::array<std::string_view, 21> kFixedFlagNames = {
    "Skips Own Messages",
    "Uses Graphics",
    "Uses ANSI",
    "Dropped Comm on Last Call",
    "Gets Linefeeds",
    "Answered Logon Questionniare",
    "Get NewUser Time Allowance",
    "BROWSE Mode",
    "Can't Download",
    "Has Access to the Private Board",
    "Is Charged for Time Spent Messaging",
    "User Has an UNCONDITIONAL Allowable Time Maximum of ",
    "User's Comm Program Does NOT Treat ^H's (Backspaces) Destructively",
    "Receives SEnds",
    "User is IMMUNE to AutoPURGE",
    "Gets SUPERFAST Logons",
    "Wants the Screen Cleared Between Messages",
    "Wants the Screen Cleared Between Files Descriptions in Browse Mode",
    "This User may NOT Beep you",
    "Drop COMM After Receiving a *.REP File",
    "Reserved for Future Use",
};
constexpr std::string_view kThirdPartyFlagName = "Reserved for Third Party Program Use";
}  // namespace

OptionFlagNameTable DefaultOptionFlagNames() {
  OptionFlagNameTable names;
  for (int n = 1; n <= kOptionFlagCount; ++n) {
    std::string_view name = n <= 21                    ? kFixedFlagNames[n - 1]
                            : n < kFirstThirdPartyFlag ? kFixedFlagNames[20]
                                                       : kThirdPartyFlagName;
    names[n - 1] = std::string(name);
  }
  return names;
}

void ApplyFlagNameLines(const std::vector<std::string>& lines, OptionFlagNameTable& names) {
  // Items are pooled over all lines first, so a number may end one line and its name begin the
  // next.
  std::vector<std::string> items;
  for (const std::string& line : lines) {
    std::vector<std::string> more = SplitInputItems(line);
    items.insert(items.end(), more.begin(), more.end());
  }
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    // The comparison is made on the double, so a huge number never reaches the int cast. 57.4
    // rounds to 57 and writes names[56].
    const double n = pc::roundHalfEven(pc::parseNumber(items[i]));
    if (n >= kFirstThirdPartyFlag && n <= kOptionFlagCount) names[int(n) - 1] = items[i + 1];
  }
}

std::string_view ProtocolName(char letter) {
  // Z is at 11 and gives "Zmodem      "; a lower-case z is not found and gets the last entry.
  const std::size_t i = ProtocolLetters.find(letter);
  return ProtocolNames[i == std::string_view::npos ? ProtocolNames.size() - 1 : i];
}

}  // namespace korven
