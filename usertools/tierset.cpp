// TIERSET: moves every user of one high message section (the access-level
// byte) to another and makes both section masks follow it as a highest
// section. USERS is held unshared for the pass, so no node can use it then.
#include <optional>
#include <string>
#include <vector>

#include "catalog/print_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "platform/machine.h"
#include "platform/numbers.h"
#include "usertools/user_sweep.h"

namespace {

using namespace korven;

constexpr const char* kProgram = "TIERSET";
constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28;
constexpr int kFirstOutputRow = 3, kPromptRow = 10, kPassRow = 23, kLastRow = 24;

const char* const kIntroduction[] = {
    "This program allows you to set/reset your users' ACCESS or High Message",
    "Section.  Enter the HMS you wish to change, followed by a comma, followed",
    "by the new value.  Only the users with HMS' matching your beginning value",
    "will be changed.  These callers' 'allowed sections' and 'selected sections'",
    "will also be changed.",
    "Enter 0,0 to end.",
};

struct Move {
  int from, to;
};

// Asks until the pair is equal (the end: no move) or both lie in 1-255. Each
// prompt comes one row below the reply before it.
std::optional<Move> AskMove(pc::Machine& m) {
  m.con.locate(kPromptRow, 1);
  for (;;) {
    m.con.newline();
    const std::vector<std::string> reply =
        m.con.input("Enter Old, New sections ", {pc::ItemKind::Number, pc::ItemKind::Number}, true);
    const double from = pc::roundHalfEven(pc::parseNumber(reply[0]));
    const double to = pc::roundHalfEven(pc::parseNumber(reply[1]));
    if (from == to) return std::nullopt;
    const std::optional<int> oldHms = LevelFromReply(from), newHms = LevelFromReply(to);
    if (oldHms && newHms) return Move{*oldHms, *newHms};
  }
}

// Raising sets the sections the user gains; either way nothing above the new
// level stays, and the sections up to the lower of the two are kept as they are.
struct Shift {
  explicit Shift(const Move& move)
      : to(move.to), gained(SectionRange(move.from + 1, move.to)),
        above(SectionRange(move.to + 1, kLastSection)) {}
  void operator()(UserRecord& user) const {
    user.SetHMS(uint8_t(to));
    ChangeSections(user, gained, true);
    ChangeSections(user, above, false);
  }
  int to;
  SectionMask gained, above;
};

}  // namespace

int run_tierset(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  PrintLine out{print_line::kTierset};
  out.attr = ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  const std::string usersName = cfg.Prefix(kDataDir) + "USERS";
  RequireFile(m, usersName, kProgram);

  out.row = kFirstOutputRow;
  for (const char* line : kIntroduction) PrintScrollLine(m, out, line);
  const std::optional<Move> move = AskMove(m);
  if (!move) return 0;

  int64_t count = 0, changed = 0;
  try {
    pc::RecordFile users(m.dos, usersName, UserRecord::kLength, kUnshared);
    // Held unshared: read and written back a block of records at a time.
    users.batchInBlocks(kSweepBlock);
    out.row = kPassRow;
    count = users.count();
    changed = RewriteUsers(
        users, count, [&](const UserRecord& user) { return user.HMS() == move->from; },
        [&](const UserRecord& user) { PrintScrollLine(m, out, user.UserName()); }, Shift(*move));
    users.writeBack();
  } catch (const pc::FileFault& fault) {
    FileFaultStop(m, fault, kProgram, 1);
  }

  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out,
                  "Done. " + pc::intText(count) + " records processed," + pc::intText(changed) +
                      " users' HMS changed.");
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "");
  m.con.locate(kLastRow, 1);
  return 0;
}
