#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "platform/dos_file.h"

namespace pc {

namespace {

constexpr char CtrlZ = 0x1A;
constexpr std::size_t ChunkSize = 8192;

std::string reasonOf(int error) {
  switch (error) {
    case 0: return "";
    case doserr::FileNotFound: return "the file was not found";
    case doserr::PathNotFound: return "the path was not found";
    case doserr::TooManyFiles: return "too many files are open";
    case doserr::AccessDenied: return "access was denied";
    case doserr::InvalidHandle: return "the file is not open";
    case doserr::InvalidDrive: return "the drive is not valid";
    case doserr::NotSameDevice: return "the names are on different drives";
    case doserr::SeekError: return "the position is not valid";
    case doserr::WriteFault: return "the disk could not be written";
    case doserr::ReadFault: return "the disk could not be read";
    case doserr::DiskFull: return "the disk is full";
    default: return "DOS error " + std::to_string(error);
  }
}

// A write of fewer bytes than asked is how DOS reports a full disk.
void writeAll(DosFile& f, std::string_view bytes, const std::string& name) {
  std::size_t put = 0;
  const int e = f.write(bytes.data(), bytes.size(), put);
  if (e || put != bytes.size()) throw FileFault{e ? e : doserr::DiskFull, name, "write"};
}

// The span [from, to) grown to take in size bytes at at (an empty span is none).
void widen(std::size_t& from, std::size_t& to, std::size_t at, std::size_t size) {
  if (from == to) {
    from = at;
    to = at + size;
  } else {
    from = std::min(from, at);
    to = std::max(to, at + size);
  }
}

}  // namespace

std::string FileFault::message() const {
  std::string m = "Cannot " + what + " " + name;
  const std::string reason = reasonOf(error);
  if (!reason.empty()) m += ": " + reason;
  return m + ".";
}

int64_t recordCount(int64_t bytes, int recordLength) {
  if (recordLength <= 0 || bytes <= 0) return 0;
  const int64_t whole = bytes / recordLength, rest = bytes % recordLength;
  if (2 * rest > recordLength || (2 * rest == recordLength && whole % 2 == 1)) return whole + 1;
  return whole;
}

// --- RecordFile ---

RecordFile::RecordFile(Dos& dos, std::string_view name, int recordLength, Share share)
    : name_(name), len_(recordLength) {
  if (recordLength <= 0) throw std::invalid_argument("record length must be positive");
  int e = 0;
  file_ = dos.openOrCreate(name, share, e);
  if (!file_) throw FileFault{e, name_, "open"};
}

std::unique_ptr<RecordFile> RecordFile::openRead(Dos& dos, std::string_view name, int recordLength,
                                                 Share share) {
  if (recordLength <= 0) throw std::invalid_argument("record length must be positive");
  int e = 0;
  auto f = dos.open(name, Access::Read, share, e);
  if (!f) throw FileFault{e, std::string(name), "open"};
  return std::unique_ptr<RecordFile>(new RecordFile(std::move(f), std::string(name), recordLength));
}

std::string RecordFile::get(int64_t n) {
  std::string record;
  getInto(n, record);
  return record;
}

void RecordFile::getInto(int64_t n, std::string& record) {
  if (n < 1 || n > INT64_MAX / len_) throw FileFault{0, name_, "read record " + std::to_string(n) + " of"};
  const auto len = std::size_t(len_);
  record.resize(len);
  std::size_t got = 0;
  if (held_) {
    const auto from = uint64_t(n - 1) * len;
    if (from < image_.size()) got = image_.copy(record.data(), len, std::size_t(from));
  } else if (aheadRecords_ > 1) {
    got = blockRecord(n).copy(record.data(), len);
  } else {
    readRecord(n, record.data(), got);
  }
  // Past the end the record reads as zero bytes.
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), '\0');
}

