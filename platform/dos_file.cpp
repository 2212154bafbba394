#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace pc {

namespace {

// Share modes are locks on bytes far beyond any data, so they never stand in
// the way of reads, writes or locks on the records themselves. Every open
// read-locks the share byte, a deny-all open write-locks it. An open with
// write access read-locks the whole deny-write range, and an open that denies
// writing write-locks one free byte of it: openers that deny writing then
// coexist with each other and with readers, and exclude every writer, both
// ways round, as DOS's sharing rules have it.
constexpr off_t ShareLockOffset = 0x7FFFFFFFFFFFFF00;
constexpr off_t DenyWriteOffset = ShareLockOffset + 1;
constexpr int DenyWriteSlots = 64;

FileId idOf(const struct stat& st) { return FileId{st.st_dev, st.st_ino}; }

int flushError(int linuxErrno) {
  if (linuxErrno == 0 || linuxErrno == EINVAL) return 0;  // EINVAL: nothing there to flush
  return linuxErrno == ENOSPC || linuxErrno == EDQUOT ? doserr::DiskFull : doserr::WriteFault;
}

// The disk's own cache is emptied by a flush of the file's data, which takes
// a while for a file of megabytes: done on another thread while the program
// goes on writing, it leaves the flush that the file's commit waits for with
// little to do. The thread flushes again as long as more was started while
// it flushed, so the disk is kept at it.
class BackgroundFlush {
 public:
  BackgroundFlush() = default;
  BackgroundFlush(const BackgroundFlush&) = delete;
  BackgroundFlush& operator=(const BackgroundFlush&) = delete;
  ~BackgroundFlush() { wait(); }

  // False when no thread could be had.
  bool start(int fd) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++started_;
    // A running thread looks for more under the same lock before it stops,
    // so it takes this start in.
    if (running_) return true;
    if (thread_.joinable()) thread_.join();
    running_ = true;
    try {
      thread_ = std::thread([this, fd] { run(fd); });
    } catch (const std::system_error&) {
      running_ = false;
      return false;
    }
    return true;
  }
  // Waits for the one running; the first failure any of them met (an errno),
  // once: a flush on the file that follows reports it.
  int wait() {
    if (thread_.joinable()) thread_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    const int e = error_;
    error_ = 0;
    return e;
  }

 private:
  void run(int fd) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (uint64_t flushed = 0; flushed != started_;) {
      flushed = started_;
      lock.unlock();
      const int e = ::fdatasync(fd) == 0 ? 0 : errno;
      lock.lock();
      if (e != 0 && error_ == 0) error_ = e;
    }
    running_ = false;
  }

  std::mutex mutex_;
  std::thread thread_;
  uint64_t started_ = 0;
  bool running_ = false;
  int error_ = 0;
};

class DiskFile final : public DosFile {
 public:
  DiskFile(int fd, int lockFd, FileId id, std::string path, Access access,
           std::shared_ptr<FileContext> context, std::string dosName)
      : fd_(fd), lockFd_(lockFd), path_(std::move(path)), dosName_(std::move(dosName)),
        access_(access), context_(std::move(context)) {
    registered_ = context_->open.emplace(id, fd_);
  }
  ~DiskFile() override {
    background_.wait();
    context_->open.erase(registered_);
    ::close(fd_);
    if (lockFd_ >= 0) ::close(lockFd_);
  }

  int read(void* buf, std::size_t n, std::size_t& got) override { return readAt(-1, buf, n, got); }
  int write(const void* buf, std::size_t n, std::size_t& put) override {
    return writeAt(-1, buf, n, put);
  }

