#include "outside/colat/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace colat {

namespace {

// The one guarded mapping of the process. A fault on a page of it that the
// file no longer has is answered with a page of zeros; any other fault goes
// to the action there was before.
std::atomic<bool> guarding{false};
std::atomic<const char*> guardedData{nullptr};
std::atomic<std::size_t> guardedSize{0};
std::atomic<bool> guardedCut{false};
std::uintptr_t pageSize = 0;
struct sigaction before {};

void onBusError(int, siginfo_t* info, void*) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const auto data = reinterpret_cast<std::uintptr_t>(guardedData.load());
  // A fault the kernel raised (si_code above 0), not a signal sent.
  const bool fault = info->si_code > 0;
  if (fault && data != 0 && at >= data && at < data + guardedSize.load()) {
    void* page = reinterpret_cast<void*>(at & ~(pageSize - 1));
    if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      guardedCut = true;
      return;
    }
  }
  // A fault runs its access again once this returns, a sent signal is sent
  // again: either under the earlier action.
  ::sigaction(SIGBUS, &before, nullptr);
  if (!fault) ::raise(SIGBUS);
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::map(const std::string& path, std::uint64_t bytes) {
  if (bytes == 0 || bytes > SIZE_MAX) return nullptr;
  if (guarding.exchange(true)) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  void* data = MAP_FAILED;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == bytes)
    data = ::mmap(nullptr, std::size_t(bytes), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (fd >= 0) ::close(fd);
  if (data == MAP_FAILED) {
    guarding = false;
    return nullptr;
  }
  pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  guardedCut = false;
  guardedSize = std::size_t(bytes);
  guardedData = static_cast<const char*>(data);
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGBUS, &action, &before) != 0) {
    guardedData = nullptr;
    ::munmap(data, std::size_t(bytes));
    guarding = false;
    return nullptr;
  }
  return std::unique_ptr<MappedFile>(new MappedFile(path, static_cast<const char*>(data), std::size_t(bytes)));
}

MappedFile::MappedFile(std::string path, const char* data, std::size_t size)
    : path_(std::move(path)), data_(data), size_(size) {}

MappedFile::~MappedFile() {
  ::sigaction(SIGBUS, &before, nullptr);
  guardedData = nullptr;
  ::munmap(const_cast<char*>(data_), size_);
  guarding = false;
}

bool MappedFile::cut() const { return guardedCut.load(); }

void MappedFile::touch(std::size_t offset, std::size_t n) const {
  if (n == 0) return;
  const std::size_t page = std::size_t(pageSize);
  for (std::size_t at = offset / page * page; at < offset + n; at += page)
    static_cast<void>(*static_cast<const volatile char*>(data_ + at));
}

}  // namespace colat