std::string_view RecordFile::view(int64_t n) {
  if (n < 1 || n > INT64_MAX / len_) throw FileFault{0, name_, "read record " + std::to_string(n) + " of"};
  if (held_) return heldRecord(n);
  if (aheadRecords_ > 1) return blockRecord(n);
  viewed_.resize(std::size_t(len_));
  std::size_t got = 0;
  readRecord(n, viewed_.data(), got);
  viewed_.resize(got);
  return viewed_;
}

std::string_view RecordFile::blockRecord(int64_t n) {
  const auto len = std::size_t(len_);
  // A record the block holds whole; one it ends inside or before is read
  // again (the file may have grown meanwhile).
  const bool inBlock = blockFirst_ != 0 && n >= blockFirst_ &&
                       uint64_t(n - blockFirst_) * len + len <= block_.size();
  if (!inBlock) {
    writeBackBlock();
    blockFirst_ = 0;
    block_.resize(len * std::size_t(aheadRecords_));
    std::size_t in = 0;
    const int e = file_->readAt((n - 1) * len_, block_.data(), block_.size(), in);
    if (e) throw FileFault{e, name_, "read"};
    block_.resize(in);
    blockFirst_ = n;
    // The file reaches at least as far as the block did.
    knownBytes_ = std::max(knownBytes_, (n - 1) * len_ + int64_t(in));
  }
  const auto from = std::size_t(n - blockFirst_) * len;
  return from < block_.size() ? std::string_view(block_).substr(from, len) : std::string_view();
}

std::string RecordFile::getCurrent(int64_t n) {
  std::string record;
  getCurrentInto(n, record);
  return record;
}

void RecordFile::getCurrentInto(int64_t n, std::string& record) {
  // No one else writes a file batched in blocks: its block is current.
  if (held_ || aheadRecords_ <= 1 || blockBatched_) return getInto(n, record);
  if (n < 1 || n > INT64_MAX / len_) throw FileFault{0, name_, "read record " + std::to_string(n) + " of"};
  const auto len = std::size_t(len_);
  record.resize(len);
  std::size_t got = 0;
  readRecord(n, record.data(), got);
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), '\0');
  // The block keeps up, so a later get() of the record sees it as read now.
  if (blockFirst_ != 0 && n >= blockFirst_ && got == len) {
    const uint64_t from = uint64_t(n - blockFirst_) * len;
    if (from + len <= block_.size()) block_.replace(std::size_t(from), len, record);
  }
}

std::string RecordFile::getRecords(int64_t first, int64_t records) {
  std::string bytes;
  getRecordsInto(first, records, bytes);
  return bytes;
}

void RecordFile::getRecordsInto(int64_t first, int64_t records, std::string& bytes) {
  if (first < 1 || records < 0 || first - 1 > INT64_MAX / len_ - records)
    throw FileFault{0, name_, "read record " + std::to_string(first) + " of"};
  const auto size = std::size_t(records) * std::size_t(len_);
  const int64_t at = (first - 1) * len_;
  writeBackBlock();  // what a block batched owes is in the file first
  bytes.resize(size);
  std::size_t got = 0;
  if (held_) {
    if (uint64_t(at) < image_.size()) got = image_.copy(bytes.data(), size, std::size_t(at));
  } else if (const int e = file_->readAt(at, bytes.data(), size, got)) {
    throw FileFault{e, name_, "read"};
  }
  // Past the end the records read as zero bytes.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), '\0');
}

void RecordFile::readRecord(int64_t n, char* to, std::size_t& got) {
  const int e = file_->readAt((n - 1) * len_, to, std::size_t(len_), got);
  if (e) throw FileFault{e, name_, "read"};
}

int64_t RecordFile::fileBytes() {
  knownBytes_ = file_->size();
  return knownBytes_;
}

void RecordFile::put(int64_t n, std::string_view record) {
  if (n < 1 || n > INT64_MAX / len_) throw FileFault{0, name_, "write record " + std::to_string(n) + " of"};
  if (record.size() > static_cast<std::size_t>(len_))
    throw std::length_error("record longer than the file's record length");
  if (record.size() == static_cast<std::size_t>(len_)) return putRecords(n, record);
  std::string whole(record);
  whole.resize(static_cast<std::size_t>(len_), '\0');
  putRecords(n, whole);
}

