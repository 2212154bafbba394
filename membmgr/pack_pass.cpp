// The pass of the pack: every user of the backup is kept or purged, the kept
// ones written to a new USERS and USERS.IND, the purged ones logged to
// USERS.GON, with the running counts and the two name lists on the screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lib/dates.h"
#include "lib/file_services.h"
#include "membmgr/pack.h"
#include "membmgr/pack_screen.h"
#include "membmgr/user_index.h"
#include "membmgr/user_log_lines.h"
#include "membmgr/user_sort.h"
#include "membmgr/users_hold.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// A stop in the pass is printed below its windows.
constexpr int kPassStopRow = 24;
constexpr std::size_t kWriteBlock = 64 * 1024, kStartBlock = 1 << 20;
// Users read at a time.
constexpr int64_t kReadBlock = 128;

// Bytes bound for a file, written in blocks by sink(bytes), which throws
// FileFault when the write fails.
template <typename Sink>
struct BlockOut {
  Sink sink;
  std::string pending = {};

  void Write(std::string_view bytes) {
    pending += bytes;
    if (pending.size() >= kWriteBlock) Flush();
  }
  void Flush() {
    if (pending.empty()) return;
    sink(std::string_view(pending));
    pending.clear();
  }
};
template <typename Sink>
BlockOut(Sink) -> BlockOut<Sink>;

// The new USERS as it is written.
struct UsersOut {
  std::unique_ptr<pc::DosFile> file;
  std::string name;
  PackScreen& screen;
  std::size_t unstarted = 0;  // bytes written since the last start to disk

  void operator()(std::string_view bytes) {
    screen.Show();
    std::size_t put = 0;
    const int e = file->write(bytes.data(), bytes.size(), put);
    // A short write is how a full disk shows.
    if (e || put != bytes.size()) throw pc::FileFault{e ? e : pc::doserr::DiskFull, name, "write"};
    // On its way to disk while the pass goes on: the flush before it takes
    // USERS's place then has little left to wait for.
    if ((unstarted += put) >= kStartBlock) {
      file->startFlush();
      unstarted = 0;
    }
  }
};

}  // namespace

void RunPackPass(pc::Machine& m, MembmgrState& s, const std::string& bak,
                 std::unique_ptr<pc::DosFile> out) {
  s.StopRow = kPassStopRow;
  auto source = pc::RecordFile::openRead(m.dos, bak, kUserRecordLength, pc::Share::Exclusive);
  PackScreen screen(m, s);
  // The new USERS is the run's held scratch file until it is complete and
  // takes USERS's place; a pass that fails leaves USERS as it was.
  if (const int e = out->seek(0)) throw pc::FileFault{e, s.UsersSortFile(), "write"};
  BlockOut users{UsersOut{std::move(out), s.UsersSortFile(), screen}};
  pc::ReplacingWriter index(m.dos, s.UsersIndexFile());
  BlockOut indexOut{[&](std::string_view bytes) {
    screen.Show();
    index.write(bytes);
  }};
  const int64_t n = source->count();
  const int64_t bytes = source->bytes();
  float kept = 0, purged = 0, lapseSum = 0;
  int lapseCount = 0;
  LapseDaysSince lapseOf(DayNumber(m.clock.dateText()));

  screen.DrawWindows();
  std::vector<std::string> purgeLog;
  std::string packDate, block;

  for (int64_t first = 1; first <= n; first += kReadBlock) {
    screen.Show();
    source->getRecordsInto(first, std::min(kReadBlock, n - first + 1), block);
    for (int64_t i = first; i < first + kReadBlock && i <= n; ++i) {
      const UserRecord user(std::string_view(block).substr(std::size_t(i - first) * kUserRecordLength,
                                                           kUserRecordLength));
      const int lapse = lapseOf(user);
      const PurgeVerdict verdict = JudgeUser(user, lapse, s.CfgPurgeDays);
      if (verdict.keep) {
        kept += 1;
        // A torn last record is judged as read, zero-padded, but keeps its
        // own length.
        users.Write(user.View().substr(0, std::size_t(std::min<int64_t>(
                                              kUserRecordLength, bytes - (i - 1) * kUserRecordLength))));
        indexOut.Write(UserIndexEntry(user.UserNameField(), int16_t(int32_t(kept))).View());
        if (verdict.countsInLapse) {
          lapseSum += float(lapse);
          ++lapseCount;
        }
        screen.Kept(user.UserNameField(), kept, 100.0f / float(i) * kept,
                    lapseSum / float(lapseCount == 0 ? 1 : lapseCount));
      } else {
        if (purgeLog.empty()) {
          const std::string date = m.clock.dateText();
          packDate = date.substr(0, 6) + date.substr(date.size() - 2);
        }
        purgeLog.push_back(FormatPurgeLogLine(user, packDate));
        purged += 1;
        screen.Purged(user.UserNameField());
      }
      if (purged != 0) screen.PurgedCount(purged, 100.0f / float(i) * purged);
    }
  }
  screen.Show();
  // Bytes too few to count as a record are no user to judge: they stay.
  if (bytes > n * kUserRecordLength)
    users.Write(source->get(n + 1).substr(0, std::size_t(bytes - n * kUserRecordLength)));

  // The purges are logged only once the new USERS and USERS.IND are in place.
  users.Flush();
  indexOut.Flush();
  // On disk before USERS changes, so the new index follows it at once.
  index.flush();
  pc::DosFile& written = *users.sink.file;
  if (const int e = written.truncateHere()) throw pc::FileFault{e, s.UsersSortFile(), "write"};
  PutInPlaceOfUsers(m, s, s.UsersSortFile(), std::move(users.sink.file));
  index.commit();
  s.IndexDue = false;
  source.reset();
  RemoveOrStop(m, s, s.NewUsersIndexFile());
  if (!purgeLog.empty()) {
    pc::TextWriter log(m.dos, "USERS.GON", pc::TextWriter::Mode::Append);
    for (const std::string& line : purgeLog) log.writeLine(line);
    log.close();
  }

  pc::TextWriter graph(m.dos, s.RW_path + "USERGRAF.DAT", pc::TextWriter::Mode::Append);
  graph.writeLine(FormatUsageSample(m.clock.dateText(), int32_t(kept)));
  graph.close();
}

}  // namespace korven
