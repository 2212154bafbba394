// GUIDEPAK: the start-up, the source name from the command line or the
// prompt, then compile, sort, copy and the closing lines.
#include "compilers/guidepak.h"

#include "lib/command_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"

namespace korven::guidepak {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kRwPath = 28, kCursorStart = 46, kCursorStop = 47;
constexpr int kHelpCopyPath = 110;
constexpr int kNameRow = 3, kFirstOutputRow = 5, kLastCursorRow = 24;
}  // namespace

// RunStartup reads KORVEN.CFG and does the shared start-up in the same call, so nothing may be
// asked or shown by this program before it.
Settings ReadSettings(pc::Machine& m) {
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  Settings s;
  s.textAttr = ColorAttr(cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  s.cursorStart = cfg.Integer(kCursorStart);
  s.cursorStop = cfg.Integer(kCursorStop);
  s.rwPath = cfg.Prefix(kRwPath);
  s.helpCopyPath = cfg.Prefix(kHelpCopyPath);
  return s;
}

// "GUIDE" becomes source "GUIDE.TXT" and base "GUIDE". The last four characters go whatever they
// are, so "GUIDE.HLP" also gives "GUIDE". ".TXT" is only four long and leaves base empty, which
// the caller must refuse.
HelpNames HelpNamesFor(const std::string& given) {
  HelpNames n;
  n.source = given.find('.') == std::string::npos ? given + ".TXT" : given;
  if (n.source.size() > 4) n.base = n.source.substr(0, n.source.size() - 4);
  return n;
}

}  // namespace korven::guidepak

int run_guidepak(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  using namespace korven::guidepak;
  const std::string program(kProgram);
  const Settings s = ReadSettings(m);

  m.con.locate(kNameRow, 1);
  std::string given = CommandTail(args);
  if (given.empty()) given = m.con.inputText("Enter the Help File to be Compiled [.TXT] ");
  const HelpNames names = HelpNamesFor(given);
  RequireFile(m, names.source, program);
  if (names.base.empty())
    OrderlyStop(m, "The name " + names.source + " leaves no name for the compiled files.  " +
                       program + " terminated.");
  // The compiled files would take the source's own name and replace it.
  if (m.dos.sameFile(names.source, names.index()) || m.dos.sameFile(names.source, names.lines()))
    OrderlyStop(m, "The help source " + names.source + " cannot be compiled over itself.  " +
                       program + " terminated.");

  // Temporaries that a killed run left beside the files this run replaces.
  for (const std::string& beside :
       {names.lines(), s.helpCopyPath + names.index(), std::string(kHubHome) + names.index()})
    m.dos.removeStaleTemporaries(beside);

  PrintLine out{print_line::kStandard, kFirstOutputRow, s.textAttr};
  ClearSortScratch(m, s, names, out);
  const std::unique_ptr<pc::ReplacingWriter> lines = CompileHelp(m, names, out);
  SortAndInstall(m, s, names, out, *lines);
  const bool copied = s.helpCopyPath == s.rwPath || CopyCompiled(m, s, names, out);

  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, program + " completed.");
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "");
  m.con.locate(kLastCursorRow, 1);
  // A copy that failed leaves the host's copy old: a batch job must see it.
  return copied ? 0 : 1;
}
