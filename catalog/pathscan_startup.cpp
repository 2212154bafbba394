// The start-up and the menu of download paths.
#include "catalog/download_paths.h"
#include "catalog/pathscan.h"
#include "lib/keyboard_mouse_sound.h"
#include "lib/screen.h"
#include "lib/startup.h"
#include "platform/numbers.h"

namespace korven::pathscan {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kDirFilesPath = 32;
constexpr int kMessageRow = 12, kPromptEnd = 39;

// Too many paths on line 25 alone: the two-tone alert and the message at
// row 12; the program then ends.
void TooManyOnLine25(pc::Machine& m) {
  Chirp(m);
  m.con.locate(kMessageRow, 1);
  PrintTooManyPaths(m);
}

// Pads the number to two places so that the colons line up: 7 becomes " 7: " and 12 becomes "12:
// ", while 100 keeps its three digits.
std::string MenuLine(int number, const std::string& path) {
  std::string n = std::to_string(number);
  if (n.size() < 2) n.insert(0, 2 - n.size(), ' ');
  return n + ": " + path;
}
}  // namespace

Settings ReadSettings(pc::Machine& m) {
  Settings s;
  const DownloadPathRules rules{.line25 = Line25Paths::AddBackslash, .line25Stop = TooManyOnLine25};
  // The callback fills s.paths while the start-up is still reading; the other settings are taken
  // from cfg afterwards.
  const Config cfg = RunStartup(m, StartupRowFor(kProgram), [&](int number, Config& c) {
    CollectDownloadPaths(m, number, c, rules, s.paths);
  });
  s.textFg = cfg.Integer(kTextFg);
  s.textBg = cfg.Integer(kTextBg);
  s.dirFilesPath = cfg.Prefix(kDirFilesPath);
  s.textAttr = ColorAttr(s.textFg, s.textBg);
  s.reverseAttr = ColorAttr(s.textBg, s.textFg);
  return s;
}

int ChoosePath(pc::Machine& m, const Settings& s, PrintLine& out) {
  PrintScrollLine(m, out, "You have configured the following DL paths:");
  PrintScrollLine(m, out, "");
  for (std::size_t k = 0; k < s.paths.size(); ++k)
    PrintScrollLine(m, out, MenuLine(int(k + 1), s.paths[k]));
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "Enter path number to check (0 to end) ");
  // The prompt is on out.row - 1 even after a scroll, which moves it up while out.row stays at the
  // bottom. Its 38 characters put the answer at column 39.
  m.con.locate(out.row - 1, kPromptEnd);
  const double number = pc::roundHalfEven(m.con.inputNumber(""));
  // The number was rounded with halves to even, so 2.5 picks path 2 and 0.5 gives 0. The range is
  // tested as a double, before the cast to int could overflow.
  return number < 1 || number > double(s.paths.size()) ? 0 : int(number);
}

}  // namespace korven::pathscan
