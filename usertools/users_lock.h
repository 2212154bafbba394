#pragma once
// USERS.LOK, the lock file by which the nodes of a multinode board take
// turns at writing the user database: a file of 1-byte records whose
// record 1 holds "1" while someone holds the lock and "0" once it was
// released. Any other content, an empty file included, counts as free.
// The file is opened shared (and so created when missing), as the host
// opens it. The look and the claim are two steps on the file; between the
// programs of the suite they are made one by a range lock on the lock byte,
// held from the look to the claim, so two runs can never both see it free.
#include <string>
#include <string_view>

namespace pc {
class Machine;
}

namespace korven {

inline constexpr std::string_view kUsersLockName = "USERS.LOK";

// Is record 1 of the lock file "1"?
bool LockBusy(pc::Machine& m, const std::string& lockFile);

// Looks at the lock until it is free or more than waitSeconds have passed
// since the first look (counted across midnight), a clock tick between looks,
// and claims it in the same step as the look that sees it free. False when
// it was still held by someone else: nothing was written.
bool AcquireLock(pc::Machine& m, const std::string& lockFile, int waitSeconds);

// Writes "0" into record 1.
void ReleaseLock(pc::Machine& m, const std::string& lockFile);

// A lock this run claimed, released when the holder goes out of scope, also
// when the program stops on the way; release() releases it at once. Only a
// claimed lock is ever released: another holder's "1" is never cleared.
class HeldLock {
 public:
  HeldLock(pc::Machine& m, std::string lockFile) : m_(m), file_(std::move(lockFile)) {}
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void release();

 private:
  pc::Machine& m_;
  std::string file_;
  bool held_ = true;
};

}  // namespace korven
