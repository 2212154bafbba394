#pragma once
// CATBUILD, the catalogue builder: the catalogue text becomes DIR.RND, the
// date, name and category indexes, the two range indexes and the download
// history, in the program's current directory, each beside the file it
// replaces until the whole set is built. The steps live in files of their
// own; run_catbuild (catbuild.cpp) calls them in order.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalog/catalog_records.h"
#include "lib/standard_stop.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven::catbuild {

inline constexpr std::string_view kProgram = "CATBUILD";

// What the builder keeps of KORVEN.CFG.
struct Settings {
  int CfgTextFg = 7;              // line 14
  int CfgTextBg = 0;              // line 15
  std::string RW_path;            // line 28
  std::string CfgDirFilesPath;    // line 32
  bool CfgPopularStatic = false;  // line 75, exactly "T"
  std::string CfgCatalogText;     // line 145
  int textAttr = 0x07;            // ColorAttr of lines 14 and 15
};

// The outputs in their order: the first six are made here and copied to
// line 32's directory; the last two belong to the popular-files tool and
// describe the old catalogue.
inline constexpr std::array<std::string_view, 8> kOutputNames = {
    kDirRndName,      kDirIndName,      kSrtDirIndName, kSrtCatsIndName,
    kAlphadexIndName, kCatIndexIndName, "TOPTEN.IND",   "TRENDER.TXT"};
inline constexpr std::size_t kCopiedOutputs = 6;
// The place of an output in kOutputNames.
constexpr std::size_t OutputNumber(std::string_view name) {
  std::size_t i = 0;
  while (i < kOutputNames.size() && kOutputNames[i] != name) ++i;
  return i;
}

inline constexpr std::string_view kDirTmpName = "DIR.TMP";
inline constexpr std::string_view kDirSrtTmpName = "DIRSRT.TMP";
// The three indexes that COLAT sorts are made under names of their own and
// take the outputs' names only when the whole build is complete.
inline constexpr std::string_view kNewSrtDirName = "SRTDIR.TMP";
inline constexpr std::string_view kNewDirIndName = "DIRIND.TMP";
inline constexpr std::string_view kNewSrtCatsName = "SRTCATS.TMP";
inline constexpr std::array<std::string_view, 5> kScratchNames = {
    kDirTmpName, kDirSrtTmpName, kNewSrtDirName, kNewDirIndName, kNewSrtCatsName};
inline constexpr std::string_view kFileHistBakName = "FILEHIST.BAK";

// Record numbers, continuation counts and index positions are 16-bit.
inline constexpr int kMaxRecords = 32767;

// Ends the build: the standard beep, the message at row 12.
[[noreturn]] void StopBuild(pc::Machine& m, const std::string& reason, int exitCode = 0);

// A whole record file held in memory: records are read from it as the
// record file would give them (zero bytes past the end).
class LoadedRecords {
 public:
  // Reads name (unshared) whole; a missing or unreadable file is a FileFault.
  LoadedRecords(pc::Machine& m, std::string_view name, int recordLength);
  // Reads an open file whole, from its start.
  LoadedRecords(pc::DosFile& file, std::string_view name, int recordLength);
  int64_t bytes() const { return static_cast<int64_t>(size_); }
  // Whole records, halves to even, as the record files count them.
  int64_t count() const;
  // Whole records only, the remainder dropped.
  int64_t wholeCount() const;
  // Record n, from 1, in place (good while the records live), as the
  // record file would give it: zero bytes past the end.
  std::string_view record(int64_t n) const;
  // The file's bytes as read.
  std::string_view data() const { return std::string_view(bytes_.data(), size_); }
  // The file's date and time when it was read.
  pc::FileStamp stamp() const { return stamp_; }

 private:
  // The bytes read, then zero bytes to the end of a torn last record and
  // one record more, so that every record reads in place.
  std::string bytes_;
  std::size_t size_ = 0;
  int len_;
  pc::FileStamp stamp_;
};

