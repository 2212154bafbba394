// Whole-file reads and writes of the builder's record files. The files are
// small (at most 32,767 records) and each is read or written in one piece,
// so a pass costs one read, not one per record, and the bisection of the
// old history touches no disk at all. The writers can do their work early.
#include <stdexcept>

#include "catalog/catbuild.h"
#include "platform/files.h"

namespace korven::catbuild {

LoadedRecords::LoadedRecords(pc::Machine& m, std::string_view name, int recordLength)
    : len_(recordLength) {
  int error = 0;
  std::unique_ptr<pc::DosFile> file = m.dos.open(name, pc::Access::Read, pc::Share::Exclusive, error);
  if (!file) throw pc::FileFault{error, std::string(name), "open"};
  *this = LoadedRecords(*file, name, recordLength);
}

LoadedRecords::LoadedRecords(pc::DosFile& file, std::string_view name, int recordLength)
    : len_(recordLength) {
  int error = file.seek(0);
  const std::size_t len = static_cast<std::size_t>(len_);
  const auto padded = [len](std::size_t n) { return (n + len - 1) / len * len + len; };
  bytes_.reserve(padded(static_cast<std::size_t>(file.size())));
  bytes_.resize(static_cast<std::size_t>(file.size()));
  std::size_t done = 0;
  while (!error && done < bytes_.size()) {
    std::size_t got = 0;
    error = file.read(bytes_.data() + done, bytes_.size() - done, got);
    if (got == 0) break;
    done += got;
  }
  if (error) throw pc::FileFault{error, std::string(name), "read"};
  stamp_ = file.stamp();
  size_ = done;
  bytes_.resize(padded(done), '\0');
}

int64_t LoadedRecords::count() const { return pc::recordCount(bytes(), len_); }

int64_t LoadedRecords::wholeCount() const { return bytes() / len_; }

std::string_view LoadedRecords::record(int64_t n) const {
  const std::size_t len = static_cast<std::size_t>(len_);
  const auto from = static_cast<std::size_t>(n - 1) * len;
  // Past the end every record reads as zero bytes, as the zero record after
  // the last one does.
  return std::string_view(bytes_).substr(std::min(from, bytes_.size() - len), len);
}

void EarlyWriter::Create(pc::Dos& dos, std::string_view target) {
  Do([&] { writer_.emplace(dos, target); });
}

void EarlyWriter::Write(std::string_view bytes) {
  Do([&] { Take().write(bytes); });
}

void EarlyWriter::SetStamp(pc::FileStamp stamp) {
  Do([&] { Take().file().setStamp(stamp); });
}

void EarlyWriter::StartFlush() {
  Do([&] { Take().file().startFlush(); });
}

void EarlyWriter::Flush() {
  Do([&] { Take().flush(); });
}

pc::FileStamp EarlyWriter::Stamp() { return Take().file().stamp(); }

pc::ReplacingWriter& EarlyWriter::Take() {
  if (fault_) throw *fault_;
  if (!writer_) throw std::logic_error("an early writer taken before it was made");
  return *writer_;
}

}  // namespace korven::catbuild
