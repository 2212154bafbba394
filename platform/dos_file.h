#pragma once
// The file objects that Dos hands out: Linux files under a share-mode lock,
// and the character devices; and the presence locks that let a delete, a
// rename or a replace see whether a file is open anywhere.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace pc {

FileStamp stampOf(time_t t);  // local time, held to the years DOS can store
time_t timeOf(FileStamp s);
int dosErrorOf(int linuxErrno);

// The planned failures of one Dos.
struct FaultPlan {
  int writesLeft = 0;       // the old plan: the nth write from when it was set
  int64_t done = 0;         // faultable operations so far
  int64_t failing = 0;      // the number of the one that fails (0: none)
  bool fired = false;
  std::vector<std::string> names;  // the DOS names the failed operation was given

  // Counts one faultable operation on the named files; true when it fails.
  bool take(std::vector<std::string> on);
  bool takeWrite(const std::string& on);  // a write: either plan may fail it
};

// A file's identity on disk.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};

// What a Dos shares with the files it opened (which may outlive it).
struct FileContext {
  FaultPlan faults;
  // Called on every read and write, so the screen keeps up with a long file
  // pass that prints nothing (the display checks the clock and returns).
  std::function<void()> onIo;
  // This program's own open files, by identity: their descriptors, each of
  // which holds a presence lock.
  std::multimap<FileId, int> open;
};

// Opens path (flags as for open(2), O_CLOEXEC added), takes the presence
// lock, checks that the name still leads to the file opened (a delete or a
// rename may have come between; then it opens again), and takes the share
// mode's lock before anything changes; truncate empties the file once the
// locks are held. dosName is the name the program gave (for a temporary: the
// name it stands beside); faults name it. error receives 0 or the DOS code.
std::unique_ptr<DosFile> openDiskFile(const std::string& path, int flags, Access access, Share share,
                                      bool truncate, std::shared_ptr<FileContext> context,
                                      std::string dosName, int& error);

// sink receives what is written (empty for NUL, which discards it).
std::unique_ptr<DosFile> openDevice(Device device, std::function<void(const std::string&)> sink);

// The guard of the name operations. Every open of a file by the suite holds
// a shared flock(2) on its descriptor (flock, not a byte-range lock: it needs
// no write access, so a read-only file is guarded too, and it never meets the
// share-mode and record locks). A delete, rename or replace must take it
// exclusively on a descriptor of its own first, and holds every directory
// involved (an exclusive flock on the directory) meanwhile, so that name
// operations on one directory run one at a time.
class NameGuard {
 public:
  // Locks the directories (either may be empty or the same), in a fixed order.
  NameGuard(const std::string& dirA, const std::string& dirB = "");
  ~NameGuard();
  NameGuard(const NameGuard&) = delete;
  NameGuard& operator=(const NameGuard&) = delete;

  // Takes path exclusively: 0, or 5 while another open holds it, 2 when it
  // is gone. Own descriptors given in `mine` have let go of their presence
  // locks for the guard's lifetime, and take them again at its end.
  int claim(const std::string& path, const std::multimap<FileId, int>* mine = nullptr);

 private:
  std::vector<int> dirs_, claimed_, released_;
};

}  // namespace pc
