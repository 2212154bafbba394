#include "lib/startup_rows.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"
#include "msgtools/whole_records.h"

namespace korven::postshft {

void HoldBase(Job& job) {
  job.headers.emplace(job.m.dos, job.File(kMessagesIndName), MessageHeader::kLength, kUnshared);
  // The index need not be there; when it is, it is held like the others.
  const std::string index = job.File(kMsgIndexIndName);
  int error = 0;
  job.index = job.m.dos.open(index, pc::Access::ReadWrite, kUnshared, error);
  if (!job.index && error != pc::doserr::FileNotFound) throw pc::FileFault{error, index, "open"};
}

void ReadNumbers(Job& job) {
  Screen& screen = job.screen;
  const std::string name = job.File(kMessagesIndName);
  screen.Output().row = 3;
  screen.Output().column = 1;
  screen.Line("Pass 1: Reading " + name + " ... Configured for " +
              std::to_string(job.CfgMaxMessages) + " messages.");
  screen.Line("");
  screen.Line("Beginning Message:         Ending Message Number:         Total:      ");

  // A torn last header is no message: it is passed over and copied as it is.
  const int64_t n = WholeRecords(*job.headers);
  if (n > job.CfgMaxMessages)
    Stop(job, name + " holds " + std::to_string(n) + " messages, more than the " +
                  std::to_string(job.CfgMaxMessages) + " of KORVEN.CFG line 39.");

  NumberTables& tables = job.tables;
  job.headers->readAhead(kHeaderBlock);
  for (int i = 1; i <= n; ++i) {
    // The read-ahead reads a block at its first record.
    if ((i - 1) % kHeaderBlock == 0) screen.Show();
    const int32_t number = MessageHeader(job.headers->view(i)).MsgNumber();
    if (i == 1) screen.NoteNumber7(5, 20, number);
    // The lookups bisect the table: a number out of order would be lost
    // and renumbered as 0, so such a base is refused before any change.
    if (i > 1 && number <= tables.OldNumber(i - 1)) {
      screen.Show();
      Stop(job, name + " record " + std::to_string(i) + " holds message " +
                    std::to_string(number) + " after " + std::to_string(tables.OldNumber(i - 1)) +
                    "; the numbers must rise.  Nothing was changed.");
    }
    tables.Add(number);
    screen.NoteNumber7(5, 51, number);
    screen.NoteDigits(5, 66, tables.Count());
  }
  screen.Show();
}

}  // namespace korven::postshft
