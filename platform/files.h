#pragma once
// The language runtime's file kinds on the DOS services: random-access
// record files, sequential text input and output, and a whole-file writer
// that replaces its target only when the new file is complete. A failure that
// a program cannot go on from throws FileFault, which the program's entry
// turns into an orderly stop with a clear message.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace pc {

struct FileFault {
  int error = 0;
  std::string name;
  std::string what;  // "open", "read", "write", "rename" ...
  std::string message() const;
};

// Nearest whole number of records in a file length, halves to even.
int64_t recordCount(int64_t bytes, int recordLength);

class RecordFile {
 public:
  // Opens name for reading and writing, creating it when missing.
  // Throws FileFault when the open is refused.
  RecordFile(Dos& dos, std::string_view name, int recordLength, Share share);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  // Opens an existing file read-only. Throws FileFault when refused.
  static std::unique_ptr<RecordFile> openRead(Dos& dos, std::string_view name, int recordLength,
                                              Share share);

  int recordLength() const { return len_; }
  int64_t bytes() const { return held_ ? int64_t(image_.size()) : file_->size(); }
  int64_t count() const { return recordCount(bytes(), len_); }
  // The first whole record slot after the file's last byte, where a new
  // record goes (past a torn last record, never over it).
  int64_t appendSlot() const;
  // Record n (from 1), always recordLength bytes: zero bytes past the end.
  std::string get(int64_t n);
  // Record n as the file has it now, read past the read-ahead block: what a
  // pass that read ahead over a shared file reads just before changing it.
  std::string getCurrent(int64_t n);
  // get() and getCurrent() into a string the caller keeps, so a pass
  // allocates nothing per record.
  void getInto(int64_t n, std::string& record);
  void getCurrentInto(int64_t n, std::string& record);
  // Record n as get() reads it, without a copy where the file is held or
  // read ahead: shorter than a record where the file ends inside it, empty
  // past its end (a record layout pads what is missing with zero bytes, as
  // get() does). Good until the next read or write of the file.
  std::string_view view(int64_t n);
  // getCurrent() of records first to first + records - 1 in one read.
  std::string getRecords(int64_t first, int64_t records);
  // The same into a string the caller keeps, so a pass in blocks allocates
  // nothing per block.
  void getRecordsInto(int64_t first, int64_t records, std::string& bytes);
  // Writes record n (from 1); a write past the end extends the file, the gap
  // zero-filled. A torn last record (the file ends inside it) is written only
  // as far as the file reaches: no write makes it whole, so the file's length
  // changes only when records are added. The file's length is asked only
  // for a record that may reach past the length seen last (files only grow).
  void put(int64_t n, std::string_view record);
  // put() of consecutive whole records from first in one write: the file
  // ends as put() of each in turn leaves it.
  void putRecords(int64_t first, std::string_view records);
  void flush();
  // writeBack(), and the file's data started on its way to disk, so that
  // the flush() that must follow waits less.
  void startFlush();
  // Reads the whole file in one read and from then on serves get() from
  // that copy, so a search costs no reads. Only for a file no other program
  // can write meanwhile: one held unshared, or the program's own scratch
  // file; a file opened shared is read from the file each time. Throws
  // FileFault when the read fails.
  //   Through: put() writes each record to the file at once and keeps the
  //            copy up to date.
  //   Batched: put() changes the copy; writeBack() writes every change since
  //            in one checked write. A program calls it at the end of its
  //            pass; the destructor writes what is left unwritten after a
  //            stop, but can report no failure.
  enum class Writes { Through, Batched };
  void holdInMemory(Writes writes = Writes::Through);
  void writeBack();
  // Record n as the held copy has it, without copying: shorter than a
  // record where the file ends inside it, empty past its end or when the
  // file is not held. Good until the next put().
  std::string_view heldRecord(int64_t n) const;
  // For a pass that reads the records in order: a record not read yet is
  // read together with the next `records` - 1 in one read. Fine for a
  // shared file, since each record is still read as it stands when the pass
  // reaches it, give or take the rest of its block; a pass that changes
  // records reads each one it changes again by getCurrent(). This program's
  // own writes are seen in the block. Called again, it lets the block go
  // (a new pass reads afresh).
  void readAhead(int records);
  // For a pass in record order over a file no other program can write
  // meanwhile (held unshared, or the program's own scratch file), without
  // holding all of it: records are read `records` at a time as readAhead()
  // reads them, and put() changes a record the block holds whole in the
  // block; what changed in a block goes out in one checked write when the
  // pass moves past it, and at writeBack(), flush() or file(). The
  // destructor writes what a stop left unwritten, but can report no failure.
  void batchInBlocks(int records);
  // The file itself, for what records cannot do. Its copy and blocks are let
  // go first (changes owed written back), since what is done through it
  // bypasses them.
  DosFile& file();

