// The check proper: a fresh screen with the halt line, then every DIR.IND
// entry looked up among the names found, one line each in the left half.
#include "catalog/catalog_records.h"
#include "catalog/listvrfy.h"
#include "catalog/print_line.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "lib/startup_rows.h"
#include "lib/title_bar.h"

namespace korven::listvrfy {

namespace {
constexpr int kHaltRow = 25, kFirstOutputRow = 3, kOutOfTheWay = 14;
constexpr std::string_view kHaltText = "Press ANY Key to Halt";
}  // namespace

// The title bar's colouring, on the bottom row.
void DrawHaltLine(pc::Machine& m, int titleFg, int titleBg) {
  TitleBarOnRow(m, kHaltRow, std::string(kHaltText), titleFg, titleBg);
}

CheckResult CheckCatalogue(pc::Machine& m, const Settings& s, FoundNames& found) {
  m.con.print("Checking ... ");
  m.con.cls();
  TitleBar(m, std::string(kProgram), s.CfgTitleFg, s.CfgTitleBg);
  DrawHaltLine(m, s.CfgTitleFg, s.CfgTitleBg);
  PrintLine out{print_line::kListvrfy, kFirstOutputRow, s.textAttr};

  const std::string indexName = s.CfgDirFilesPath + std::string(kDirIndName);
  RequireFile(m, indexName, std::string(kProgram));
  auto index = pc::RecordFile::openRead(m.dos, indexName, DirIndexRecord::kLength, kUnshared);
  index->holdInMemory();  // held unshared: one read for the whole pass
  const int64_t n = index->count();

  CheckResult r;
  std::string line;
  for (int64_t i = 1; i <= n; ++i) {
    // As get() reads it: a torn last record zero-padded.
    const DirIndexRecord entry(index->heldRecord(i));
    if (m.con.keyWaiting()) {
      m.con.readKeyChars();
      break;
    }
    m.con.locate(std::nullopt, kOutOfTheWay);
    const std::string name = entry.FileName();
    // Not an entry line's name: nothing to look for.
    if (ClassifyCatalogLineStrict(name) != CatalogLineKind::Entry) continue;
    ++r.tested;
    line = name;
    if (!found.Contains(name)) {
      if (r.listed.size() < kMaxListed) r.listed.push_back(name);
      ++r.missing;
      line += " NOT";
    }
    line += " found.";
    PrintScrollLine(m, out, line);
  }
  index.reset();
  PrintScrollLine(m, out, "");
  return r;
}

}  // namespace korven::listvrfy