// A replacing writer whose work may be done ahead of its turn, while the
// sorts run: making a file and flushing one are what cost most here. A
// failure of that work is kept, and raised by Take() at the step that uses
// the writer, so a build stops where it would have had the work waited.
class EarlyWriter {
 public:
  // Runs f, work of this writer's (reads it needs included); after a kept
  // failure, nothing more runs.
  template <typename F>
  void Do(F f) {
    if (fault_) return;
    try {
      f();
    } catch (const pc::FileFault& fault) {
      fault_ = fault;
    }
  }
  void Create(pc::Dos& dos, std::string_view target);
  void Write(std::string_view bytes);
  void SetStamp(pc::FileStamp stamp);
  void StartFlush();
  void Flush();
  // The new file's date and time (before a flush: reading it hands out the file).
  pc::FileStamp Stamp();
  bool Failed() const { return fault_.has_value(); }
  // The writer; a kept failure is raised instead.
  pc::ReplacingWriter& Take();
  void Commit() { Take().commit(); }

 private:
  std::optional<pc::ReplacingWriter> writer_;
  std::optional<pc::FileFault> fault_;
};

// The new outputs that CATBUILD writes itself, each beside the file it
// replaces until the whole set is ready (the three sorted indexes wait
// under their scratch names), and the new backup of the history.
struct NewOutputs {
  EarlyWriter dirRnd, alphadex, catindex, history, backup;
  // SRTDIR.TMP, held from its last write until it has been flushed.
  std::optional<pc::RecordFile> dateIndex;
  // Each output takes its name in one rename: until then the old set stays
  // whole; a kill meanwhile leaves each output old or new and complete.
  void PutInPlace(pc::Machine& m);
};

// The six copies for line 32's directory, each written beside the copy it
// replaces as soon as its file is final, and all put in place, in order,
// once the whole set is.
class HostCopies {
 public:
  // A writer for each copy, when line 32 names a directory other than the
  // current one (named another way, each file is already where the host
  // looks, and the copies are left to CopyFile at the end).
  void Prepare(pc::Machine& m, const Settings& s);
  // Copy i (in kOutputNames) holds bytes, with the file's date and time, and
  // starts on its way to disk.
  void Fill(std::size_t i, std::string_view bytes, pc::FileStamp stamp);
  // The same with the bytes of source, read from its start.
  void FillFrom(std::size_t i, pc::DosFile& source, pc::FileStamp stamp);
  void Flush(std::size_t i);
  // Each copy in place in turn, and said so; false when any failed.
  bool PutInPlace(pc::Machine& m, const Settings& s);

 private:
  std::array<EarlyWriter, kCopiedOutputs> copies_;
  std::array<bool, kCopiedOutputs> filled_{};
  bool prepared_ = false;
};

// What the pass leaves beside its files.
struct TextPass {
  int entries = 0;
  std::string byText;  // each entry's index record, in the text's order
};

// The indexes as sorted: the name and category indexes read once (once
// final, they stay where they are), the date index as written.
struct SortedIndexes {
  std::optional<LoadedRecords> byName, byCategory;
  std::string byDate;
  pc::FileStamp byDateStamp;
};

// What the steps after the sorts make of the sorted indexes and the old
// history alone, with no file: the range records and the new history's
// bytes. It is made on a thread of its own while the build cuts the date
// index and writes the host's copies; each result waits for the thread.
class IndexWork {
 public:
  // oldHistory: none when the history starts afresh.
  IndexWork(const LoadedRecords& byName, const LoadedRecords& byCategory,
            const LoadedRecords* oldHistory);
  ~IndexWork();
  IndexWork(const IndexWork&) = delete;
  IndexWork& operator=(const IndexWork&) = delete;
  const std::string& Letters();
  const std::string& Categories();
  const std::string& History();

 private:
  void Make();
  void Wait();
  const LoadedRecords &byName_, &byCategory_;
  const LoadedRecords* oldHistory_;
  std::string letters_, categories_, history_;
  std::exception_ptr failure_;
  std::thread thread_;
};

// The existing outputs, held unshared from the start until the new set is
// in place, so no program of the suite reads a set that is being replaced
// and none holds one that the build is about to replace.
class HeldOutputs {
 public:
  // Every output of the current directory that is there (and FILEHIST.RND),
  // and when differ, line 32's copies; a refused open stops the build.
  HeldOutputs(pc::Machine& m, const Settings& s, bool differ);
  pc::DosFile* history() const { return history_.get(); }
  void Release();

 private:
  std::vector<std::unique_ptr<pc::DosFile>> files_;
  std::unique_ptr<pc::DosFile> history_;
};

