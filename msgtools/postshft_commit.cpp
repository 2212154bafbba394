#include "lib/scratch_file.h"
#include "lib/startup_rows.h"
#include "membmgr/user_record.h"
#include "msgtools/message_records.h"
#include "msgtools/postshft.h"
#include "platform/files.h"

namespace korven::postshft {

namespace {

constexpr std::size_t kUsersPerStart = 2048;

void Replace(Job& job, std::string_view from, std::string_view to) {
  if (const int e = job.m.dos.replace(job.File(from), job.File(to)))
    throw pc::FileFault{e, job.File(to), "replace"};
}

// A file of ours that is not there is already gone.
void RemoveOwn(Job& job, std::string_view name) { RemoveIfThere(job.m, job.File(name)); }

bool Exists(const Job& job, std::string_view name) {
  return job.m.dos.resolve(job.File(name)).exists;
}

// Each pointer is written only while it still holds its old number, so
// writing them all again, as the run that finishes an interrupted job does,
// never renumbers one twice.
void WritePointers(Job& job) {
  pc::RecordFile& users = *job.users;
  HoldUsers(job);
  std::size_t done = 0;
  for (const PointerChange& c : job.changes.users) {
    // What is written so far starts to disk while the rest is changed.
    if (++done % kUsersPerStart == 0) users.startFlush();
    UserRecord user(users.view(c.record));
    if (user.HMP() != c.oldHmp) continue;
    user.SetHMP(c.newHmp);
    users.put(c.record, user.View());
  }
  if (const auto& c = job.changes.sysop) {
    MsgBaseHeader base(job.text->get(1));
    if (base.SysopHMP() == c->oldHmp) {
      base.SetSysopHMP(c->newHmp);
      job.text->put(1, base.Bytes());
    }
  }
  // Both on their way to disk before waiting for either.
  users.startFlush();
  job.text->startFlush();
  users.flush();
  job.text->flush();
}

void WriteJournal(Job& job) {
  const std::string name = job.File(kJournalName);
  int e = 0;
  auto journal = job.m.dos.create(name, kUnshared, e);
  if (!journal) throw pc::FileFault{e, name, "create"};
  const std::string bytes = JournalBytes(job.changes);
  std::size_t put = 0;
  e = journal->write(bytes.data(), bytes.size(), put);
  if (e || put != bytes.size()) throw pc::FileFault{e ? e : pc::doserr::DiskFull, name, "write"};
  if ((e = journal->flush())) throw pc::FileFault{e, name, "write"};
  // Its name on disk before the renames it stands for.
  pc::SyncNameOf(job.m.dos, name);
}

std::optional<std::string> ReadJournal(Job& job) {
  const std::string name = job.File(kJournalName);
  int e = 0;
  auto journal = job.m.dos.open(name, pc::Access::Read, kUnshared, e);
  if (!journal) {
    if (e == pc::doserr::FileNotFound) return std::nullopt;
    throw pc::FileFault{e, name, "open"};
  }
  std::string bytes(std::size_t(journal->size()), '\0');
  std::size_t got = 0;
  e = journal->readAt(0, bytes.data(), bytes.size(), got);
  if (e || got != bytes.size()) throw pc::FileFault{e ? e : pc::doserr::ReadFault, name, "read"};
  return bytes;
}

}  // namespace

void HoldUsers(Job& job) { job.users->batchInBlocks(kUserBlock); }

void DropNewFiles(Job& job) {
  if (job.journalWritten || (!job.newHeaders && !job.newIndex)) return;
  job.newHeaders.reset();
  job.newIndex.reset();
  // A file left here is removed by the next run, before it begins.
  for (std::string_view name : {kNewHeadersName, kNewIndexName, kJournalName})
    job.m.dos.remove(job.File(name));
}

bool FinishInterruptedRun(Job& job) {
  const std::optional<std::string> journal = ReadJournal(job);
  const std::optional<PointerChanges> changes =
      journal ? ParseJournal(*journal) : std::nullopt;
  // The new MESSAGES.IND is the first file put in place: while it is still
  // beside the old one, the old base stands whole and the job is dropped.
  if (!changes || Exists(job, kNewHeadersName)) {
    RemoveOwn(job, kNewHeadersName);
    RemoveOwn(job, kNewIndexName);
    RemoveOwn(job, kJournalName);
    return false;
  }
  job.changes = *changes;
  job.journalWritten = true;
  if (Exists(job, kNewIndexName)) {
    // Held, so that once in place it keeps the others out like the rest.
    job.newIndex.emplace(job.m.dos, job.File(kNewIndexName), MsgNumberIndex::kLength, kUnshared);
    Replace(job, kNewIndexName, kMsgIndexIndName);
  }
  // The killed run may have died between its renames and their sync.
  pc::SyncNameOf(job.m.dos, job.File(kMsgIndexIndName));
  WritePointers(job);
  RemoveOwn(job, kJournalName);
  return true;
}

void Commit(Job& job) {
  job.newHeaders->flush();
  job.newIndex->flush();
  WriteJournal(job);
  job.journalWritten = true;
  Replace(job, kNewHeadersName, kMessagesIndName);
  Replace(job, kNewIndexName, kMsgIndexIndName);
  // The new names on disk before any pointer that needs them: else a crash
  // could keep the new pointers and the old MESSAGES.IND, and the next run
  // would drop the job.
  pc::SyncNameOf(job.m.dos, job.File(kMsgIndexIndName));
  WritePointers(job);
  RemoveOwn(job, kJournalName);
}

}  // namespace korven::postshft