void RecordFile::putRecords(int64_t first, std::string_view records) {
  const auto len = static_cast<std::size_t>(len_);
  if (first < 1 || first - 1 > INT64_MAX / len_ - int64_t(records.size() / len))
    throw FileFault{0, name_, "write record " + std::to_string(first) + " of"};
  if (records.size() % len != 0) throw std::length_error("not a run of whole records");
  std::string_view whole = records;
  const int64_t at = (first - 1) * len_, size = int64_t(whole.size());
  // No one shortens a record file, so records that end within the length
  // seen last lie whole in the file: only ones that may reach past it ask.
  const int64_t end = held_ ? int64_t(image_.size()) : at + size <= knownBytes_ ? knownBytes_ : fileBytes();
  std::string gapped;
  if (at < end && end < at + size && (end - at) % len_ != 0) {
    // A torn last record is written only as far as the file reaches; records
    // after it leave the rest of it zero, as writing them one by one would.
    const auto reaches = static_cast<std::size_t>(end - at);
    const std::size_t tornEnd = reaches / len * len + len;
    if (tornEnd == whole.size()) {
      whole = whole.substr(0, reaches);
    } else {
      gapped.assign(whole);
      std::fill(gapped.begin() + std::ptrdiff_t(reaches), gapped.begin() + std::ptrdiff_t(tornEnd), '\0');
      whole = gapped;
    }
  }
  const auto from = static_cast<std::size_t>(at);
  if (blockBatched_ && blockFirst_ != 0 && first >= blockFirst_) {
    const uint64_t inBlock = uint64_t(first - blockFirst_) * uint64_t(len_);
    if (inBlock + whole.size() <= block_.size() && whole.size() % len == 0) {
      block_.replace(std::size_t(inBlock), whole.size(), whole);
      widen(blockDirtyFrom_, blockDirtyTo_, std::size_t(inBlock), whole.size());
      return;
    }
  }
  // Any other record goes out at once, after what the block owes.
  writeBackBlock();
  if (!batched_) {
    std::size_t put = 0;
    const int e = file_->writeAt(at, whole.data(), whole.size(), put);
    // A write of fewer bytes than asked is how DOS reports a full disk.
    if (e || put != whole.size()) {
      blockFirst_ = 0;  // what the file now holds there is not known
      throw FileFault{e ? e : doserr::DiskFull, name_, "write"};
    }
    knownBytes_ = std::max(knownBytes_, at + int64_t(put));
    if (!held_) {
      for (std::size_t k = 0; k < whole.size(); k += len)
        keepBlock(first + int64_t(k / len), whole.substr(k, len));
      return;
    }
  } else {
    widen(dirtyFrom_, dirtyTo_, from, whole.size());
  }
  if (from + whole.size() > image_.size()) image_.resize(from + whole.size(), '\0');
  image_.replace(from, whole.size(), whole);
}

// The block takes this program's write of record n: a record it holds whole
// is changed in place; one it holds only in part is read again when needed.
void RecordFile::keepBlock(int64_t n, std::string_view written) {
  if (blockFirst_ == 0) return;
  const int64_t from = (n - blockFirst_) * len_, size = int64_t(block_.size());
  if (from >= 0 && from + len_ <= size && written.size() == std::size_t(len_))
    block_.replace(std::size_t(from), written.size(), written);
  else if (from + len_ > 0 && from < size)
    blockFirst_ = 0;
}