// The catalogue text, held unshared for the whole run: a second CATBUILD
// (or LISTTRIM) is refused it and stops before it changes anything.
pc::TextReader HoldCatalogText(pc::Machine& m, const Settings& s);

// What a killed run left: the fixed scratch files and every temporary of
// the suite in the directories the build writes to that no live run holds.
void RemoveLeftovers(pc::Machine& m, const Settings& s, bool differ);

// The popular-files tool's two outputs, which describe the old catalogue,
// deleted from line 28's directory and, when the lines differ, from line
// 32's. A file that is not there is no error.
void DeleteOldOutputs(pc::Machine& m, const Settings& s, bool differ);

// The catalogue text into the new DIR.RND and DIR.TMP, each entry counted
// and named on row 3's counter line.
TextPass PassCatalogText(pc::Machine& m, const Settings& s, pc::TextReader& text, NewOutputs& out);

// The three sorts and the new SRTDIR.IND into sorted, reported from row 5
// on; meanwhile is the build's work done while they run, indexesReady is
// called once sorted's name and category indexes are final.
void SortEntries(pc::Machine& m, NewOutputs& out, const std::string& byText,
                 const std::function<void()>& meanwhile, SortedIndexes& sorted,
                 const std::function<void()>& indexesReady);
// The keys records are ordered by: the name, the first kRecordNameWidth
// bytes of an index or history record; or an index record's category, then
// its name.
inline constexpr std::size_t kRecordNameWidth = 12;
enum class RecordKey { Name, CategoryThenName };
// Do the keys of records 1..count rise in byte order (strictly: no key twice)?
bool KeysRise(const LoadedRecords& records, int64_t count, RecordKey key, bool strictly);

// What the build does while the sorts run, ahead of its turn: DIR.RND
// flushed and, when differ (line 32 is not line 28), copied; the files the
// later steps write made; the old history read and backed up (put in place
// only at its turn).
void WhileSorting(pc::Machine& m, const Settings& s, bool differ, pc::DosFile* heldHistory,
                  NewOutputs& out, HostCopies& copies, std::optional<LoadedRecords>& oldHistory);

// ALPHADEX.IND over the new DIR.IND and CATINDEX.IND over the new
// SRTCATS.IND, as work made them.
void BuildRangeIndexes(pc::Machine& m, NewOutputs& out, IndexWork& work, HostCopies& copies);
// The range records over an index of 18-byte records, one per run of equal
// keys: the first character of FileName, or the Category.
std::string LetterRanges(const LoadedRecords& nameIndex);
std::string CategoryRanges(const LoadedRecords& categoryIndex);

// The old history read from held, and FILEHIST.BAK made a copy of it, date
// and time included, and flushed, all kept in backup (a failure too), which
// puts it in the older backup's place in one rename at its turn.
void ReadAndBackUpHistory(pc::DosFile& held, std::optional<LoadedRecords>& oldHistory,
                          pc::Dos& dos, EarlyWriter& backup);
// FILEHIST.RND created, or merged with the new DIR.IND (its bytes as work
// made them); held is the old one (nullptr when there is none), oldHistory
// its records as read while the sorts ran, and out.backup its backup, made
// then too.
void UpdateHistory(pc::Machine& m, const Settings& s, const pc::DosFile* held,
                   const std::optional<LoadedRecords>& oldHistory, const LoadedRecords& nameIndex,
                   IndexWork& work, NewOutputs& out);
// Does the history start afresh, rather than merge the old one?
bool FreshStart(const LoadedRecords* oldHistory);
// A fresh history: one record per name index record, no downloads.
std::string FreshHistory(const LoadedRecords& nameIndex);
// The merged history: one record per name index record, each the old
// record of that name when the bisection of oldHistory finds it, else a
// fresh one.
std::string MergedHistory(const LoadedRecords& oldHistory, const LoadedRecords& nameIndex);
// The percentage shown before entry d of n of the merge: INT(d / n * 100)
// in single precision.
int MergePercent(int64_t d, int64_t n);

// The offer to run the popular-files command TRX.
void OfferPopularFiles(pc::Machine& m, const Settings& s);

}  // namespace korven::catbuild

int run_catbuild(pc::Machine& m, const std::vector<std::string>& args);
