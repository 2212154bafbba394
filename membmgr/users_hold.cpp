#include "membmgr/users_hold.h"

#include <chrono>
#include <thread>

#include "membmgr/membmgr_state.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

namespace {

// Another program's open of USERS, even one about to be refused by the hold
// (a sweep starting, a second MEMBMGR's version test), keeps the new file
// from the name for a moment; the replace is tried again for about a second,
// as DOS retried a sharing conflict, before the run gives up. A planned fault
// of the test seam is a failure, not a conflict that will pass.
int ReplaceRetryingSharing(pc::Machine& m, const std::string& from, const std::string& to) {
  constexpr int kTries = 100;
  constexpr auto kPause = std::chrono::milliseconds(10);
  int error = m.dos.replace(from, to);
  for (int t = 1; t < kTries && error == pc::doserr::AccessDenied && !m.dos.faultFired(); ++t) {
    std::this_thread::sleep_for(kPause);
    error = m.dos.replace(from, to);
  }
  return error;
}

[[noreturn]] void StopOn(pc::Machine& m, MembmgrState& s, const pc::FileFault& fault) {
  StopMembmgr(m, s, s.StopRow, fault.message() + "  MEMBMGR terminated.", kFileFailureStatus);
}

}  // namespace

void UsersHold::Take(pc::Machine& m, MembmgrState& s) {
  if (s.Hold) return;
  int error = 0;
  auto file = m.dos.open(s.UsersFile(), pc::Access::ReadWrite, pc::Share::DenyWrite, error);
  if (error == pc::doserr::AccessDenied)
    StopMembmgr(m, s, s.StopRow,
                s.UsersFile() + " is in use by another program.  MEMBMGR terminated.",
                kFileFailureStatus);
  if (!file) StopOn(m, s, pc::FileFault{error, s.UsersFile(), "open"});
  s.Hold = std::make_shared<UsersHold>(std::move(file));
}

void UsersHold::Release(MembmgrState& s) { s.Hold.reset(); }

std::unique_ptr<pc::DosFile> OpenHeld(pc::Machine& m, const std::string& name, bool create) {
  int error = 0;
  auto file = create ? m.dos.create(name, pc::Share::DenyWrite, error)
                     : m.dos.open(name, pc::Access::ReadWrite, pc::Share::DenyWrite, error);
  if (!file) throw pc::FileFault{error, name, create ? "create" : "open"};
  return file;
}

void PutInPlaceOfUsers(pc::Machine& m, MembmgrState& s, const std::string& name,
                       std::unique_ptr<pc::DosFile> file) {
  if (const int e = file->flush()) throw pc::FileFault{e, name, "write"};
  // The run's own handles, the hold among them, do not stand in the way.
  const int error = ReplaceRetryingSharing(m, name, s.UsersFile());
  if (error) StopOn(m, s, pc::FileFault{error, name + " to " + s.UsersFile(), "rename"});
  s.Hold->file_ = std::move(file);
  s.IndexDue = true;
}

void RemoveOrStop(pc::Machine& m, MembmgrState& s, const std::string& name) {
  const int error = m.dos.remove(name);
  if (error && error != pc::doserr::FileNotFound) StopOn(m, s, pc::FileFault{error, name, "delete"});
}

}  // namespace korven
