// Finding the caller in the target's name indexes.
#include "lib/file_services.h"
#include "membmgr/user_index.h"
#include "membmgr/user_index_search.h"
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
  // The upper bound: the length in entries plus 1, rounded.
  const auto hi =
      int64_t(pc::roundHalfEven(double(index->bytes()) / UserIndexEntry::kLength + 1));
  if (const auto rec = korven::BisectUserIndex(*index, hi, key)) return IndexMatch{indexFile, *rec};
  return std::nullopt;
}

std::optional<IndexMatch> ScanNewUsersIndex(pc::Machine& m, const std::string& indexFile,
                                            const std::string& key) {
  if (!FileThere(m, indexFile)) return std::nullopt;
  const auto index = OpenIndex(m, indexFile);
  if (const auto rec = ScanUserIndex(*index, index->count(), key)) return IndexMatch{indexFile, *rec};
  return std::nullopt;
}

}  // namespace korven::rostsync