 private:
  RecordFile(std::unique_ptr<DosFile> f, std::string name, int len)
      : file_(std::move(f)), name_(std::move(name)), len_(len) {}
  std::unique_ptr<DosFile> file_;
  std::string name_;
  int len_;
  bool held_ = false, batched_ = false;
  std::string image_;  // the whole file, while held
  std::size_t dirtyFrom_ = 0, dirtyTo_ = 0;  // the bytes writeBack() owes the file
  int aheadRecords_ = 0;
  int64_t blockFirst_ = 0;  // the record block_ starts with (0: none)
  std::string block_;
  bool blockBatched_ = false;
  std::size_t blockDirtyFrom_ = 0, blockDirtyTo_ = 0;  // what the block owes the file
  void writeBackBlock();
  std::string_view blockRecord(int64_t n);
  std::string viewed_;  // view()'s record of a file neither held nor read ahead
  // The least the file's length can be: the length last asked for or the end
  // of this handle's last write, whichever is further (0: not known yet).
  int64_t knownBytes_ = 0;
  int64_t fileBytes();
  void readRecord(int64_t n, char* to, std::size_t& got);
  void keepBlock(int64_t n, std::string_view written);
};

class TextReader {
 public:
  // The bytes one read asks for: a log of megabytes goes in a few hundred
  // reads, not thousands.
  static constexpr std::size_t kChunk = 64 * 1024;
  // Throws FileFault when the file cannot be opened.
  TextReader(Dos& dos, std::string_view name, Share share = Share::Shared);
  // The text of a file already open for reading, from where it stands; name
  // is for messages.
  TextReader(std::unique_ptr<DosFile> file, std::string_view name);
  // Next line without its end (CR LF, a lone LF, or a lone CR before LF);
  // false at the end of the text (the end of the file or a Ctrl-Z byte).
  // A last line without a line end counts.
  bool readLine(std::string& line);
  // The same line as a view into the reader's buffer, good until the next
  // read: a pass that only looks at each line copies none.
  bool readLine(std::string_view& line);
  bool eof();
  // The file's size in bytes, the text's and whatever follows a Ctrl-Z.
  int64_t size() const { return file_->size(); }
  // Once the text has ended: the bytes from the Ctrl-Z that ended it to the
  // end of the file (empty when the file itself ended), for a program that
  // rewrites the file and must not lose what lies beyond the mark.
  std::string rest();

 private:
  bool fill();
  std::unique_ptr<DosFile> file_;
  std::string name_;
  std::string buf_;     // the text read is buf_[pos_, end_); the rest is room
  std::string beyond_;  // what the chunk that held the Ctrl-Z had from it on
  std::size_t pos_ = 0, end_ = 0;
  bool ended_ = false;
};

// Text output. Append goes on at the end, over a closing Ctrl-Z if there is
// one, so that readers (which stop at it) see the new text.
class TextWriter {
 public:
  enum class Mode { Create, Append };
  TextWriter(Dos& dos, std::string_view name, Mode mode, Share share = Share::Shared);
  ~TextWriter();
  void write(std::string_view text);
  void writeLine(std::string_view text) { write(text); write("\r\n"); }
  void close();  // writes what is pending and closes; throws FileFault on failure

 private:
  void drain();
  std::unique_ptr<DosFile> file_;
  std::string name_;
  std::string buf_;
};

// Writes a whole new file beside its target (a temporary of Dos's) and
// replaces the target with it on commit, after flushing it to disk, by
// Dos::replace: refused while another program holds the target open, never
// by this program's own handles. Without commit the target is untouched and
// the partial file removed.
class ReplacingWriter {
 public:
  // Unflushed: the commit renames without a flush, for a file whose maker's
  // caller flushes what it keeps (the sort tool's output); the file is
  // started on its way to disk as it is written, nothing waited for, and a
  // failure the disk meets is left for the caller's flush to report.
  enum class Commit { Flushed, Unflushed };
  explicit ReplacingWriter(Dos& dos, std::string_view target, Commit commit = Commit::Flushed);
  ~ReplacingWriter();
  void write(std::string_view bytes);
  // The new file on disk now, ahead of its commit, which then flushes again
  // only when it was written or handed out by file() since; throws FileFault.
  void flush();
  void commit();  // throws FileFault; the old target stays whole on failure
  // The new file, until commit. A caller writes through it only before it
  // asks again: a reference kept across flush() would let commit() take the
  // file for flushed.
  DosFile& file() {
    flushed_ = false;
    return *file_;
  }

 private:
  Dos& dos_;
  std::string target_;
  std::string targetPath_, tempPath_;
  std::unique_ptr<DosFile> file_;
  bool done_ = false;
  static constexpr std::size_t kStartBytes = 1 << 20;
  std::size_t unstarted_ = 0;  // bytes written since the file was last started to disk
  bool flushed_ = false;  // nothing can have changed since the last flush
  Commit commit_;
};

// Renames name, a complete file that file holds open, over target in one
// step, as a ReplacingWriter's commit puts its file in place: flushed to disk
// first, with the old target's permissions and owner, the new name on disk
// too. Returns 0 or the DOS error of the refusal, the target then untouched:
// NotSameDevice when the two are not on one disk.
int ReplaceByRename(Dos& dos, DosFile& file, std::string_view name, std::string_view target);

// Puts the directory entry of name, a file just renamed into place, on disk,
// so that nothing written after it can reach the disk before the new name.
void SyncNameOf(Dos& dos, std::string_view name);

}  // namespace pc
