// The reject list against USERS, line by line.
#include <memory>
#include <optional>
#include <vector>

#include "lib/file_services.h"
#include "membmgr/user_index.h"
#include "membmgr/user_index_search.h"
#include "stats/fileveto.h"
#include "stats/fileveto_pass.h"

namespace korven::fileveto {

namespace {
struct UserFiles {
  pc::RecordFile users;
  std::unique_ptr<pc::RecordFile> index, newUsers;
  int64_t indexEntries = 0, newUserEntries = 0;

  UserFiles(pc::Machine& m, const std::string& dir)
      : users(m.dos, dir + std::string(kUsersName), UserRecord::kLength, pc::Share::Shared),
        index(pc::RecordFile::openRead(m.dos, dir + std::string(kUsersIndexName),
                                       UserIndexEntry::kLength, pc::Share::Shared)),
        indexEntries(index->count()) {
    const std::string newUsersName = dir + std::string(kNewUsersIndexName);
    if (!FileThere(m, newUsersName)) return;
    newUsers = pc::RecordFile::openRead(m.dos, newUsersName, UserIndexEntry::kLength,
                                        pc::Share::Shared);
    newUserEntries = newUsers->count();
  }

  std::optional<int16_t> Find(const std::string& user) {
    // The name padded with blanks, or cut, to the 31 bytes of IndexName.
    const std::string key = UserIndexEntry(user, 0).IndexName();
    std::optional<int16_t> r = BisectUserIndex(*index, indexEntries + 1, key);
    if (!r && newUsers) r = ScanUserIndex(*newUsers, newUserEntries, key);
    return r;
  }
};

// A stop in the middle of the report comes below its lines, where the next
// one would go, so that it neither hides a line already shown nor mixes
// with one.
[[noreturn]] void StopBelowTheReport(pc::Machine& m, const std::string& message, int exitCode) {
  m.con.beep();
  m.con.printLine(message);
  m.exit(exitCode);
}

// Every line is read and checked before the first record changes: a bad line
// found half-way would leave the lines before it taken back, and the rerun
// after the list is mended would take them back a second time.
std::vector<RejectedUpload> ReadList(pc::Machine& m, const std::string& list) {
  std::vector<RejectedUpload> uploads;
  pc::TextReader reader(m.dos, list, pc::Share::Shared);
  std::string line, fault;
  for (int number = 1; reader.readLine(line); ++number) {
    std::optional<RejectedUpload> upload = ReadRejectedUpload(line, fault);
    if (!fault.empty())
      StopBelowTheReport(m,
                         list + " line " + std::to_string(number) + ": " + fault +
                             "; nothing changed.  " + std::string(kProgram) + " terminated.",
                         0);
    if (upload) uploads.push_back(std::move(*upload));
  }
  return uploads;
}

void TakeBack(pc::Machine& m, const Settings& s, UserFiles& f, const RejectedUpload& upload) {
  const std::optional<int16_t> r = f.Find(upload.user);
  if (!r) {
    m.con.printLine("A USERS's record for " + upload.user + " wasn't found.");
    return;
  }
  // An index out of step with USERS may name a record it does not hold;
  // nothing is written outside USERS.
  if (*r < 1 || *r > f.users.count()) {
    m.con.printLine("The index gives record " + std::to_string(*r) + " for " + upload.user +
                    ", which USERS doesn't hold: nothing changed.");
    return;
  }
  UserRecord user(f.users.get(*r));
  const std::optional<float> before = UserRating(user, s.weights, kRejectedUploadRating);
  TakeBackCredit(user, upload);
  f.users.put(*r, user.Bytes());
  const std::optional<float> after =
      UserRating(UserRecord(f.users.get(*r)), s.weights, kRejectedUploadRating);

  m.con.printLine("User: " + upload.user);
  m.con.printLine(RejectedFileLine(upload));
  m.con.printLine(RatingChangeLine(before, after));
}
}  // namespace

void TakeBackList(pc::Machine& m, const Settings& s, const std::string& list) {
  const std::vector<RejectedUpload> uploads = ReadList(m, list);
  try {
    UserFiles files(m, s.RW_path);
    for (const RejectedUpload& upload : uploads) {
      TakeBack(m, s, files, upload);
      m.con.newline();
    }
  } catch (const pc::FileFault& fault) {
    // The records before stay written and the list is kept: the stop says
    // which file failed, below the lines that say what was taken back.
    StopBelowTheReport(m, fault.message() + "  " + std::string(kProgram) + " terminated.", 1);
  }
}

}  // namespace korven::fileveto
