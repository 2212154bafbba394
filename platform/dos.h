#pragma once
// DOS file services on Linux. A DOS name (drive letter, backslashes, at most
// 79 characters; a longer one or one holding a NUL is refused, never cut)
// maps to a Linux path through the drive settings; each component is found
// regardless of case, and a new file takes the name as the program spells it
// unless a file differing only in case exists, which is then reused. Device
// names (NUL, PRN, LPT1, CON) resolve before files. A name holding a
// character DOS refused, or a ':' other than the drive's (or a device's
// closing one), is refused with error 3, so no program makes a file that no
// DOS program could name. Share modes become open-file-description locks,
// so two programs on one board exclude each other as DOS would; a refused
// open is DOS error 5. Name operations obey the rules DOS had with file
// sharing loaded: a file open anywhere in the suite cannot be deleted,
// renamed or replaced (error 5), so nothing comes between the steps of
// another program's job.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Printer;
struct NameOrder;

namespace doserr {
constexpr int None = 0, FileNotFound = 2, PathNotFound = 3, TooManyFiles = 4, AccessDenied = 5,
              InvalidHandle = 6, InvalidDrive = 15, NoMoreFiles = 18, WriteFault = 29,
              ReadFault = 30, DiskFull = 39;
constexpr int InvalidFunction = 1, NotSameDevice = 17, SeekError = 25, LockViolation = 33;
}

namespace attr {
constexpr uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, Volume = 0x08, Directory = 0x10,
                  Archive = 0x20;
}

enum class Access { Read, Write, ReadWrite };
// Shared: other programs may read and write meanwhile (deny none).
// DenyWrite: others may read only. Exclusive: nobody else may open it.
enum class Share { Shared, DenyWrite, Exclusive };

enum class Device { None, Nul, Printer, Console };

// DOS packed date and time of a file.
struct FileStamp {
  uint16_t date = 0;  // bits 9-15 year-1980, 5-8 month, 0-4 day
  uint16_t time = 0;  // bits 11-15 hour, 5-10 minute, 0-4 seconds/2
};

class DosFile {
 public:
  virtual ~DosFile() = default;
  // Each returns 0 or a DOS error code.
  virtual int read(void* buf, std::size_t n, std::size_t& got) = 0;
  virtual int write(const void* buf, std::size_t n, std::size_t& put) = 0;
  // Reads or writes at a position without a seek of its own (record files).
  virtual int readAt(int64_t pos, void* buf, std::size_t n, std::size_t& got) {
    const int e = seek(pos);
    return e ? e : read(buf, n, got);
  }
  virtual int writeAt(int64_t pos, const void* buf, std::size_t n, std::size_t& put) {
    const int e = seek(pos);
    return e ? e : write(buf, n, put);
  }
  virtual int seek(int64_t pos) = 0;
  virtual int64_t tell() const = 0;
  virtual int64_t size() const = 0;
  virtual int truncateHere() = 0;  // the file ends at the current position
  virtual int flush() = 0;         // data on disk (fsync)
  // Starts the data on its way to disk, and the disk's cache emptied on
  // another thread, without waiting, so that a flush() later has less to
  // wait for; nothing is reported: flush() waits for it and reports.
  virtual void startFlush() {}
  // Starts the data on its way to disk, without waiting and without taking
  // in any failure the disk meets: a flush through another handle of the
  // file, one the caller opens later, then reports it.
  virtual void startWriteback() {}
  virtual FileStamp stamp() const = 0;
  virtual int setStamp(FileStamp s) = 0;
  virtual Device device() const = 0;
  virtual const std::string& linuxPath() const = 0;  // empty for a device
  // Locks a byte range of the file for this open (DOS function 5Ch), or
  // unlocks a range it locked. 0, or 33 when an open of any program of the
  // suite, in any process, holds a lock on a byte of the range; 5 for an
  // open without write access; 1 where the file system cannot lock. Only
  // other range locks are kept out: reads and writes go on as the share
  // modes let them. A device has nothing to lock.
  virtual int lockRange(int64_t /*offset*/, int64_t /*length*/) { return 0; }
  virtual int unlockRange(int64_t /*offset*/, int64_t /*length*/) { return 0; }
};

struct FindData {
  uint8_t attr = 0;
  FileStamp stamp;
  uint32_t size = 0;
  std::string name;  // NAME.EXT, upper case
};

// One directory search under way (the private transfer area of the programs).
struct Search {
  std::vector<FindData> entries;
  std::size_t next = 0;
  // The entry that the last successful findFirst or findNext found.
  const FindData& found() const { return entries.at(next - 1); }
};

struct DosOptions {
  std::map<char, std::string> drives;  // 'C' -> "/srv/board"
  std::string cwd;                     // Linux directory of the current drive's current directory
};

class Dos {
 public:
  explicit Dos(DosOptions options);
  // KORVEN_DRIVE_<letter> settings and the process's working directory.
  static DosOptions optionsFromEnvironment();

  struct Resolved {
    int error = 0;        // 0, 2 (file not found: the last component), 3 (path not found), 5
    std::string path;     // Linux path (for a missing last component: the spelling to create)
    Device device = Device::None;
    bool exists = false;
  };
  Resolved resolve(std::string_view dosName) const;

