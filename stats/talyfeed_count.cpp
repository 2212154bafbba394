// Counting downloads into FILEHIST.RND, from either log.
#include "lib/dates.h"
#include "lib/standard_stop.h"
#include "lib/startup_rows.h"
#include "lib/strings.h"
#include "stats/host_logs.h"
#include "stats/talyfeed.h"
#include "stats/talyfeed_history.h"
#include "stats/transfer_log.h"

namespace korven::talyfeed {

void CountInto(FileHistRecord& record, std::string date) {
  // A count that reached the top of the stored word stays there rather
  // than wrapping round to no downloads at all.
  if (record.Downloads() < FileHistRecord::kMaxDownloads) record.SetDownloads(record.Downloads() + 1);
  if (PackedSortDate(record.LastDownload()) < SortDate(date)) record.SetLastDownload(PackDate(date));
}

void CountDownload(Tally& t, const std::string& key, const std::string& date) {
  const int64_t found = t.names.Find(key);
  if (found == 0) return;
  PrintScrollLine(t.m, t.shown, key);
  FileHistRecord record = HistoryRecord(t.history, found);
  CountInto(record, date);
  t.history.put(found, record.View());
}

void TallyCallLog(Tally& t) {
  const std::string name(kCallLogName);
  RequireFile(t.m, name, std::string(kProgram));
  pc::TextReader in(t.m.dos, name, kUnshared);
  CallLogDownloads log;
  std::string line;
  while (in.readLine(line))
    if (const auto download = log.Take(line)) CountDownload(t, DirName(download->file), download->date);
}

void TallyTransferLog(Tally& t, const std::string& logName) {
  RequireFile(t.m, logName, std::string(kProgram));
  pc::TextReader in(t.m.dos, logName, kUnshared);
  TransferLogRecord record;
  while (record.ReadFrom(in, 0)) {
    if (!MarksDownload(record.Line())) continue;
    record.Split(TransferLogRecord::kFileField);
    // A line cut short names no file of its own; counting it would count
    // some other line's download again.
    if (record.FieldCount() < TransferLogRecord::kFileField) continue;
    CountDownload(t, DirName(record.File()), ShortTransferDate(record.Date()));
  }
}

}  // namespace korven::talyfeed
