// The names found in the download paths: collected as text, sorted by
// COLAT, and turned into the record file that the check bisects.
#include "catalog/catalog_records.h"
#include "catalog/listvrfy.h"
#include "lib/bisection.h"
#include "lib/file_services.h"
#include "lib/scratch_file.h"
#include "lib/sort_tool.h"
#include "lib/strings.h"

namespace korven::listvrfy {

namespace {
constexpr int kPlainFiles = 0;

// The whole of a scratch file of this run's own, foreseen to hold expected
// bytes (a longer one reads one byte more); false when it cannot be opened.
bool ReadWhole(pc::Machine& m, const std::string& name, std::size_t expected, std::string& bytes) {
  int e = 0;
  auto file = m.dos.open(name, pc::Access::Read, pc::Share::Shared, e);
  if (!file) return false;
  bytes.resize(expected + 1);
  std::size_t have = 0;
  for (;;) {
    std::size_t got = 0;
    e = file->read(bytes.data() + have, bytes.size() - have, got);
    if (e) throw pc::FileFault{e, name, "read"};
    if (got == 0 || (have += got) == bytes.size()) break;
  }
  bytes.resize(have);
  return true;
}
}  // namespace

FoundText CollectFoundNames(pc::Machine& m, const std::vector<std::string>& paths) {
  FoundText found;
  pc::TextWriter out(m.dos, kFoundTextName, pc::TextWriter::Mode::Create);
  std::vector<pc::NameOrder> names;
  for (const std::string& path : paths) {
    const std::string mask = path + "*.*";
    m.con.print("Scanning " + mask + " ... ");
    // Only the names are wanted: the search need not look at each file.
    if (m.dos.findNames(mask, kPlainFiles, names) != 0) names.clear();
    found.lines.reserve(found.lines.size() + names.size() * (FoundNameRecord::kLength + 2));
    for (const pc::NameOrder& order : names) {
      char name[12];
      const std::string line = DirName(std::string_view(name, pc::nameBytes(order, name)));
      // Written as the names come, so that a failed write stops the scan
      // where it always did; kept for the forecast of the sort.
      out.writeLine(line);
      found.lines += line;
      found.lines += "\r\n";
    }
    found.count += int64_t(names.size());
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

FoundNames::FoundNames(pc::Machine& m, SortForecast* forecast) {
  m.con.print("Converting to Binary ... ");
  const std::string sorted(kSortedTextName);
  if (!FileThere(m, sorted)) StopCheckHere(m, "COLAT did not create " + sorted + ".");
  // Made afresh: records left by an earlier run would spoil the order.
  RemoveIfThere(m, std::string(kFoundBinName));
  file_ = std::make_unique<pc::RecordFile>(m.dos, kFoundBinName, FoundNameRecord::kLength,
                                           pc::Share::Exclusive);
  // Our own scratch file: written in one write, each check bisects our copy.
  file_->holdInMemory(pc::RecordFile::Writes::Batched);
  std::string bytes;
  if (forecast && forecast->Ready() && ReadWhole(m, sorted, forecast->Text().size(), bytes) &&
      bytes == forecast->Text()) {
    if (!forecast->Records().empty()) file_->putRecords(1, forecast->Records());
    held_ = std::move(forecast->Held());
    foreseen_ = true;
  } else {
    std::string records;
    pc::TextReader in(m.dos, sorted);
    std::string line;
    while (in.readLine(line)) records += FoundNameRecord::FromLine(line).View();
    if (!records.empty()) file_->putRecords(1, records);
    held_ = HeldNames(records);
  }
  file_->writeBack();
  RemoveIfThere(m, sorted);
  m.con.printLine("Done.");
  m.con.newline();
}

bool FoundNames::Contains(const std::string& fileName) {
  // Unsigned byte order (the character traits compare chars as unsigned),
  // as the sort made it. Two 12-byte names compare as their name orders do.
  if (fileName.size() == FoundNameRecord::kLength) return held_.Contains(pc::nameOrder(fileName));
  return Bisect(int64_t(held_.size()) + 1, [&](int64_t n) { return file_->get(n).compare(fileName); }) != 0;
}

void FoundNames::Discard(pc::Machine& m) {
  file_.reset();
  RemoveIfThere(m, std::string(kFoundBinName));
}

}  // namespace korven::listvrfy
