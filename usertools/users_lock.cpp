#include "usertools/users_lock.h"

#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kLockRecord = 1;
constexpr char kHeld = '1', kReleased = '0';
constexpr double kSecondsPerDay = 86400.0;
// One tick of the PC clock: the clock cannot show less, and a look per tick
// keeps a waiting node from taking a whole processor.
constexpr double kPollPause = 1.0 / 18.2065;

pc::RecordFile OpenLock(pc::Machine& m, const std::string& lockFile) {
  return pc::RecordFile(m.dos, lockFile, 1, pc::Share::Shared);
}

void WriteLock(pc::Machine& m, const std::string& lockFile, char state) {
  OpenLock(m, lockFile).put(kLockRecord, std::string(1, state));
}

// The clock starts again at 0 at midnight.
double SecondsSince(pc::Machine& m, double start) {
  const double elapsed = m.clock.secondsSinceMidnight() - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}
}  // namespace

bool LockBusy(pc::Machine& m, const std::string& lockFile) {
  return OpenLock(m, lockFile).get(kLockRecord)[0] == kHeld;
}

bool AcquireLock(pc::Machine& m, const std::string& lockFile, int waitSeconds) {
  const double start = m.clock.secondsSinceMidnight();
  bool busy = LockBusy(m, lockFile);
  while (busy && SecondsSince(m, start) <= waitSeconds) {
    m.clock.delay(kPollPause);
    busy = LockBusy(m, lockFile);
  }
  if (busy) return false;
  WriteLock(m, lockFile, kHeld);
  return true;
}

void ReleaseLock(pc::Machine& m, const std::string& lockFile) {
  WriteLock(m, lockFile, kReleased);
}

void HeldLock::release() {
  if (!held_) return;
  held_ = false;
  ReleaseLock(m_, file_);
}

HeldLock::~HeldLock() {
  try {
    release();
  } catch (const pc::FileFault&) {
    // The stop that brought us here is the one to report.
  }
}

}  // namespace korven