// The span between two changed records holds the file's own bytes (no one
// else writes it), so the changes go out as one write of the whole span.
void RecordFile::writeBackBlock() {
  if (blockDirtyFrom_ == blockDirtyTo_) return;
  const std::size_t size = blockDirtyTo_ - blockDirtyFrom_;
  const int64_t at = (blockFirst_ - 1) * len_ + int64_t(blockDirtyFrom_);
  std::size_t put = 0;
  const int e = file_->writeAt(at, block_.data() + blockDirtyFrom_, size, put);
  // Owed no longer even when refused, as in writeBack().
  blockDirtyFrom_ = blockDirtyTo_ = 0;
  if (e || put != size) {
    blockFirst_ = 0;
    throw FileFault{e ? e : doserr::DiskFull, name_, "write"};
  }
  knownBytes_ = std::max(knownBytes_, at + int64_t(put));
}

void RecordFile::writeBack() {
  writeBackBlock();
  if (dirtyFrom_ == dirtyTo_) return;
  std::size_t put = 0;
  const std::size_t size = dirtyTo_ - dirtyFrom_;
  const int e = file_->writeAt(int64_t(dirtyFrom_), image_.data() + dirtyFrom_, size, put);
  // Owed no longer even when refused: the program stops, and its destructor
  // must not put in place what it has reported as not written.
  dirtyFrom_ = dirtyTo_ = 0;
  if (e || put != size) throw FileFault{e ? e : doserr::DiskFull, name_, "write"};
}

RecordFile::~RecordFile() {
  try {
    writeBack();
  } catch (const FileFault&) {
    // Only after a stop that skipped writeBack(), which is already reported.
  }
}

std::string_view RecordFile::heldRecord(int64_t n) const {
  if (!held_ || n < 1) return {};
  const auto from = uint64_t(n - 1) * uint64_t(len_);
  if (from >= image_.size()) return {};
  return std::string_view(image_).substr(std::size_t(from), std::size_t(len_));
}

DosFile& RecordFile::file() {
  if (held_) {
    writeBack();
    held_ = batched_ = false;
    image_.clear();
  }
  writeBackBlock();
  blockFirst_ = 0;
  knownBytes_ = 0;  // what is done through it may shorten the file
  return *file_;
}

void RecordFile::readAhead(int records) {
  writeBackBlock();
  aheadRecords_ = records;
  blockFirst_ = 0;
}

void RecordFile::batchInBlocks(int records) {
  readAhead(records);
  blockBatched_ = true;
}

void RecordFile::holdInMemory(Writes writes) {
  batched_ = writes == Writes::Batched;
  if (held_) return;
  std::string image(static_cast<std::size_t>(file_->size()), '\0');
  std::size_t done = 0;
  while (done < image.size()) {
    std::size_t got = 0;
    const int e = file_->readAt(int64_t(done), image.data() + done, image.size() - done, got);
    if (e) throw FileFault{e, name_, "read"};
    if (got == 0) break;
    done += got;
  }
  image.resize(done);
  image_ = std::move(image);
  held_ = true;
}

int64_t RecordFile::appendSlot() const { return (bytes() + len_ - 1) / len_ + 1; }

void RecordFile::startFlush() {
  writeBack();
  file_->startFlush();
}

void RecordFile::flush() {
  writeBack();
  const int e = file_->flush();
  if (e) throw FileFault{e, name_, "write"};
}

// --- TextReader ---

TextReader::TextReader(Dos& dos, std::string_view name, Share share) : name_(name) {
  int e = 0;
  file_ = dos.open(name, Access::Read, share, e);
  if (!file_) throw FileFault{e, name_, "open"};
}

TextReader::TextReader(std::unique_ptr<DosFile> file, std::string_view name)
    : file_(std::move(file)), name_(name) {}

