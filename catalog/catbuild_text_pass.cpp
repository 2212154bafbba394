// The pass over the catalogue text: every stored line becomes a record of
// the new DIR.RND, every entry line a DIR.TMP sort record that knows its
// DIR.RND record and how many continuation lines follow it. The pass keeps
// the index records, which SRTDIR.TMP is first made of.
#include <optional>

#include "catalog/catbuild.h"
#include "lib/screen.h"

namespace korven::catbuild {

namespace {

constexpr int kCounterRow = 3, kCounterCol = 9, kNameCol = 21;
// DIR.RND goes to its new file in blocks of about this many bytes.
constexpr std::size_t kDirRndBlock = 1 << 16;

// The entry count as shown: right-aligned in five columns (it stays below
// 32,768), counted up in its digits, since it is shown once for every entry.
class Counter {
 public:
  void Next() {
    int at = 4;
    while (digits_[at] == '9') digits_[at--] = '0';
    digits_[at] = digits_[at] == ' ' ? '1' : static_cast<char>(digits_[at] + 1);
    ++count_;
  }
  int Count() const { return count_; }
  void Show(pc::Machine& m, int attr) const {
    FastPrint(m, std::string_view(digits_, 5), kCounterRow, kCounterCol, attr, 0, 0);
  }

 private:
  char digits_[5] = {' ', ' ', ' ', ' ', '0'};
  int count_ = 0;
};

}  // namespace

TextPass PassCatalogText(pc::Machine& m, const Settings& s, pc::TextReader& text, NewOutputs& out) {
  // DIR.TMP is written front to back and created empty, so nothing of an
  // earlier, longer catalogue survives in it; the new DIR.RND is a new file.
  pc::TextWriter dirTmp(m.dos, kDirTmpName, pc::TextWriter::Mode::Create, pc::Share::Exclusive);
  out.dirRnd.Create(m.dos, kDirRndName);
  pc::ReplacingWriter& dirRndFile = out.dirRnd.Take();
  TextPass pass;
  // Room for the most a catalogue can hold, taken from memory only as used.
  pass.byText.reserve(static_cast<std::size_t>(kMaxRecords) * DirIndexRecord::kLength);
  // The new file is a temporary until the whole set is in place, so it is
  // written as the pass goes.
  std::string dirRnd;
  dirRnd.reserve(kDirRndBlock + DirLineRecord::kLength);
  const auto writeDirRnd = [&] {
    dirRndFile.write(dirRnd);
    dirRnd.clear();
  };
  const auto store = [&](std::string_view line) {
    dirRnd += DirLineRecord::FromLine(line).View();
    if (dirRnd.size() >= kDirRndBlock) writeDirRnd();
  };
  const auto storeEntry = [&](const DirSortRecord& record) {
    dirTmp.write(record.View());
    pass.byText += record.View().substr(0, DirIndexRecord::kLength);
  };

  std::string line;
  int stored = 0;
  for (int header = 1; header <= 2; ++header) {
    if (!text.readLine(line))
      StopBuild(m, "The catalogue text " + s.CfgCatalogText + " has fewer than two lines.");
    store(line);
    ++stored;
  }

  Counter entries;
  int pending = 0;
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
      FastPrint(m, DirIndexRecord::FileNameIn(record.View()), kCounterRow, kNameCol, s.textAttr, 0, 0);
      entries.Next();
      entries.Show(m, s.textAttr);
      if (entry) {
        entry->SetExtraLines(static_cast<int16_t>(pending));
        storeEntry(*entry);
      }
      entry = record;
      pending = 0;
    }
    store(line);
    ++stored;
  }

  if (!entry)
    StopBuild(m, "The catalogue text " + s.CfgCatalogText + " holds no entry line.");
  entry->SetExtraLines(static_cast<int16_t>(pending));
  entries.Show(m, s.textAttr);
  storeEntry(*entry);
  dirTmp.close();
  writeDirRnd();
  pass.entries = entries.Count();
  return pass;
}

}  // namespace korven::catbuild