  // A position of -1 reads or writes at the file's own position.
  int readAt(int64_t pos, void* buf, std::size_t n, std::size_t& got) override {
    got = 0;
    if (access_ == Access::Write) return doserr::AccessDenied;
    if (pos < -1) return doserr::SeekError;
    if (context_->onIo) context_->onIo();
    auto* p = static_cast<char*>(buf);
    while (got < n) {
      const ssize_t r = pos < 0 ? ::read(fd_, p + got, n - got)
                                : ::pread(fd_, p + got, n - got, off_t(pos + int64_t(got)));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return doserr::ReadFault;
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return 0;
  }

  int writeAt(int64_t pos, const void* buf, std::size_t n, std::size_t& put) override {
    put = 0;
    if (access_ == Access::Read) return doserr::AccessDenied;
    if (pos < -1) return doserr::SeekError;
    if (context_->onIo) context_->onIo();
    if (context_->faults.takeWrite(dosName_)) return doserr::DiskFull;
    const auto* p = static_cast<const char*>(buf);
    while (put < n) {
      const ssize_t r = pos < 0 ? ::write(fd_, p + put, n - put)
                                : ::pwrite(fd_, p + put, n - put, off_t(pos + int64_t(put)));
      if (r < 0 && errno == EINTR) continue;
      // A file-size limit is a full disk to the program.
      if (r < 0) return (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) ? doserr::DiskFull : doserr::WriteFault;
      if (r == 0) return doserr::DiskFull;
      put += static_cast<std::size_t>(r);
    }
    return 0;
  }

  int seek(int64_t pos) override {
    return (pos < 0 || ::lseek(fd_, pos, SEEK_SET) < 0) ? doserr::SeekError : 0;
  }
  int64_t tell() const override { return ::lseek(fd_, 0, SEEK_CUR); }
  int64_t size() const override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
  }
  int truncateHere() override {
    if (access_ == Access::Read) return doserr::AccessDenied;
    return ::ftruncate(fd_, tell()) == 0 ? 0 : dosErrorOf(errno);
  }
  void startFlush() override {
    // The background flush writes the data out itself.
    if (!background_.start(fd_)) startWriteback();
  }
  void startWriteback() override { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }
  int flush() override {
    if (context_->faults.take({dosName_})) return doserr::DiskFull;
    // A failure the background flush saw is reported to it alone.
    const int earlier = background_.wait();
    const int now = ::fsync(fd_) == 0 ? 0 : errno;
    return flushError(now != 0 ? now : earlier);
  }
  FileStamp stamp() const override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? stampOf(st.st_mtime) : FileStamp{};
  }
  int setStamp(FileStamp s) override {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {timeOf(s), 0}};
    return ::futimens(fd_, times) == 0 ? 0 : dosErrorOf(errno);
  }
  Device device() const override { return Device::None; }
  const std::string& linuxPath() const override { return path_; }
  int lockRange(int64_t offset, int64_t length) override {
    // A lock that keeps every other locker out needs a descriptor that writes.
    if (access_ == Access::Read) return doserr::AccessDenied;
    return setRangeLock(F_WRLCK, offset, length);
  }
  int unlockRange(int64_t offset, int64_t length) override {
    return setRangeLock(F_UNLCK, offset, length);
  }

 private:
  // On the data descriptor: each open is an open file description of its
  // own, so two opens exclude each other even within one process.
  int setRangeLock(short type, int64_t offset, int64_t length) {
    if (offset < 0 || length <= 0 || offset >= ShareLockOffset - length) return doserr::AccessDenied;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EAGAIN || errno == EACCES) return doserr::LockViolation;
    // A file system without locks: as DOS without its sharing module, which
    // knew no such function.
    return doserr::InvalidFunction;
  }

  int fd_, lockFd_;
  BackgroundFlush background_;
  std::string path_, dosName_;
  Access access_;
  std::shared_ptr<FileContext> context_;
  std::multimap<FileId, int>::iterator registered_;
};

class DeviceFile final : public DosFile {
 public:
  DeviceFile(Device device, std::function<void(const std::string&)> sink)
      : device_(device), sink_(std::move(sink)) {}

