// Finding the caller in the target's name indexes.
#include "membmgr/user_index.h"
#include "membmgr/user_index_search.h"
#include "platform/numbers.h"
#include "usertools/rostsync.h"

namespace korven::rostsync {

namespace {
// The index, or none when the file is not there. One that is there but
// cannot be read (another program holds it, it is a directory) fails the
// run: taken for a missing index, it would add the caller a second time.
// A partial entry at its end is a damaged index, whose last name would be
// missed the same way.
std::unique_ptr<pc::RecordFile> OpenIndex(pc::Machine& m, const std::string& indexFile) {
  std::unique_ptr<pc::RecordFile> index;
  try {
    index =
        pc::RecordFile::openRead(m.dos, indexFile, UserIndexEntry::kLength, pc::Share::Shared);
  } catch (const pc::FileFault& f) {
    if (f.error == pc::doserr::FileNotFound || f.error == pc::doserr::PathNotFound) return nullptr;
    throw;
  }
  if (index->bytes() % UserIndexEntry::kLength != 0)
    StopSync(m, indexFile + " ends inside an entry: its length, " +
                    std::to_string(index->bytes()) + " bytes, is no whole number of " +
                    std::to_string(UserIndexEntry::kLength) + "-byte entries.");
  return index;
}
}  // namespace

std::optional<IndexMatch> BisectUserIndex(pc::Machine& m, const std::string& indexFile,
                                          const std::string& key) {
  // A missing index is not created here: the user editor rebuilds a missing
  // one when it starts, which an empty file would prevent.
  const auto index = OpenIndex(m, indexFile);
  if (!index) return std::nullopt;
  // The upper bound: the length in entries plus 1, rounded.
  const auto hi =
      int64_t(pc::roundHalfEven(double(index->bytes()) / UserIndexEntry::kLength + 1));
  if (const auto rec = korven::BisectUserIndex(*index, hi, key)) return IndexMatch{indexFile, *rec};
  return std::nullopt;
}

std::optional<IndexMatch> ScanNewUsersIndex(pc::Machine& m, const std::string& indexFile,
                                            const std::string& key) {
  const auto index = OpenIndex(m, indexFile);
  if (!index) return std::nullopt;
  if (const auto rec = ScanUserIndex(*index, index->count(), key)) return IndexMatch{indexFile, *rec};
  return std::nullopt;
}

}  // namespace korven::rostsync
