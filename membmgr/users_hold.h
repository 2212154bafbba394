#pragma once
// MEMBMGR's hold on USERS from the start of a sort to the end of the pack:
// USERS open with write access while others are denied writing, so no other
// program of the suite can write, delete or replace it, and no second
// MEMBMGR can sort it, while readers go on reading. A file that is to take
// USERS's place is held the same way before it does, so the hold passes to
// the new USERS with no moment between.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos.h"

namespace pc {
class Machine;
}

namespace korven {

struct MembmgrState;

class UsersHold {
 public:
  // Holds USERS in s.Hold, unless it is held already. Another program that
  // has USERS open, or holds it, stops the run (exit code 1) at s.StopRow
  // with nothing changed.
  static void Take(pc::Machine& m, MembmgrState& s);
  // Ends the hold.
  static void Release(MembmgrState& s);

  explicit UsersHold(std::unique_ptr<pc::DosFile> file) : file_(std::move(file)) {}
  pc::DosFile& file() { return *file_; }
  int64_t bytes() const { return file_->size(); }

 private:
  friend void PutInPlaceOfUsers(pc::Machine& m, MembmgrState& s, const std::string& name,
                                std::unique_ptr<pc::DosFile> file);
  std::unique_ptr<pc::DosFile> file_;
};

// Opens a file as the hold holds USERS: the run's scratch file that is to
// take its place (created anew when create is set). Throws pc::FileFault
// when refused.
std::unique_ptr<pc::DosFile> OpenHeld(pc::Machine& m, const std::string& name, bool create);

// Renames name, a complete new USERS that file holds (from OpenHeld), over
// USERS in one step, and the hold goes on with file. A refusal stops the
// run at s.StopRow (exit code 1) with USERS as it was.
void PutInPlaceOfUsers(pc::Machine& m, MembmgrState& s, const std::string& name,
                       std::unique_ptr<pc::DosFile> file);

// Deletes name, which may be missing; any other refusal stops the run at
// s.StopRow (exit code 1).
void RemoveOrStop(pc::Machine& m, MembmgrState& s, const std::string& name);

}  // namespace korven
