// The pass of the pack: every user of the backup is kept or purged, the kept
// ones written to a new USERS and USERS.IND, the purged ones logged to
// USERS.GON, with the running counts and the two name lists on the screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lib/dates.h"
#include "lib/file_services.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/window.h"
#include "membmgr/pack.h"
#include "membmgr/user_index.h"
#include "membmgr/user_log_lines.h"
#include "membmgr/user_sort.h"
#include "membmgr/users_hold.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

constexpr int kListTop = 9, kListBottom = 18, kCountRow = 22;
// A stop in the pass is printed below its windows.
constexpr int kPassStopRow = 24;
constexpr std::size_t kWriteBlock = 64 * 1024, kStartBlock = 1 << 20;

WindowSpec PassWindow(const MembmgrState& s, int top, int left, int bottom, int right,
                      int titleFg) {
  using W = WindowSpec;
  WindowSpec w;
  w(W::kTop) = int16_t(top), w(W::kLeft) = int16_t(left), w(W::kBottom) = int16_t(bottom);
  w(W::kRight) = int16_t(right), w(W::kStyle) = 3, w(W::kFg) = int16_t(s.fg);
  w(W::kBg) = int16_t(s.bg), w(W::kExplode) = -1, w(W::kShadow) = -2;
  w(W::kTitleFg) = int16_t(titleFg), w(W::kPage) = 0, w(W::kNoSnow) = 0;
  return w;
}

void DrawPassWindow(pc::Machine& m, const MembmgrState& s, int top, int left, int bottom,
                    int right, int titleFg, std::string title) {
  WindowSpec w = PassWindow(s, top, left, bottom, right, titleFg);
  DrawWindow3(m, w, title);
}

// A list of names in a window of rows 9-18: it fills downwards, then
// scrolls up one line for each new name.
struct NameList {
  int left, right;
  int row = kListTop - 1;

  void Add(pc::Machine& m, const MembmgrState& s, const std::string& name) {
    if (row > kListBottom - 1) {
      ScrollUp(m, kListTop, left, kListBottom, right, 1);
      row = kListBottom;
    } else {
      ++row;
    }
    const std::size_t end = name.find_last_not_of(' ');
    FastPrint(m, end == std::string::npos ? "" : name.substr(0, end + 1), row, left, s.TextAttr,
              0, 0);
  }
};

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
  std::size_t unstarted = 0;  // bytes written since the last start to disk

  void operator()(std::string_view bytes) {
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

// A count's picture at its place; line is kept from one to the next.
void PrintAtCursor(pc::Machine& m, int row, int col, std::string& line, std::string_view mask,
                   std::initializer_list<PictureItem> items) {
  line.clear();
  FormatPictureInto(line, mask, items);
  m.con.locate(row, col);
  m.con.print(line);
}

}  // namespace

void RunPackPass(pc::Machine& m, MembmgrState& s, const std::string& bak,
                 std::unique_ptr<pc::DosFile> out) {
  s.StopRow = kPassStopRow;
  auto source = pc::RecordFile::openRead(m.dos, bak, kUserRecordLength, pc::Share::Exclusive);
  source->readAhead(128);  // read in order, never changed
  // The new USERS is the run's held scratch file until it is complete and
  // takes USERS's place; a pass that fails leaves USERS as it was.
  if (const int e = out->seek(0)) throw pc::FileFault{e, s.UsersSortFile(), "write"};
  BlockOut users{UsersOut{std::move(out), s.UsersSortFile()}};
  pc::ReplacingWriter index(m.dos, s.UsersIndexFile());
  BlockOut indexOut{[&index](std::string_view bytes) { index.write(bytes); }};
  const int64_t n = source->count();
  const int64_t bytes = source->bytes();
  float kept = 0, purged = 0, lapseSum = 0;
  int lapseCount = 0;
  const int today = DayNumber(m.clock.dateText());

  m.con.cls();
  DrawPassWindow(m, s, kListTop, 6, kListBottom, 37, 10, "Copied Users");
  DrawPassWindow(m, s, kCountRow, 6, kCountRow, 21, 10, "Users Copied");
  DrawPassWindow(m, s, kCountRow, 33, kCountRow, 53, 11, "Average Lapse Days");

  NameList keptList{6, 37}, purgedList{48, 79};
  std::vector<std::string> purgeLog;
  std::string packDate, line;

  for (int64_t i = 1; i <= n; ++i) {
    const UserRecord user(source->get(i));
    const int lapse = LapseDays(today, user);
    const PurgeVerdict verdict = JudgeUser(user, lapse, s.CfgPurgeDays);
    if (verdict.keep) {
      kept += 1;
      // A torn last record is judged as read, zero-padded, but keeps its
      // own length.
      users.Write(user.View().substr(0, std::size_t(std::min<int64_t>(
                                            kUserRecordLength, bytes - (i - 1) * kUserRecordLength))));
      indexOut.Write(UserIndexEntry(user.UserName(), int16_t(int32_t(kept))).View());
      if (verdict.countsInLapse) {
        lapseSum += float(lapse);
        ++lapseCount;
      }
      PrintAtCursor(m, kCountRow, 8, line, kMaskPackShare, {kept, 100.0f / float(i) * kept});
      PrintAtCursor(m, kCountRow, 41, line, kMaskPackAverageLapse,
                    {lapseSum / float(lapseCount == 0 ? 1 : lapseCount)});
      keptList.Add(m, s, user.UserName());
    } else {
      if (purgeLog.empty()) {
        const std::string date = m.clock.dateText();
        packDate = date.substr(0, 6) + date.substr(date.size() - 2);
      }
      purgeLog.push_back(FormatPurgeLogLine(user, packDate));
      purged += 1;
      if (purged == 1) {
        DrawPassWindow(m, s, kListTop, 48, kListBottom, 79, 12, "Purged Users");
        DrawPassWindow(m, s, kCountRow, 65, kCountRow, 79, 12, "Users Purged");
      }
      purgedList.Add(m, s, user.UserName());
    }
    if (purged != 0)
      PrintAtCursor(m, kCountRow, 67, line, kMaskPackPurgedShare,
                    {purged, 100.0f / float(i) * purged});
  }
  // Bytes too few to count as a record are no user to judge: they stay.
  if (bytes > n * kUserRecordLength)
    users.Write(source->get(n + 1).substr(0, std::size_t(bytes - n * kUserRecordLength)));

  // The purges are logged only once the new USERS and USERS.IND are in place.
  users.Flush();
  indexOut.Flush();
  // On disk before USERS changes, so the new index follows it at once.
  if (const int e = index.file().flush()) throw pc::FileFault{e, s.UsersIndexFile(), "write"};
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
