#pragma once
// CATBUILD, the catalogue builder: the catalogue text becomes DIR.RND, the
// date, name and category indexes, the two range indexes and the download
// history, in the program's current directory, each beside the file it
// replaces until the whole set is built. The steps live in files of their
// own; run_catbuild (catbuild.cpp) calls them in order.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

 private:
  // The bytes read, then zero bytes to the end of a torn last record and
  // one record more, so that every record reads in place.
  std::string bytes_;
  std::size_t size_ = 0;
  int len_;
};

// Replaces name with bytes in one step: the new file is complete before it
// takes the name, so no reader ever sees a partial one.
void WriteWholeFile(pc::Machine& m, std::string_view name, std::string_view bytes);

// The new outputs that CATBUILD writes itself, each beside the file it
// replaces until the whole set is ready (the three sorted indexes wait
// under their scratch names).
struct NewOutputs {
  std::optional<pc::ReplacingWriter> dirRnd, alphadex, catindex, history;
  // Each output takes its name in one rename: until then the old set stays
  // whole; a kill meanwhile leaves each output old or new and complete.
  void PutInPlace(pc::Machine& m);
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
// and named on row 3's counter line. Returns the number of entry lines.
int PassCatalogText(pc::Machine& m, const Settings& s, pc::TextReader& text, NewOutputs& out);

// The three sorts and the new SRTDIR.IND, reported from row 5 on.
void SortEntries(pc::Machine& m);

// ALPHADEX.IND over the new DIR.IND and CATINDEX.IND over the new SRTCATS.IND.
void BuildRangeIndexes(pc::Machine& m, NewOutputs& out);
// The range records over an index of 18-byte records, one per run of equal
// keys: the first character of FileName, or the Category.
std::string LetterRanges(const LoadedRecords& nameIndex);
std::string CategoryRanges(const LoadedRecords& categoryIndex);

// FILEHIST.RND created, or merged with the new DIR.IND; held is the old
// one (nullptr when there is none).
void UpdateHistory(pc::Machine& m, const Settings& s, pc::DosFile* held, NewOutputs& out);
// The merged history: one record per name index record, each the old
// record of that name when the bisection of oldHistory finds it, else a
// fresh one. progress(d, n) is called before entry d of n.
std::string MergedHistory(const LoadedRecords& oldHistory, const LoadedRecords& nameIndex,
                          const std::function<void(int64_t, int64_t)>& progress);
// The percentage shown before entry d of n: INT(d / n * 100) in single
// precision.
int MergePercent(int64_t d, int64_t n);

// The six catalogue files copied to line 32's directory; false when any
// copy failed.
bool CopyOutputs(pc::Machine& m, const Settings& s);

// The offer to run the popular-files command TRX.
void OfferPopularFiles(pc::Machine& m, const Settings& s);

}  // namespace korven::catbuild

int run_catbuild(pc::Machine& m, const std::vector<std::string>& args);
