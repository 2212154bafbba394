#include <string>

#include "lib/startup_rows.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"

namespace korven::postshft {

namespace {

// About a megabyte of new headers.
constexpr int kHeadersPerStart = 24 * kHeaderBlock;

void RenumberLinks(const NumberTables& tables, MessageHeader& header) {
  // An answered message that has left the base keeps its old number here,
  // while the reply list drops such entries to 0.
  if (const int32_t to = header.ReplyTo(); to != 0)
    if (const int k = tables.FindOldNumber(to); k != 0) header.SetReplyTo(tables.NewNumber(k));
  for (int j = 1; j <= header.UsedReplies(); ++j)
    if (const int32_t reply = header.ReplyEntry(j); reply != 0)
      header.SetReplyEntry(j, tables.NewNumberOf(reply));
}

// The bytes after the last whole header, copied as they are: the new file
// keeps the old one's length.
void CopyTornTail(const Job& job, pc::RecordFile& from, pc::RecordFile& to, int64_t wholeRecords) {
  const int64_t at = wholeRecords * from.recordLength();
  const int64_t size = from.bytes();
  if (size <= at) return;
  std::string tail(std::size_t(size - at), '\0');
  std::size_t got = 0, put = 0;
  if (const int e = from.file().readAt(at, tail.data(), tail.size(), got); e || got != tail.size())
    throw pc::FileFault{e ? e : pc::doserr::ReadFault, job.File(kMessagesIndName), "read"};
  if (const int e = to.file().writeAt(at, tail.data(), tail.size(), put); e || put != tail.size())
    throw pc::FileFault{e ? e : pc::doserr::DiskFull, job.File(kNewHeadersName), "write"};
}

}  // namespace

void RenumberHeaders(Job& job) {
  Screen& screen = job.screen;
  const NumberTables& tables = job.tables;
  screen.Output().row = 12;
  screen.Line("Pass 2:  Old:         New:");

  // Made only now, after the prompt, so that leaving there leaves nothing.
  pc::RecordFile& index =
      job.newIndex.emplace(job.m.dos, job.File(kNewIndexName), MsgNumberIndex::kLength, kUnshared);
  pc::RecordFile& newHeaders =
      job.newHeaders.emplace(job.m.dos, job.File(kNewHeadersName), MessageHeader::kLength, kUnshared);
  pc::RecordFile& headers = *job.headers;
  const int n = tables.Count();
  // The new headers go out a block at a time, on their way to disk while the
  // pass goes on; the small index in one write at the end.
  std::string newBytes, indexBytes;
  newBytes.reserve(std::size_t(kHeaderBlock) * MessageHeader::kLength);
  indexBytes.reserve(std::size_t(n) * MsgNumberIndex::kLength);
  headers.readAhead(kHeaderBlock);
  int written = 0;
  for (int i = 1; i <= n; ++i) {
    // The noted numbers were shown at the last block's end, before the
    // read-ahead reads this block at its first record.
    MessageHeader header(headers.view(i));
    screen.NoteNumber7(12, 15, header.MsgNumber());
    // Header i holds old number i of the table: the file is held unshared,
    // so pass 1 read the same bytes.
    header.SetMsgNumber(tables.NewNumber(i));
    screen.NoteNumber7(12, 28, header.MsgNumber());
    RenumberLinks(tables, header);
    newBytes += header.View();
    indexBytes += MsgNumberIndex(header.MsgNumber()).View();
    if (i % kHeaderBlock == 0 || i == n) {
      screen.Show();
      newHeaders.putRecords(written + 1, newBytes);
      newBytes.clear();
      written = i;
      if (i % kHeadersPerStart == 0) newHeaders.startFlush();
    }
  }
  if (n > 0) index.putRecords(1, indexBytes);
  CopyTornTail(job, headers, newHeaders, n);
  // On their way to disk while the pointer passes run; the commit waits.
  newHeaders.startFlush();
  index.startFlush();

  screen.Output().row = 14;
  screen.Line("Pass 2 completed.");
  screen.Line("");
  screen.Line("Pass 3: Updating the Users' HMP's.");
  screen.Line("");
}

}  // namespace korven::postshft
