// The pass over the catalogue text: every stored line becomes a DIR.RND
// record, every entry line a DIR.TMP sort record that knows its DIR.RND
// record and how many continuation lines follow it.
#include <optional>

#include "catalog/catbuild.h"
#include "lib/screen.h"
#include "lib/standard_stop.h"
#include "platform/files.h"

namespace korven::catbuild {

namespace {

constexpr int kCounterRow = 3, kCounterCol = 9, kNameCol = 21, kFullSpeed = -1;

void ShowCounter(pc::Machine& m, int entries, int attr) {
  std::string digits = std::to_string(entries);
  digits.insert(0, 5 - digits.size(), ' ');
  FastPrint(m, digits, kCounterRow, kCounterCol, attr, 0, 0);
}

}  // namespace

int PassCatalogText(pc::Machine& m, const Settings& s) {
  FastPrint(m, "Counter:      File:", kCounterRow, 1, ColorAttr(7, s.CfgTextBg), 0, kFullSpeed);
  RequireFile(m, s.CfgCatalogText, std::string(kProgram));

  pc::TextReader text(m.dos, s.CfgCatalogText, pc::Share::Exclusive);
  // Both files are written front to back, so they are created empty and
  // written sequentially: nothing of an earlier, longer catalogue survives.
  pc::TextWriter dirRnd(m.dos, kDirRndName, pc::TextWriter::Mode::Create, pc::Share::Exclusive);
  pc::TextWriter dirTmp(m.dos, kDirTmpName, pc::TextWriter::Mode::Create, pc::Share::Exclusive);

  std::string line;
  int stored = 0;
  for (int header = 1; header <= 2; ++header) {
    if (!text.readLine(line))
      StopBuild(m, "The catalogue text " + s.CfgCatalogText + " has fewer than two lines.");
    dirRnd.write(DirLineRecord::FromLine(line).Bytes());
    ++stored;
  }

  int entries = 0, pending = 0;
  // The latest entry waits here until the next entry (or the end of the
  // text) says how many continuation lines it has.
  std::optional<DirSortRecord> entry;
  while (text.readLine(line)) {
    const CatalogLineKind kind = ClassifyCatalogLine(line);
    if (kind == CatalogLineKind::Empty) continue;
    if (stored == kMaxRecords)
      StopBuild(m, "DIR.RND cannot hold more than 32,767 lines.");
    if (kind == CatalogLineKind::Continuation) {
      ++pending;
    } else {
      DirSortRecord record = DirSortRecord::FromEntryLine(line, static_cast<int16_t>(stored + 1));
      FastPrint(m, record.FileName(), kCounterRow, kNameCol, s.textAttr, 0, 0);
      ShowCounter(m, ++entries, s.textAttr);
      if (entry) {
        entry->SetExtraLines(static_cast<int16_t>(pending));
        dirTmp.write(entry->Bytes());
      }
      entry = record;
      pending = 0;
    }
    dirRnd.write(DirLineRecord::FromLine(line).Bytes());
    ++stored;
  }

  if (!entry)
    StopBuild(m, "The catalogue text " + s.CfgCatalogText + " holds no entry line.");
  entry->SetExtraLines(static_cast<int16_t>(pending));
  ShowCounter(m, entries, s.textAttr);
  dirTmp.write(entry->Bytes());
  dirRnd.close();
  dirTmp.close();
  return entries;
}

}  // namespace korven::catbuild