  int read(void*, std::size_t, std::size_t& got) override {
    got = 0;
    return 0;
  }
  int write(const void* buf, std::size_t n, std::size_t& put) override {
    put = 0;
    if (device_ != Device::Nul) {
      // A device nobody listens to must not swallow output unnoticed.
      if (!sink_) return doserr::WriteFault;
      sink_(std::string(static_cast<const char*>(buf), n));
    }
    put = n;
    return 0;
  }
  int seek(int64_t) override { return 0; }
  int64_t tell() const override { return 0; }
  int64_t size() const override { return 0; }
  int truncateHere() override { return 0; }
  int flush() override { return 0; }
  FileStamp stamp() const override { return stampOf(std::time(nullptr)); }
  int setStamp(FileStamp) override { return 0; }
  Device device() const override { return device_; }
  const std::string& linuxPath() const override {
    static const std::string none;
    return none;
  }

 private:
  Device device_;
  std::function<void(const std::string&)> sink_;
};

enum class Lock { Taken, Busy, Unsupported };

Lock takeLock(int fd, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Lock::Taken;
  // A file system without locks works as DOS did without its sharing module.
  return errno == EAGAIN || errno == EACCES ? Lock::Busy : Lock::Unsupported;
}

// False only when another open holds a conflicting lock. A read lock needs a
// descriptor open for reading and a write lock one open for writing; a lock
// that the descriptor cannot take is left out (a read-only file, which no
// writer can open anyway, or a write-only one).
bool takeShareLocks(int fd, bool canRead, bool canWrite, Share share, bool writes) {
  if (share == Share::Exclusive && canWrite)
    return takeLock(fd, F_WRLCK, ShareLockOffset, 1) != Lock::Busy;
  if (!canRead) return true;
  if (takeLock(fd, F_RDLCK, ShareLockOffset, 1) == Lock::Busy) return false;
  if (writes && takeLock(fd, F_RDLCK, DenyWriteOffset, DenyWriteSlots) == Lock::Busy) return false;
  if (share != Share::DenyWrite || !canWrite) return true;
  for (int slot = 0; slot < DenyWriteSlots; ++slot)
    if (takeLock(fd, F_WRLCK, DenyWriteOffset + slot, 1) != Lock::Busy) return true;
  return false;  // a writer holds the range, or every slot is taken
}

}  // namespace

FileStamp stampOf(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  const int year = tm.tm_year + 1900;
  if (year < 1980) return {(0 << 9) | (1 << 5) | 1, 0};
  if (year > 2107) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  FileStamp s;
  s.date = static_cast<uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  s.time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return s;
}

time_t timeOf(FileStamp s) {
  struct tm tm {};
  tm.tm_year = 80 + (s.date >> 9);
  tm.tm_mon = ((s.date >> 5) & 15) - 1;
  tm.tm_mday = s.date & 31;
  tm.tm_hour = s.time >> 11;
  tm.tm_min = (s.time >> 5) & 63;
  tm.tm_sec = (s.time & 31) * 2;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

int dosErrorOf(int e) {
  switch (e) {
    case ENOENT: return doserr::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return doserr::PathNotFound;
    case EMFILE:
    case ENFILE: return doserr::TooManyFiles;
    case ENOSPC:
    case EDQUOT: return doserr::DiskFull;
    case EXDEV: return doserr::NotSameDevice;
    case EIO: return doserr::WriteFault;
    default: return doserr::AccessDenied;
  }
}

namespace {

// Opens path and takes its presence lock on a name that still leads to the
// file: a delete or rename that held the file while this open waited for
// the lock has moved the name on, so the open starts again. -1 and errno
// set on failure.
int openPresent(const std::string& path, int flags, struct stat& st) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // A file system without flock works as DOS did without its sharing module.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    struct stat now;
    if (::fstat(fd, &st) != 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return -1;
    }
    if (::stat(path.c_str(), &now) == 0 && idOf(now) == idOf(st)) return fd;
    ::close(fd);
    flags &= ~O_EXCL;  // the name this open made is gone: it may be made again
  }
  errno = EACCES;
  return -1;
}

}  // namespace

