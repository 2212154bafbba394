// Finding the caller in the target's name indexes.
#include "lib/file_services.h"
#include "membmgr/user_index.h"
#include "platform/numbers.h"
#include "usertools/rostsync.h"

namespace korven::rostsync {

namespace {
std::unique_ptr<pc::RecordFile> OpenIndex(pc::Machine& m, const std::string& indexFile) {
  return pc::RecordFile::openRead(m.dos, indexFile, UserIndexEntry::kLength, pc::Share::Shared);
}
}  // namespace

std::optional<IndexMatch> BisectUserIndex(pc::Machine& m, const std::string& indexFile,
                                          const std::string& key) {
  // A missing index is not created here: the user editor rebuilds a missing
  // one when it starts, which an empty file would prevent.
  if (!FileThere(m, indexFile)) return std::nullopt;
  const auto index = OpenIndex(m, indexFile);
  // Bounds just outside the entries: lo 0, hi the entry count plus 1.
  double lo = 0;
  double hi = pc::roundHalfEven(double(index->bytes()) / UserIndexEntry::kLength + 1);
  while (hi - lo != 1) {
    const double mid = pc::roundHalfEven((lo + hi) / 2);
    const UserIndexEntry entry(index->get(int64_t(mid)));
    // std::string compares bytes as unsigned, the order of the sort.
    const int order = entry.IndexName().compare(key);
    if (order == 0) return IndexMatch{indexFile, entry.RecordNumber()};
    (order > 0 ? hi : lo) = mid;
  }
  return std::nullopt;
}

std::optional<IndexMatch> ScanNewUsersIndex(pc::Machine& m, const std::string& indexFile,
                                            const std::string& key) {
  if (!FileThere(m, indexFile)) return std::nullopt;
  const auto index = OpenIndex(m, indexFile);
  const int64_t count = index->count();
  for (int64_t n = 1; n <= count; ++n) {
    const UserIndexEntry entry(index->get(n));
    if (entry.IndexName() == key) return IndexMatch{indexFile, entry.RecordNumber()};
  }
  return std::nullopt;
}

}  // namespace korven::rostsync
