#include "lib/file_services.h"

#include <algorithm>
#include <limits>

#include "platform/machine.h"

namespace korven {

namespace {
// Large enough that a catalogue file of some megabytes is copied in a few
// dozen reads and writes.
constexpr std::size_t kCopyBlock = 1 << 16;
constexpr int kCopyFailed = -1;

// Copies the whole of source into a new file that replaces dest once it is
// complete; false when anything fails, dest then untouched. The writer
// refuses a read-only or directory dest, as DOS's create did.
bool CopyInto(pc::Machine& m, pc::DosFile& source, const std::string& dest) {
  try {
    pc::ReplacingWriter out(m.dos, dest);
    if (CopyBlocks(source, out) != pc::doserr::None) return false;
    out.file().setStamp(source.stamp());  // the rename keeps it
    out.commit();
    return true;
  } catch (const pc::FileFault&) {
    return false;
  }
}
}  // namespace

int CopyBlocks(pc::DosFile& source, pc::ReplacingWriter& out) {
  std::string block(kCopyBlock, '\0');
  for (std::size_t got = kCopyBlock; got == kCopyBlock;) {
    if (const int e = source.read(block.data(), kCopyBlock, got)) return e;
    if (got > 0) out.write(std::string_view(block.data(), got));
  }
  return pc::doserr::None;
}

void FileExists(pc::Machine& m, const std::string& name, int& result) {
  result = 0;
  if (name.empty()) return;
  int error = 0;
  auto file = m.dos.open(name, pc::Access::Read, pc::Share::Shared, error);
  if (file && error == pc::doserr::None) result = -1;
}

int FileThere(pc::Machine& m, const std::string& name) {
  int result = 0;
  FileExists(m, name, result);
  return result;
}

void DeleteFile(pc::Machine& m, const std::string& name, int& result) {
  result = name.empty() ? pc::doserr::FileNotFound : m.dos.remove(name);
}

void KillFile(pc::Machine& m, const std::string& name) {
  int ignored = 0;
  DeleteFile(m, name, ignored);
}

void CopyFile(pc::Machine& m, const std::string& source, const std::string& dest, int& result) {
  if (source.empty() || dest.empty()) {
    result = kCopyFailed;
    return;
  }
  int error = 0;
  auto in = m.dos.open(source, pc::Access::Read, pc::Share::DenyWrite, error);
  if (!in || error != pc::doserr::None) {
    result = error != pc::doserr::None ? error : pc::doserr::AccessDenied;
    return;
  }
  // Creating the destination would empty the source before a byte is read.
  if (m.dos.sameFile(source, dest)) {
    result = 0;
    return;
  }
  result = CopyInto(m, *in, dest) ? 0 : kCopyFailed;
}

void CopyOpenFile(pc::Machine& m, pc::DosFile& source, const std::string& dest, int& result) {
  result = !dest.empty() && source.seek(0) == pc::doserr::None && CopyInto(m, source, dest)
               ? 0
               : kCopyFailed;
}

void DiskFree(pc::Machine& m, int drive, int32_t& result) {
  const auto bytes = m.dos.freeBytes(drive & 31);
  constexpr uint64_t kMost = std::numeric_limits<int32_t>::max();
  result = bytes ? int32_t(std::min(*bytes, kMost)) : 0;
}

}  // namespace korven
