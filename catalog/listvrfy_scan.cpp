// The names found in the download paths: collected as text, sorted by
// COLAT, and turned into the record file that the check bisects.
#include <algorithm>

#include "catalog/catalog_records.h"
#include "catalog/listvrfy.h"
#include "lib/bisection.h"
#include "lib/file_services.h"
#include "lib/scratch_file.h"
#include "lib/sort_tool.h"
#include "lib/strings.h"
#include "platform/numbers.h"

namespace korven::listvrfy {

namespace {
constexpr int kPlainFiles = 0;

// The table slot a name starts its probes at, before the mask: every bit of
// the name moves the low bits.
uint64_t Slot(const pc::NameOrder& key) {
  uint64_t x = key.head ^ (uint64_t(key.tail) * 0xC2B2AE3D27D4EB4Full);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}
}  // namespace

int64_t CollectFoundNames(pc::Machine& m, const std::vector<std::string>& paths) {
  int64_t found = 0;
  pc::TextWriter out(m.dos, kFoundTextName, pc::TextWriter::Mode::Create);
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    const std::string mask = path + "*.*";
    m.con.print("Scanning " + mask + " ... ");
    // Only the names are wanted: the search need not look at each file.
    if (m.dos.findNames(mask, kPlainFiles, names) != 0) names.clear();
    for (const std::string& name : names) out.writeLine(DirName(name));
    found += int64_t(names.size());
    m.con.printLine("Done.");
  }
  out.close();
  return found;
}

void SortFoundNames(pc::Machine& m) {
  m.con.print("Sorting ... ");
  // A sorted list left by an earlier run must not pass for this run's sort.
  RemoveIfThere(m, std::string(kSortedTextName));
  RunColat(m, std::string(ColatCheckerNames));
  RemoveIfThere(m, std::string(kFoundTextName));
  m.con.printLine("Done.");
  m.con.newline();
}

FoundNames::FoundNames(pc::Machine& m) {
  m.con.print("Converting to Binary ... ");
  const std::string sorted(kSortedTextName);
  if (!FileThere(m, sorted)) StopCheckHere(m, "COLAT did not create " + sorted + ".");
  // Made afresh: records left by an earlier run would spoil the order.
  RemoveIfThere(m, std::string(kFoundBinName));
  file_ = std::make_unique<pc::RecordFile>(m.dos, kFoundBinName, FoundNameRecord::kLength,
                                           pc::Share::Exclusive);
  // Our own scratch file: written in one write, each check bisects our copy.
  file_->holdInMemory(pc::RecordFile::Writes::Batched);
  {
    pc::TextReader in(m.dos, sorted);
    std::string line;
    for (int64_t n = 1; in.readLine(line); ++n) {
      const FoundNameRecord record = FoundNameRecord::FromLine(line);
      file_->put(n, record.View());
      names_.push_back(pc::nameOrder(record.View()));
    }
  }
  file_->writeBack();
  RemoveIfThere(m, sorted);
  BuildTable();
  m.con.printLine("Done.");
  m.con.newline();
}

void FoundNames::BuildTable() {
  // The file is this run's, written whole: every probe of the bisection
  // falls on a held name, so in order the table answers as it does.
  if (!std::is_sorted(names_.begin(), names_.end())) return;
  std::size_t size = 16;
  while (size < 2 * names_.size()) size *= 2;
  table_.assign(size, pc::NameOrder{});
  const uint64_t mask = size - 1;
  for (const pc::NameOrder& name : names_) {
    if (name == pc::NameOrder{}) {
      tableHasZero_ = true;
      continue;
    }
    uint64_t i = Slot(name) & mask;
    while (table_[i] != pc::NameOrder{} && table_[i] != name) i = (i + 1) & mask;
    table_[i] = name;
  }
}

bool FoundNames::InTable(const pc::NameOrder& key) const {
  if (key == pc::NameOrder{}) return tableHasZero_;
  const uint64_t mask = table_.size() - 1;
  for (uint64_t i = Slot(key) & mask;; i = (i + 1) & mask) {
    if (table_[i] == key) return true;
    if (table_[i] == pc::NameOrder{}) return false;
  }
}

bool FoundNames::Contains(const std::string& fileName) {
  // Unsigned byte order (the character traits compare chars as unsigned),
  // as the sort made it. Two 12-byte names compare as their name orders do.
  const bool whole = fileName.size() == FoundNameRecord::kLength;
  const pc::NameOrder key = pc::nameOrder(fileName);
  if (whole && !table_.empty()) return InTable(key);
  return Bisect(int64_t(names_.size()) + 1, [&](int64_t n) {
           if (!whole) return file_->get(n).compare(fileName);
           const auto order = names_[std::size_t(n - 1)] <=> key;
           return order < 0 ? -1 : order > 0 ? 1 : 0;
         }) != 0;
}

void FoundNames::Discard(pc::Machine& m) {
  file_.reset();
  RemoveIfThere(m, std::string(kFoundBinName));
}

}  // namespace korven::listvrfy
