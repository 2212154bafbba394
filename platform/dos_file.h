#pragma once
// The file objects that Dos hands out: Linux files under a share-mode lock,
// and the character devices.
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos.h"

namespace pc {

FileStamp stampOf(time_t t);  // local time, held to the years DOS can store
time_t timeOf(FileStamp s);
int dosErrorOf(int linuxErrno);

// Counts down to the write that fails with "disk full" (0: none planned).
struct WriteFaultPlan {
  int writesLeft = 0;
  bool take() { return writesLeft > 0 && --writesLeft == 0; }
  // Called on every read and write, so the screen keeps up with a long file
  // pass that prints nothing (the display checks the clock and returns).
  std::function<void()> onIo;
};

// Opens path (flags as for open(2), O_CLOEXEC added) and takes the share
// mode's lock before anything changes; truncate empties the file once the
// lock is held. error receives 0 or the DOS code.
std::unique_ptr<DosFile> openDiskFile(const std::string& path, int flags, Access access, Share share,
                                      bool truncate, std::shared_ptr<WriteFaultPlan> faults,
                                      int& error);

// sink receives what is written (empty for NUL, which discards it).
std::unique_ptr<DosFile> openDevice(Device device, std::function<void(const std::string&)> sink);

}  // namespace pc
