#include "lib/file_services.h"
#include "lib/startup_rows.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"

namespace korven::postshft {

namespace {

void RenumberLinks(const NumberTables& tables, MessageHeader& header) {
  // An answered message that has left the base keeps its old number here,
  // while the reply list drops such entries to 0.
  if (const int32_t to = header.ReplyTo(); to != 0)
    if (const int k = tables.FindOldNumber(to); k != 0) header.SetReplyTo(tables.NewNumber(k));
  for (int j = 1; j <= header.UsedReplies(); ++j)
    if (const int32_t reply = header.ReplyEntry(j); reply != 0)
      header.SetReplyEntry(j, tables.NewNumberOf(reply));
}

// Made anew only now, after the prompt, so that leaving there keeps the
// host's index.
pc::RecordFile& NewNumberIndex(Job& job) {
  const std::string name = job.File(kMsgIndexIndName);
  KillFile(job.m, name);
  return job.index.emplace(job.m.dos, name, MsgNumberIndex::kLength, kUnshared);
}

}  // namespace

void RenumberHeaders(Job& job) {
  Screen& screen = job.screen;
  const NumberTables& tables = job.tables;
  screen.Output().row = 12;
  screen.Line("Pass 2:  Old:         New:");

  pc::RecordFile& index = NewNumberIndex(job);
  pc::RecordFile& headers = *job.headers;
  const int n = tables.Count();
  for (int i = 1; i <= n; ++i) {
    MessageHeader header(headers.get(i));
    screen.Number7(12, 15, header.MsgNumber());
    header.SetMsgNumber(tables.NewNumberOf(header.MsgNumber()));
    screen.Number7(12, 28, header.MsgNumber());
    RenumberLinks(tables, header);
    headers.put(i, header.Bytes());
    index.put(i, MsgNumberIndex(header.MsgNumber()).Bytes());
  }

  screen.Output().row = 14;
  screen.Line("Pass 2 completed.");
  screen.Line("");
  screen.Line("Pass 3: Updating the Users' HMP's.");
  screen.Line("");
}

}  // namespace korven::postshft
