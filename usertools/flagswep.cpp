// FLAGSWEP: sets or clears chosen message sections in the allowed and the
// selected sections of every user but the SysOps, one pass per choice, as
// the operator opens or closes sections. USERS stays shared: live nodes keep
// running while the records are rewritten one by one.
#include <optional>
#include <string>
#include <vector>

#include "catalog/print_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "lib/strings.h"
#include "platform/machine.h"
#include "usertools/flagswep_selection.h"
#include "usertools/user_sweep.h"

namespace {

using namespace korven;

constexpr const char* kProgram = "FLAGSWEP";
constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28;
constexpr int kSysopLevel = 255;
constexpr int kFirstOutputRow = 3, kNextPassRow = 22;

enum class Mode { Set, Clear, Quit };

const char* const kIntroduction[] = {
    "FLAGSWEP allows you to globally set or clear any of the 255 section flags in",
    "users' records.  This is very handy when opening or closing message",
    "sections.",
    "",
    "When entering the sections to Set or Clear, enter them separated by one or",
    "more spaces in any order:    3 12 137 241 5 21  15  8    etc.",
    "",
};

struct Sweep {
  pc::Machine& m;
  PrintLine out{print_line::kFlagswep};
  int fg = 0;  // line 14; the prompt's key letters blink in it

  void Show(const std::string& text) { PrintScrollLine(m, out, text); }
};

void ShowModePrompt(Sweep& sweep) {
  pc::Console& con = sweep.m.con;
  // A line 14 that blinks already keeps blinking rather than losing it.
  const int blink = sweep.fg | 16;
  const struct {
    const char* text;
    bool key;
  } pieces[] = {{"S", true},          {"et, ", false}, {"C", true},
                {"lear, or ", false}, {"Q", true},     {"uit ? ", false}};
  for (const auto& piece : pieces) {
    con.color(piece.key ? blink : sweep.fg);
    con.print(piece.text);
  }
}

// The choice a key makes: S, C, Q (Esc as Q) in either case; none for another key.
std::optional<Mode> ModeOfKey(const std::string& keyChars) {
  const std::string key = Upper(keyChars);
  if (key == "S") return Mode::Set;
  if (key == "C") return Mode::Clear;
  if (key == "Q" || key == "\x1b") return Mode::Quit;
  return std::nullopt;
}

const char* EchoOf(Mode mode) {
  return mode == Mode::Set ? "Set" : mode == Mode::Clear ? "Clear" : "Quit";
}

// Another key only moves the cursor down a row; the prompt comes again on
// the output row.
Mode AskMode(Sweep& sweep) {
  pc::Console& con = sweep.m.con;
  for (;;) {
    con.locate(sweep.out.row, std::nullopt);
    ShowModePrompt(sweep);
    const std::optional<Mode> mode = ModeOfKey(con.readKeyChars());
    if (mode) con.printLine(EchoOf(*mode));
    con.newline();
    if (mode) return *mode;
  }
}

void RunPass(Sweep& sweep, pc::RecordFile& users, int64_t count, Mode mode) {
  const bool set = mode == Mode::Set;
  const std::string reply = sweep.m.con.inputText(std::string("Enter section number(s) to be ") +
                                                  (set ? "SET " : "CLEARED "));
  const SectionSelection selected = SelectSections(reply);
  sweep.out.row = sweep.m.con.row();
  // A reply typed on the window's last row leaves the cursor on row 25, below
  // the window, where a name would stay behind when the window scrolls: the
  // window scrolls first and the names start on its last row.
  if (sweep.out.row > sweep.out.member.bottom) {
    sweep.out.row = sweep.out.member.bottom;
    sweep.Show("");
  }

  const SectionMask mask = SectionsOf(selected);
  std::string name;  // kept from user to user: no allocation for each
  const int64_t written = RewriteUsers(
      users, count, [](const UserRecord& user) { return user.AccessLevel() != kSysopLevel; },
      [&](const UserRecord& user) {
        name.assign(user.UserNameField());
        sweep.Show(name);
      },
      [&](UserRecord& user) { ChangeSections(user, mask, set); });

  sweep.Show("");
  sweep.Show("");
  sweep.Show(std::string(kProgram) + ": " + std::to_string(written) + " user records modified.");
  for (int i = 0; i < 4; ++i) sweep.Show("");
  sweep.out.row = kNextPassRow;
}

}  // namespace

int run_flagswep(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  Sweep sweep{m};
  sweep.fg = cfg.Integer(kTextFg);
  sweep.out.attr = ColorAttr(sweep.fg, cfg.Integer(kTextBg));

  const std::string usersName = cfg.Prefix(kDataDir) + "USERS";
  RequireFile(m, usersName, kProgram);
  try {
    pc::RecordFile users(m.dos, usersName, UserRecord::kLength, pc::Share::Shared);
    if (!HoldsFormat512(users)) OrderlyStop(m, "This is not a version 5.12 USERS file.");
    const int64_t count = users.count();

    sweep.out.row = kFirstOutputRow;
    for (const char* line : kIntroduction) sweep.Show(line);
    for (;;) {
      const Mode mode = AskMode(sweep);
      if (mode == Mode::Quit) break;
      RunPass(sweep, users, count, mode);
    }
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, kProgram, 1);
  }
  return 0;
}
