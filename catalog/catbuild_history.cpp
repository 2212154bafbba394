// The download history: FILEHIST.RND made from the new DIR.IND, or merged
// with it so that every file still listed keeps its count and date. The
// download history programs bisect the file by name, so it follows DIR.IND's
// order.
#include <cstring>
#include <optional>
#include <unordered_map>

#include "catalog/catbuild.h"
#include "lib/bisection.h"
#include "lib/screen.h"
#include "platform/numbers.h"

namespace korven::catbuild {

namespace {

// The names and the old records are looked at in place: the merge copies
// only what it keeps.
std::string_view NameOf(const LoadedRecords& nameIndex, int64_t n) {
  return nameIndex.record(n).substr(0, kRecordNameWidth);
}

// The number of the old record of key, found by bisection over records
// 1..count; 0 when the old history has no such name.
int64_t FindOld(const LoadedRecords& oldHistory, int64_t count, std::string_view key) {
  return Bisect(count + 1, [&](int64_t n) {
    return std::memcmp(oldHistory.record(n).data(), key.data(), kRecordNameWidth);
  });
}

// The new history as work made it, on its way to disk.
void WriteHistory(IndexWork& work, NewOutputs& out) {
  out.history.Take().write(work.History());
  out.history.StartFlush();
}

}  // namespace

bool FreshStart(const LoadedRecords* oldHistory) { return !oldHistory || oldHistory->wholeCount() == 0; }

std::string FreshHistory(const LoadedRecords& nameIndex) {
  std::string history;
  history.reserve(static_cast<std::size_t>(nameIndex.wholeCount()) * FileHistRecord::kLength);
  for (int64_t n = 1; n <= nameIndex.wholeCount(); ++n)
    history += FileHistRecord::Fresh(NameOf(nameIndex, n)).View();
  return history;
}

void ReadAndBackUpHistory(pc::DosFile& held, std::optional<LoadedRecords>& oldHistory,
                          pc::Dos& dos, EarlyWriter& backup) {
  backup.Do([&] { oldHistory.emplace(held, kFileHistName, FileHistRecord::kLength); });
  backup.Create(dos, kFileHistBakName);
  if (backup.Failed()) return;
  backup.Write(oldHistory->data());
  backup.SetStamp(held.stamp());
  backup.StartFlush();
}

int MergePercent(int64_t d, int64_t n) {
  // Single precision at each step: the quotient, then the product.
  const volatile float share = static_cast<float>(d) / static_cast<float>(n);
  const volatile float percent = share * 100.0f;
  return static_cast<int>(percent);
}

std::string MergedHistory(const LoadedRecords& oldHistory, const LoadedRecords& nameIndex) {
  const int64_t count = oldHistory.wholeCount(), n = nameIndex.wholeCount();
  // An old history out of name order (an older tool, a repair by hand) hides
  // names from the bisection; each such name is looked up exactly, so no
  // count is reset to 0 while the old file holds it.
  std::optional<std::unordered_map<std::string_view, int64_t>> byName;
  const auto exactOld = [&](std::string_view key) -> int64_t {
    if (!byName) {
      byName.emplace();
      for (int64_t r = count; r >= 1; --r) (*byName)[oldHistory.record(r).substr(0, kRecordNameWidth)] = r;
    }
    const auto it = byName->find(key);
    return it == byName->end() ? 0 : it->second;
  };
  // In an old history in name order with no name twice, the bisection finds
  // a name exactly when the history holds it, so with the names in order too
  // one walk through the history finds every name's record.
  const bool walk = KeysRise(oldHistory, count, RecordKey::Name, true) &&
                    KeysRise(nameIndex, n, RecordKey::Name, false);
  int64_t next = 1;  // the walk's place: the first old name not below the key
  std::string merged;
  merged.reserve(static_cast<std::size_t>(n) * FileHistRecord::kLength);
  for (int64_t d = 1; d <= n; ++d) {
    const std::string_view key = NameOf(nameIndex, d);
    int64_t old = 0;
    if (walk) {
      const auto order = [&] { return std::memcmp(oldHistory.record(next).data(), key.data(), kRecordNameWidth); };
      while (next <= count && order() < 0) ++next;
      if (next <= count && order() == 0) old = next;
    } else {
      old = FindOld(oldHistory, count, key);
      if (old == 0) old = exactOld(key);
    }
    if (old == 0)
      merged += FileHistRecord::Fresh(key).View();
    else
      merged += oldHistory.record(old);
  }
  return merged;
}

void UpdateHistory(pc::Machine& m, const Settings& s, const pc::DosFile* held,
                   const std::optional<LoadedRecords>& oldHistory, const LoadedRecords& nameIndex,
                   IndexWork& work, NewOutputs& out) {
  // The old history is held unshared from the build's start until the new
  // one has taken its place, so no download count is recorded into a file
  // about to be replaced. Its backup keeps the counts of the files the merge
  // drops, so one that failed (or a failed read of the old history) stops
  // the build before the history is replaced.
  if (held) out.backup.Commit();
  if (FreshStart(oldHistory ? &*oldHistory : nullptr)) {
    m.con.print("Creating FILEHIST.RND ... ");
    WriteHistory(work, out);
    m.con.printLine("done.");
    return;
  }

  m.con.print("Updating FILEHIST.RND ... ");
  const int row = m.con.row(), col = m.con.col();
  // The merge's progress, shown as the merge itself would show it.
  int shown = -1;
  const int64_t n = nameIndex.wholeCount();
  for (int64_t d = 1; d <= n; ++d) {
    const int percent = MergePercent(d, n);
    if (percent == shown) continue;  // the same digits again
    FastPrint(m, std::to_string(percent) + "%", row, col, s.textAttr, 0, 0);
    shown = percent;
  }
  WriteHistory(work, out);
  m.con.locate(row, col);
  m.con.printLine("done.");
}

}  // namespace korven::catbuild
