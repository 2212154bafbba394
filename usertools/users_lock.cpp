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

// The lock byte held against the other runs of the suite for as long as the
// guard lives; none of them looks or claims meanwhile. Where the file system
// cannot lock a range, the look and the claim are two steps, as in the host.
class ByteGuard {
 public:
  explicit ByteGuard(pc::RecordFile& lock) : file_(lock.file()) {
    const int e = file_.lockRange(0, 1);
    locked_ = e == 0;
    free_ = e != pc::doserr::LockViolation;
  }
  ~ByteGuard() {
    if (locked_) file_.unlockRange(0, 1);
  }
  ByteGuard(const ByteGuard&) = delete;
  ByteGuard& operator=(const ByteGuard&) = delete;
  // False while another run is between its look and its claim.
  bool taken() const { return free_; }

 private:
  pc::DosFile& file_;
  bool locked_ = false, free_ = false;
};

// One look, and the claim when the look sees the lock free. A run of the
// suite between its own look and claim counts as a holder.
bool TryClaim(pc::Machine& m, const std::string& lockFile) {
  pc::RecordFile lock = OpenLock(m, lockFile);
  const ByteGuard guard(lock);
  if (!guard.taken() || lock.get(kLockRecord)[0] == kHeld) return false;
  lock.put(kLockRecord, std::string(1, kHeld));
  return true;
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
  while (!TryClaim(m, lockFile)) {
    if (SecondsSince(m, start) > waitSeconds) return false;
    m.clock.delay(kPollPause);
  }
  return true;
}

void ReleaseLock(pc::Machine& m, const std::string& lockFile) {
  // No guard is needed: a run that looked before this write saw "1" and
  // looks again later.
  OpenLock(m, lockFile).put(kLockRecord, std::string(1, kReleased));
}

void HeldLock::release() {
  if (!held_) return;
  ReleaseLock(m_, file_);
  held_ = false;
}

// A release whose write failed is tried once more on the way out: left at
// "1", the lock would keep every node waiting.
HeldLock::~HeldLock() {
  try {
    release();
  } catch (const pc::FileFault&) {
    // The stop that brought us here is the one to report.
  }
}

}  // namespace korven