std::unique_ptr<DosFile> openDiskFile(const std::string& path, int flags, Access access, Share share,
                                      bool truncate, std::shared_ptr<FileContext> context,
                                      std::string dosName, int& error) {
  struct stat st;
  const int fd = openPresent(path, flags, st);
  if (fd < 0) {
    error = dosErrorOf(errno);
    return nullptr;
  }
  int lockFd = -1;
  auto fail = [&](int code) -> std::unique_ptr<DosFile> {
    ::close(fd);
    if (lockFd >= 0) ::close(lockFd);
    error = code;
    return nullptr;
  };
  if (!S_ISREG(st.st_mode)) return fail(doserr::AccessDenied);
  // The read-only attribute is the owner's write bit; it holds for root too.
  if (access != Access::Read && !(st.st_mode & S_IWUSR)) return fail(doserr::AccessDenied);

  const int mode = flags & O_ACCMODE;
  bool canRead = mode != O_WRONLY, canWrite = mode != O_RDONLY;
  const bool needRead = share != Share::Exclusive, needWrite = share != Share::Shared;
  int lockOn = fd;
  if ((needRead && !canRead) || (needWrite && !canWrite)) {
    // The locks go on a descriptor of their own that can take them all;
    // where none can be had, those the file's own descriptor can take.
    lockFd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (lockFd >= 0) {
      lockOn = lockFd;
      canRead = canWrite = true;
    }
  }
  if (!takeShareLocks(lockOn, canRead, canWrite, share, access != Access::Read))
    return fail(doserr::AccessDenied);
  if (truncate && ::ftruncate(fd, 0) != 0) return fail(dosErrorOf(errno));
  error = 0;
  return std::make_unique<DiskFile>(fd, lockFd, idOf(st), path, access, std::move(context),
                                    std::move(dosName));
}

std::unique_ptr<DosFile> openDevice(Device device, std::function<void(const std::string&)> sink) {
  return std::make_unique<DeviceFile>(device, std::move(sink));
}

// --- FaultPlan ---

bool FaultPlan::take(std::vector<std::string> on) {
  if (++done != failing) return false;
  fired = true;
  names = std::move(on);
  return true;
}

bool FaultPlan::takeWrite(const std::string& on) {
  if (writesLeft > 0 && --writesLeft == 0) {
    ++done;
    fired = true;
    names = {on};
    return true;
  }
  return take({on});
}

// --- NameGuard ---

namespace {

int lockedDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  return fd;
}

}  // namespace

NameGuard::NameGuard(const std::string& dirA, const std::string& dirB) {
  struct Dir {
    FileId id;
    std::string path;
  };
  std::vector<Dir> dirs;
  for (const std::string* d : {&dirA, &dirB}) {
    struct stat st;
    if (d->empty() || ::stat(d->c_str(), &st) != 0) continue;
    if (std::none_of(dirs.begin(), dirs.end(), [&](const Dir& x) { return x.id == idOf(st); }))
      dirs.push_back({idOf(st), *d});
  }
  // One order for every program, so two guards never wait for each other.
  std::sort(dirs.begin(), dirs.end(), [](const Dir& a, const Dir& b) { return a.id < b.id; });
  for (const Dir& d : dirs)
    if (const int fd = lockedDir(d.path); fd >= 0) dirs_.push_back(fd);
}

NameGuard::~NameGuard() {
  for (int fd : claimed_) ::close(fd);
  for (int fd : released_) ::flock(fd, LOCK_SH | LOCK_NB);
  for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) ::close(*it);
}

int NameGuard::claim(const std::string& path, const std::multimap<FileId, int>* mine) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A file that no one may open (not even this program) is open nowhere.
    return errno == EACCES ? 0 : dosErrorOf(errno);
  }
  claimed_.push_back(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return dosErrorOf(errno);
  if (mine) {
    const auto [from, to] = mine->equal_range(idOf(st));
    for (auto it = from; it != to; ++it) {
      ::flock(it->second, LOCK_UN);
      released_.push_back(it->second);
    }
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return doserr::AccessDenied;
  // Names in a guarded directory change only under its guard, but a program
  // outside the suite may have moved this one.
  struct stat now;
  if (::stat(path.c_str(), &now) != 0 || !(idOf(now) == idOf(st))) return doserr::AccessDenied;
  return 0;
}

}  // namespace pc
