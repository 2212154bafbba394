/*
 * Gathers download directories into one list that the caller owns and that may already hold paths.
 * CollectDownloadPaths is called once per configuration line and acts on two line numbers: one
 * supplies its fields directly, the other names a file to read. Both helpers return false at the
 * limit, and the collector turns that into the end of the program.
 */
#include "catalog/download_paths.h"

#include "lib/config.h"
#include "lib/file_services.h"
#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kPathsLine = 25, kPathsFileLine = 148;
}

bool AddLine25Paths(const std::vector<std::string>& fields, Line25Paths form,
                    std::vector<std::string>& paths) {
  // Tested before anything is added: 95 paths held and 5 new fields fail with the list still at
  // 95.
  if (paths.size() + fields.size() > std::size_t(kMaxDownloadPaths)) return false;
  for (std::string path : fields) {
    if (form == Line25Paths::AddBackslash && (path.empty() || path.back() != '\\')) path += '\\';
    paths.push_back(std::move(path));
  }
  return true;
}

bool AddPathsFileLines(pc::Machine& m, const std::string& file, std::vector<std::string>& paths) {
  pc::TextReader in(m.dos, file, pc::Share::Shared);
  std::string line;
  while (in.readLine(line)) {
    // Tested after a successful read, so a file that ends exactly at the limit still passes.
    if (paths.size() >= std::size_t(kMaxDownloadPaths)) return false;
    paths.push_back(line);
  }
  return true;
}

void PrintTooManyPaths(pc::Machine& m) {
  m.con.print("You have too many download paths!  Only");
  m.con.printItem(int64_t(kMaxDownloadPaths));
  m.con.printLine("are allowed.");
}

void TooManyPathsStop(pc::Machine& m) {
  m.con.beep();
  m.con.newline();
  PrintTooManyPaths(m);
  m.con.newline();
  m.exit(0);
}

void CollectDownloadPaths(pc::Machine& m, int number, const Config& cfg,
                          const DownloadPathRules& rules, std::vector<std::string>& paths) {
  if (number == kPathsLine && !AddLine25Paths(cfg.List(kPathsLine), rules.line25, paths)) {
    rules.line25Stop(m);
    m.exit(0);
  }
  if (number == kPathsFileLine && FileThere(m, cfg.Path(kPathsFileLine)) &&
      !AddPathsFileLines(m, cfg.Path(kPathsFileLine), paths))
    TooManyPathsStop(m);
}

}  // namespace korven
