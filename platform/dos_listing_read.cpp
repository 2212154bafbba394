#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/dos_listing.h"

namespace pc {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
// A directory this large (some thousands of entries) is read in ranges.
constexpr off_t kRangedBytes = 64 * 1024;
constexpr int kRanges = 4;
// The read positions of a hash-indexed directory: its names' hashes, below 2^63.
constexpr uint64_t kPositions = uint64_t(1) << 63;

struct Found {
  std::vector<ListedEntry> entries;
  std::string spellings;
};

// The entries of fd from where it stands, until one whose position (the
// read position before it) is at or past `to`. The first entry read is
// taken whatever its position, which no read tells. False when a read
// failed.
bool readUpTo(int fd, uint64_t to, Found& found) {
  const std::unique_ptr<char[]> block(new char[kBlock]);
  bool first = true;
  uint64_t next = 0;  // the position of the entry after the last one taken
  for (;;) {
    const ssize_t got = ::getdents64(fd, block.get(), kBlock);
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(block.get() + at);
      at += e->d_reclen;
      if (!first && next >= to) return true;
      first = false;
      next = uint64_t(e->d_off);
      const std::string_view name = e->d_name;
      char upper[12];
      // A file named like a device cannot be reached by its name: opening
      // the name opens the device, so no search offers it.
      if (!listedUpper(name, upper)) continue;
      found.entries.push_back({nameOrder(std::string_view(upper, sizeof upper)),
                               uint32_t(found.spellings.size()), uint8_t(name.size()), e->d_type});
      found.spellings += name;
    }
  }
}

// Range k of n of the read positions, from a fresh open of the directory.
bool readRange(int dirFd, int k, int n, Found& found) {
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const uint64_t from = kPositions / uint64_t(n) * uint64_t(k);
  const uint64_t to = k + 1 == n ? UINT64_MAX : kPositions / uint64_t(n) * uint64_t(k + 1);
  const bool ok = ::lseek(fd, off_t(from), SEEK_SET) == off_t(from) && readUpTo(fd, to, found);
  ::close(fd);
  return ok;
}

// Does the directory hand out its entries in the order of their names'
// hashes, each at its hash as its read position, so that a read from any
// position finds exactly the entries from there on? An ext4 directory with
// a hash index does.
bool readsByHash(int dirFd) {
  struct statfs fs;
  int flags = 0;
  return ::fstatfs(dirFd, &fs) == 0 && fs.f_type == EXT4_SUPER_MAGIC &&
         ::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL);
}

void append(Found& part, std::vector<ListedEntry>& entries, std::string& spellings) {
  const auto base = uint32_t(spellings.size());
  for (ListedEntry e : part.entries) {
    e.at += base;
    entries.push_back(e);
  }
  spellings += part.spellings;
}

}  // namespace

int readListedInRanges(int dirFd, int ranges, std::vector<ListedEntry>& entries, std::string& spellings) {
  entries.clear();
  spellings.clear();
  if (ranges > 1 && readsByHash(dirFd)) {
    // Each range from its own open, at once. A range's first entry is the
    // first at or past its start, and may be past its end too when the
    // range holds none: then it is also the next range's first, and the
    // two copies of its name come together once sorted, as a search lists
    // each name once.
    std::vector<Found> parts(static_cast<std::size_t>(ranges));
    std::vector<char> ok(std::size_t(ranges), 0);
    const auto read = [&](int k) {
      try {
        ok[std::size_t(k)] = readRange(dirFd, k, ranges, parts[std::size_t(k)]);
      } catch (const std::bad_alloc&) {
        // ok stays false: one pass after all.
      }
    };
    std::vector<std::thread> threads;
    // Room first: once a thread runs, only the start of another may fail.
    threads.reserve(std::size_t(ranges - 1));
    try {
      for (int k = 1; k < ranges; ++k) threads.emplace_back(read, k);
    } catch (const std::system_error&) {
      // Fewer threads to be had: this one reads the ranges they would have.
    }
    for (int k = int(threads.size()) + 1; k < ranges; ++k) read(k);
    read(0);
    for (std::thread& t : threads) t.join();
    if (std::find(ok.begin(), ok.end(), 0) == ok.end()) {
      std::size_t count = 0;
      for (const Found& p : parts) count += p.entries.size();
      entries.reserve(count);
      for (Found& p : parts) append(p, entries, spellings);
      return ranges;
    }
    entries.clear();
    spellings.clear();
  }
  Found all;
  readUpTo(dirFd, UINT64_MAX, all);
  entries = std::move(all.entries);
  spellings = std::move(all.spellings);
  return 1;
}

void readListed(int dirFd, std::vector<ListedEntry>& entries, std::string& spellings) {
  struct stat st;
  const bool large = ::fstat(dirFd, &st) == 0 && st.st_size >= kRangedBytes;
  readListedInRanges(dirFd, large ? kRanges : 1, entries, spellings);
}

}  // namespace pc