// More bytes into the buffer; false once the text has ended (the end of the
// file, or a Ctrl-Z byte, after which nothing is read). The file reads
// straight into the buffer's room, which stays allocated from chunk to chunk.
bool TextReader::fill() {
  if (ended_) return false;
  std::copy(buf_.begin() + std::ptrdiff_t(pos_), buf_.begin() + std::ptrdiff_t(end_), buf_.begin());
  end_ -= pos_;
  pos_ = 0;
  if (buf_.size() < end_ + kChunk) buf_.resize(end_ + kChunk);
  std::size_t got = 0;
  const int e = file_->read(buf_.data() + end_, kChunk, got);
  if (e) throw FileFault{e, name_, "read"};
  const std::string_view bytes(buf_.data() + end_, got);
  const auto z = bytes.find(CtrlZ);
  if (z != std::string_view::npos) beyond_.assign(bytes.substr(z));
  const std::size_t text = std::min(z, got);
  end_ += text;
  if (got == 0 || z != std::string_view::npos) ended_ = true;
  return text != 0;
}

bool TextReader::readLine(std::string_view& line) {
  std::size_t from = pos_;
  for (;;) {
    const std::string_view unread(buf_.data() + from, end_ - from);
    const auto lf = unread.find('\n');
    if (lf != std::string_view::npos) {
      line = std::string_view(buf_.data() + pos_, from + lf - pos_);
      pos_ = from + lf + 1;
      break;
    }
    from = end_ - pos_;  // fill() moves the unread bytes to the front
    if (!fill()) {
      if (pos_ >= end_) return false;
      // The last line needs no line end.
      line = std::string_view(buf_.data() + pos_, end_ - pos_);
      pos_ = end_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool TextReader::readLine(std::string& line) {
  std::string_view view;
  if (!readLine(view)) return false;
  line.assign(view);
  return true;
}

std::string TextReader::rest() {
  if (beyond_.empty()) return {};
  std::string out = std::move(beyond_);
  beyond_.clear();
  char chunk[ChunkSize];
  for (;;) {
    std::size_t got = 0;
    const int e = file_->read(chunk, sizeof chunk, got);
    if (e) throw FileFault{e, name_, "read"};
    if (got == 0) return out;
    out.append(chunk, got);
  }
}

bool TextReader::eof() {
  while (pos_ >= end_)
    if (!fill()) return true;
  return false;
}

// --- TextWriter ---

TextWriter::TextWriter(Dos& dos, std::string_view name, Mode mode, Share share) : name_(name) {
  int e = 0;
  file_ = mode == Mode::Create ? dos.create(name, share, e) : dos.openOrCreate(name, share, e);
  if (!file_) throw FileFault{e, name_, "open"};
  if (mode == Mode::Append) {
    // Text appended after a closing Ctrl-Z would be invisible to every
    // reader, so the new text takes its place.
    int64_t end = file_->size();
    char last = 0;
    std::size_t got = 0;
    if (end > 0 && file_->seek(end - 1) == 0 && file_->read(&last, 1, got) == 0 && got == 1 &&
        last == CtrlZ)
      --end;
    e = file_->seek(end);
    if (e) throw FileFault{e, name_, "open"};
  }
}

TextWriter::~TextWriter() {
  try {
    if (file_) drain();
  } catch (const FileFault&) {
    // Nothing can be reported from here; close() is where failures surface.
  }
}

void TextWriter::write(std::string_view text) {
  if (!file_) throw FileFault{doserr::InvalidHandle, name_, "write"};
  buf_ += text;
  if (buf_.size() >= ChunkSize) drain();
}

void TextWriter::drain() {
  if (buf_.empty()) return;
  const std::string bytes = std::move(buf_);
  buf_.clear();
  writeAll(*file_, bytes, name_);
}

void TextWriter::close() {
  if (!file_) return;
  try {
    drain();
  } catch (const FileFault&) {
    file_.reset();  // closed either way
    throw;
  }
  file_.reset();
}

// --- ReplacingWriter ---

namespace {

// The new file stands in for the old one: same permissions and, where
// allowed, the same owner, so the host can still write it.
void StandIn(const std::string& path, const struct stat& old) {
  ::chmod(path.c_str(), old.st_mode & 07777);
  if (::chown(path.c_str(), old.st_uid, old.st_gid) != 0) {
    // Not ours to give away: the file stays ours.
  }
}

// The new name on disk too.
void SyncDirectoryOf(const std::string& path) {
  const std::string dir = path.substr(0, path.rfind('/') + 1);
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

}  // namespace

ReplacingWriter::ReplacingWriter(Dos& dos, std::string_view target, Commit commit)
    : dos_(dos), target_(target), commit_(commit) {
  int e = 0;
  const Dos::Resolved r = dos_.resolve(target);
  if (r.device != Device::None) {
    // A device has nothing to replace: the bytes go straight to it.
    file_ = dos_.create(target, Share::Exclusive, e);
    if (!file_) throw FileFault{e, target_, "create"};
    return;
  }
  if (r.error && r.error != doserr::FileNotFound) throw FileFault{r.error, target_, "create"};
  struct stat old;
  const bool exists = r.exists && ::stat(r.path.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR)))
    throw FileFault{doserr::AccessDenied, target_, "create"};
  targetPath_ = r.path;
  // Whatever replaced a file here and was killed before it finished left its
  // temporary behind; the next replacement clears it (a live one is held).
  dos_.removeStaleTemporaries(target);
  file_ = dos_.createTemporary(target, e);
  if (!file_) throw FileFault{e, target_, "create"};
  tempPath_ = file_->linuxPath();
  if (exists) StandIn(tempPath_, old);
}

ReplacingWriter::~ReplacingWriter() {
  if (done_) return;
  file_.reset();
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void ReplacingWriter::write(std::string_view bytes) {
  if (done_ || !file_) throw FileFault{doserr::InvalidHandle, target_, "write"};
  flushed_ = false;
  writeAll(*file_, bytes, target_);
  // A long file goes on its way to disk as it is written: the flush of the
  // commit then has little left to wait for.
  if ((unstarted_ += bytes.size()) >= kStartBytes) {
    // A file whose caller flushes it is only started: a failure the disk
    // meets is left for the caller's flush to report.
    if (commit_ == Commit::Unflushed)
      file_->startWriteback();
    else
      file_->startFlush();
    unstarted_ = 0;
  }
}

void ReplacingWriter::flush() {
  if (done_ || !file_) throw FileFault{doserr::InvalidHandle, target_, "write"};
  if (flushed_) return;
  if (const int e = file_->flush()) throw FileFault{e, target_, "write"};
  flushed_ = true;
}

void ReplacingWriter::commit() {
  if (done_) return;
  if (commit_ == Commit::Flushed) flush();
  if (tempPath_.empty()) {
    file_.reset();
    done_ = true;
    return;
  }
  // The new file stays open (and so held) until it has the target's name:
  // no other run can take it for a leftover meanwhile.
  if (const int r = dos_.replaceWithTemporary(*file_, target_)) throw FileFault{r, target_, "replace"};
  file_.reset();
  done_ = true;
  if (commit_ == Commit::Flushed) SyncDirectoryOf(targetPath_);
}

int ReplaceByRename(Dos& dos, DosFile& file, std::string_view name, std::string_view target) {
  if (const int e = file.flush()) return e;
  const std::string& path = file.linuxPath();
  struct stat own;
  if (path.empty() || ::stat(path.c_str(), &own) != 0) return doserr::AccessDenied;
  const Dos::Resolved r = dos.resolve(target);
  struct stat old;
  const bool standsIn = r.device == Device::None && r.exists && ::stat(r.path.c_str(), &old) == 0;
  if (standsIn) StandIn(path, old);
  if (const int e = dos.replace(name, target)) {
    if (standsIn) StandIn(path, own);  // still itself, for whatever it is used for next
    return e;
  }
  SyncDirectoryOf(r.path);
  return 0;
}

void SyncNameOf(Dos& dos, std::string_view name) {
  const Dos::Resolved r = dos.resolve(name);
  if (r.device == Device::None && !r.path.empty()) SyncDirectoryOf(r.path);
}

}  // namespace pc
