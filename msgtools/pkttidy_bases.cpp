#include "msgtools/pkttidy_bases.h"

#include <memory>
#include <string>
#include <string_view>

#include "membmgr/user_record.h"
#include "platform/files.h"

namespace korven {

namespace {

constexpr int64_t kSysopHmpOffset = MsgBaseHeader::kSysopHMPOffset;
// The host's name of the user file: USERS with an empty extension.
constexpr std::string_view kUsersName = "USERS.";
constexpr int16_t kNoUserRecord = -1;

// Never created: a base that is not there has nothing to update. One that is
// there but refused would lose the update, so that stops the run.
std::unique_ptr<pc::DosFile> OpenShared(pc::Machine& m, const std::string& name) {
  int error = 0;
  auto file = m.dos.open(name, pc::Access::ReadWrite, pc::Share::Shared, error);
  if (!file && error != pc::doserr::FileNotFound && error != pc::doserr::PathNotFound)
    throw pc::FileFault{error, name, "open"};
  return file;
}

// Exactly n bytes from the file's position pos; false when fewer are there.
bool ReadWhole(pc::DosFile& file, const std::string& name, int64_t pos, std::string& bytes,
               std::size_t n) {
  bytes.assign(n, '\0');
  std::size_t got = 0;
  if (const int error = file.readAt(pos, bytes.data(), n, got)) throw pc::FileFault{error, name, "read"};
  return got == n;
}

void WriteAt(pc::DosFile& file, const std::string& name, int64_t pos, std::string_view bytes) {
  std::size_t put = 0;
  const int error = file.writeAt(pos, bytes.data(), bytes.size(), put);
  // A write of fewer bytes than asked is how DOS reports a full disk.
  if (error || put != bytes.size())
    throw pc::FileFault{error ? error : pc::doserr::DiskFull, name, "write"};
}

// Only the pointer's four bytes are written: the host keeps counting its
// callers in the same record meanwhile. A file without a whole base header is
// no message base, and nothing is written to it.
void SetSysopPointer(pc::Machine& m, const std::string& name, int32_t hmp) {
  const auto file = OpenShared(m, name);
  std::string bytes;
  if (!file || !ReadWhole(*file, name, 0, bytes, MsgBaseHeader::kLength)) return;
  MsgBaseHeader header(bytes);
  header.SetSysopHMP(hmp);
  WriteAt(*file, name, kSysopHmpOffset, header.Bytes().substr(kSysopHmpOffset, 4));
}

// The record is written back even when the pointer stays, as the host
// expects; a record number below 1 or past the file's whole records names no
// record and changes nothing.
void SetUserPointer(pc::Machine& m, const std::string& name, int16_t recNo, int32_t hmp) {
  if (recNo < 1) return;
  const auto file = OpenShared(m, name);
  const int64_t at = int64_t(recNo - 1) * UserRecord::kLength;
  std::string bytes;
  if (!file || !ReadWhole(*file, name, at, bytes, UserRecord::kLength)) return;
  UserRecord user(bytes);
  if (hmp != 0) user.SetHMP(hmp);
  WriteAt(*file, name, at, user.Bytes());
}

}  // namespace

void ApplyPktTidyEntry(pc::Machine& m, bool forSysop, const PktTidyEntry& entry) {
  if (forSysop) {
    if (entry.NewHMP() != 0)
      SetSysopPointer(m, entry.BaseDir() + std::string(kMessagesTxtName), entry.NewHMP());
  } else if (entry.UserRecNo() != kNoUserRecord) {
    SetUserPointer(m, entry.BaseDir() + std::string(kUsersName), entry.UserRecNo(), entry.NewHMP());
  }
}

}  // namespace korven
