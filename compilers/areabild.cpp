// AREABILD: the start-up, the pass over SECTIONS.TXT with its line counter
// on the title bar, and the summary, the copy or the refusal.
#include "compilers/areabild.h"

#include <cstdint>

#include "catalog/print_line.h"
#include "compilers/guidepak.h"
#include "compilers/text_line_record.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "platform/numbers.h"

namespace korven::areabild {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kTitleFg = 116, kTitleBg = 117;
constexpr int kFirstOutputRow = 2, kCounterRow = 1, kCounterColumn = 74, kLastCursorRow = 23;

// Counted wide enough for any text: a count that wrapped could make a far
// longer text pass for one of 255 lines.
struct Totals {
  int64_t lines = 0;
  int64_t bytes = 0;
};

// Every line of the text as the next record of the new SECTIONS.RND, the
// count on the title bar and the line on the print line.
Totals ConvertLines(pc::Machine& m, pc::TextReader& text, pc::ReplacingWriter& out,
                    PrintLine& shown, int counterAttr) {
  Totals t;
  std::string line;
  while (text.readLine(line)) {
    ++t.lines;
    FastPrint(m, pc::intText(t.lines), kCounterRow, kCounterColumn, counterAttr, 0, -1);
    t.bytes += int64_t(line.size());
    out.write(TextLineRecord::FromLine(line).Bytes());
    PrintScrollLine(m, shown, line);
  }
  return t;
}
}  // namespace

}  // namespace korven::areabild

int run_areabild(pc::Machine& m, const std::vector<std::string>& /*args*/) {
  using namespace korven;
  using namespace korven::areabild;
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  const int textAttr = ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  const int counterAttr = ColorAttr(cfg.Integer(kTitleFg), cfg.Integer(kTitleBg));

  const std::string output(kOutputName), hubCopy = std::string(kHubHome) + "\\" + output;
  // What a killed run left beside the files this run replaces.
  for (const std::string& beside : {output, hubCopy}) m.dos.removeStaleTemporaries(beside);

  PrintLine out{print_line::kStandard, kFirstOutputRow, textAttr};
  Totals t;
  {
    pc::TextReader text(m.dos, kSourceName, kUnshared);
    // The new file takes SECTIONS.RND's place only when it holds all 255
    // names; a refused text leaves the older file whole.
    pc::ReplacingWriter rnd(m.dos, kOutputName);
    t = ConvertLines(m, text, rnd, out, counterAttr);
    if (t.lines == kSections) rnd.commit();
  }
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "");

  if (t.lines != kSections) {
    PrintScrollLine(m, out, std::string(kSourceName) + " was not exactly 255 lines long!");
    PrintScrollLine(m, out, "");
    m.con.beep();
    return 0;
  }
  PrintScrollLine(
      m, out, std::to_string(t.bytes) + " bytes in" + pc::intText(t.lines) + " lines converted.");
  PrintScrollLine(m, out, "");
  int there = 0;
  DirExists(m, std::string(kHubHome), there);
  const bool copied = !there || guidepak::CopyWithReport(m, out, output, hubCopy, "");
  for (int i = 0; i < 3; ++i) PrintScrollLine(m, out, "");
  m.con.locate(kLastCursorRow, 1);
  // A copy that failed leaves the host's copy old: a batch job must see it.
  return copied ? 0 : 1;
}
