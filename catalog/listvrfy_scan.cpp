// The names found in the download paths: collected as text, sorted by
// COLAT, and turned into the record file that the check bisects.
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
  bound_ = int64_t(pc::roundHalfEven(double(file_->bytes()) / FoundNameRecord::kLength + 1));
  m.con.printLine("Done.");
  m.con.newline();
}

bool FoundNames::Contains(const std::string& fileName) {
  // Unsigned byte order (the character traits compare chars as unsigned),
  // as the sort made it. Two 12-byte names compare as their name orders do.
  const bool whole = fileName.size() == FoundNameRecord::kLength;
  const pc::NameOrder key = pc::nameOrder(fileName);
  return Bisect(bound_, [&](int64_t n) {
           if (!whole || n > int64_t(names_.size())) return file_->get(n).compare(fileName);
           const auto order = names_[std::size_t(n - 1)] <=> key;
           return order < 0 ? -1 : order > 0 ? 1 : 0;
         }) != 0;
}

void FoundNames::Discard(pc::Machine& m) {
  file_.reset();
  RemoveIfThere(m, std::string(kFoundBinName));
}

}  // namespace korven::listvrfy
