// The one-key questions with the default letter blinking.
#include "catalog/pathscan.h"
#include "lib/strings.h"

namespace korven::pathscan {

namespace {
constexpr int kEnter = 13, kBlink = 16;
}

bool AskYesNo(pc::Machine& m, const Settings& s, const std::string& before, char defaultLetter,
              const std::string& after) {
  m.con.print(before);
  // A foreground that already blinks stays one colour, blinking.
  m.con.color((s.textFg & 15) + kBlink);
  m.con.print(std::string(1, defaultLetter));
  m.con.color(s.textFg);
  m.con.print(after);
  std::string key = Upper(m.con.readKeyChars());
  if (key == std::string(1, char(kEnter))) key.assign(1, defaultLetter);
  return key == "Y";
}

}  // namespace korven::pathscan