  // Opens an existing file (or device). error receives 0 or the DOS code.
  std::unique_ptr<DosFile> open(std::string_view name, Access access, Share share, int& error);
  // Creates a file, or truncates the one that exists (DOS function 3Ch).
  std::unique_ptr<DosFile> create(std::string_view name, Share share, int& error);
  // Opens for read and write, creating the file when it is missing (random files).
  std::unique_ptr<DosFile> openOrCreate(std::string_view name, Share share, int& error);
  // A new, uniquely named file in the directory of name (which need not
  // exist), open for read and write and held exclusively while it is open,
  // under a Linux name ("NAME.korven-" and eight characters) that is not a
  // valid 8.3 name, so no directory search lists it. Its linuxPath() says where.
  std::unique_ptr<DosFile> createTemporary(std::string_view name, int& error);
  // Removes every temporary in the directory of dosNameInDir (a name in it,
  // which need not exist) that no live run holds open: those a killed run
  // left. Returns how many it removed. Not a faultable operation.
  int removeStaleTemporaries(std::string_view dosNameInDir);

  // 0, 2, 3, 5 (a read-only file, a directory, or a file open anywhere,
  // through this Dos too, as DOS refused even a program's own open file).
  int remove(std::string_view name);
  // 0, 2, 3, 5 (the new name exists, or the file is open anywhere, this Dos
  // included), 17. Only a change of case may land on an existing name.
  int rename(std::string_view from, std::string_view to);
  // Renames from over to (which may exist) in one step, so that to never
  // goes missing. 0, 2, 3, 5 (to is read-only or a directory, or another
  // program holds from or to open), 17. This Dos's own open handles do not
  // count: a program may hold to unshared to keep others out until the new
  // file is in place.
  int replace(std::string_view from, std::string_view to);
  // replace, from a temporary of this Dos's, which stays open (and so held).
  int replaceWithTemporary(const DosFile& temporary, std::string_view to);
  int getAttributes(std::string_view name, uint8_t& attributes) const;
  int setAttributes(std::string_view name, uint8_t attributes);
  int makeDir(std::string_view name);

  // Directory search with wildcards (8.3 matching) and an attribute mask:
  // 0 = plain files (read-only and archive included). Names are shown upper
  // case; only names that are valid 8.3 names, and no device's, are listed.
  int findFirst(std::string_view mask, uint8_t attributes, Search& search) const;
  int findNext(Search& search) const;
  // The names findFirst and findNext would list, in their order, for a
  // caller that needs no more of each entry: most are known from the
  // directory alone, with no look at each file. 0, or findFirst's error.
  int findNames(std::string_view mask, uint8_t attributes, std::vector<std::string>& names) const;
  // The same names as their name orders (nameBytes spells them), for a
  // caller that holds many.
  int findNames(std::string_view mask, uint8_t attributes, std::vector<NameOrder>& names) const;

  // Free bytes of a drive (0 = current, 1 = A:, ...), in 64 bits; nullopt
  // for a drive that is not mapped.
  std::optional<uint64_t> freeBytes(int drive) const;

  int currentDrive() const;  // 0 = A:
  int setCurrentDrive(int drive);
  // The current directory of a drive (0 = current) without drive and leading
  // backslash, upper case ("" for the root), as DOS function 47h gives it.
  std::string currentDir(int drive = 0) const;
  int changeDir(std::string_view name);
  std::string linuxCwd() const;
  const std::map<char, std::string>& drives() const;
  // Identity test: do the two names reach the same file? (false when either is missing)
  bool sameFile(std::string_view a, std::string_view b) const;

  // Tests: the nth faultable operation from now fails (0 = never): a write
  // or a flush with "disk full" (39), a create (a missing file made, or one
  // emptied), a delete, a rename or a replace with error 5. An operation
  // counts when it is about to act, after its names were found valid.
  void failAt(int n);
  int faultableOps() const;  // done through this Dos since it was made
  bool faultFired() const;   // the planned fault was taken
  // The DOS names the failed operation was given, as the program spelled
  // them (for a temporary: the name it stands beside; for a rename or a
  // replace: to, then from); faultedName() is the first.
  const std::vector<std::string>& faultedNames() const;
  std::string faultedName() const;
  // Tests: the nth write from now on fails with "disk full" (0 = never).
  void failWriteAfter(int n);
  // Called on every file read and write (the display uses it to keep up).
  void setIoHook(std::function<void()> hook);

  void setPrinter(Printer* printer) { printer_ = printer; }
  Printer* printer() const { return printer_; }
  std::function<void(const std::string&)> consoleOut;  // CON writes

 private:
  std::unique_ptr<DosFile> openWritable(std::string_view name, Share share, bool truncate,
                                        int& error);
  // rename and replace; fromPath, when given, is where from is on Linux.
  int moveName(std::string_view from, const std::string& fromPath, std::string_view to, bool over);
  struct Impl;
  std::shared_ptr<Impl> impl_;
  Printer* printer_ = nullptr;
};

}  // namespace pc
