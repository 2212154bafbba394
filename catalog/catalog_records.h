#pragma once
// Byte layouts of the file catalogue: the columns of the catalogue text, the
// records of DIR.RND, of the three entry indexes and the two range indexes,
// of FILEHIST.RND and of the checker's found-name file, and the lines of the
// lists that the catalogue tools hand to one another. Layouts only: reading
// and writing the files is the record files' job.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/fixed_record.h"

namespace korven {

// ---- File names shared by several tools ---------------------------------

inline constexpr std::string_view kDirRndName = "DIR.RND";
inline constexpr std::string_view kDirIndName = "DIR.IND";
inline constexpr std::string_view kSrtDirIndName = "SRTDIR.IND";
inline constexpr std::string_view kSrtCatsIndName = "SRTCATS.IND";
inline constexpr std::string_view kAlphadexIndName = "ALPHADEX.IND";
inline constexpr std::string_view kCatIndexIndName = "CATINDEX.IND";
inline constexpr std::string_view kFileHistName = "FILEHIST.RND";

// ---- The catalogue text ---------------------------------------------------

// What a line of the catalogue text is, from line 3 on.
enum class CatalogLineKind { Empty, Entry, Continuation };

// The builder's rule: any first character but the blank (32) starts an
// entry, control characters included.
CatalogLineKind ClassifyCatalogLine(std::string_view line);
// The stricter rule of the pruning program, which the checker applies to the
// first byte of an index FileName as well: only a first character above 32
// starts an entry; a blank or a control character continues one.
CatalogLineKind ClassifyCatalogLineStrict(std::string_view line);

// Columns first..first+width-1 (1-based) of a line; a line that ends inside
// or before them gives blanks for what it lacks.
std::string CatalogColumns(std::string_view line, std::size_t first, std::size_t width);

// The columns of an entry line, each blank-padded to its width.
std::string EntryFileName(std::string_view line);     // 1-12, the padded name as typed
std::string EntryFileSize(std::string_view line);     // 14-20, right-justified bytes
std::string EntryFileDate(std::string_view line);     // 22-29, MM-DD-YY
std::string EntryCategory(std::string_view line);     // 31-32, "??" = not yet assigned
std::string EntryDescription(std::string_view line);  // 33-79

// The YYMMDD key of the entry's date (a blank first month digit read as
// "0"), made from columns 22-29 blank-padded: a line that ends before
// column 22 has a key of blanks.
std::string EntryDateKey(std::string_view line);
// The same put at to, 6 characters, for a record built in place.
void PutEntryDateKey(std::string_view line, char* to);

// ---- Records --------------------------------------------------------------

// DIR.RND: one line of the catalogue text, blank-padded or cut at 79.
class DirLineRecord : public FixedRecord<79> {
 public:
  using FixedRecord::FixedRecord;
  static DirLineRecord FromLine(std::string_view line);
  std::string Text() const { return raw(0, kLength); }
};

// The 18 bytes that open both the index record and the builder's sort record.
template <std::size_t N>
class DirIndexFields : public FixedRecord<N> {
 public:
  using FixedRecord<N>::FixedRecord;
  // Columns 1-12 of the entry line as typed: the key of the name order.
  std::string FileName() const { return this->raw(0, 12); }
  void SetFileName(std::string_view v) { this->setText(0, 12, v); }
  // DIR.RND record of the entry line.
  int16_t FirstRec() const { return this->i16(12); }
  void SetFirstRec(int16_t v) { this->setI16(12, v); }
  // Continuation lines in DIR.RND records FirstRec+1 .. FirstRec+ExtraLines.
  int16_t ExtraLines() const { return this->i16(14); }
  void SetExtraLines(int16_t v) { this->setI16(14, v); }
  std::string Category() const { return this->raw(16, 2); }
  void SetCategory(std::string_view v) { this->setText(16, 2, v); }
};

// SRTDIR.IND, DIR.IND and SRTCATS.IND.
class DirIndexRecord : public DirIndexFields<18> {
 public:
  using DirIndexFields::DirIndexFields;
  // FileName and Category of a record's bytes in place, for a pass over a
  // whole index that copies nothing (good while the bytes live).
  static std::string_view FileNameIn(std::string_view record) { return record.substr(0, 12); }
  static std::string_view CategoryIn(std::string_view record) { return record.substr(16, 2); }
};

// DIR.TMP and DIRSRT.TMP: an index record followed by the date key.
class DirSortRecord : public DirIndexFields<24> {
 public:
  using DirIndexFields::DirIndexFields;
  // The record of an entry line about to be stored as DIR.RND record
  // firstRec: no continuation lines yet.
  static DirSortRecord FromEntryLine(std::string_view line, int16_t firstRec);
  std::string DateKey() const { return raw(18, 6); }
  void SetDateKey(std::string_view v) { setText(18, 6, v); }
  // Its first 18 bytes, as SRTDIR.IND takes them.
  DirIndexRecord IndexRecord() const { return DirIndexRecord(Bytes().substr(0, 18)); }
};

// ALPHADEX.IND: a run of DIR.IND records whose FileName begins with Letter.
class LetterRange : public FixedRecord<5> {
 public:
  using FixedRecord::FixedRecord;
  LetterRange() = default;
  LetterRange(std::string_view letter, int16_t firstIndex, int16_t lastIndex);
  std::string Letter() const { return raw(0, 1); }
  void SetLetter(std::string_view v) { setText(0, 1, v); }
  int16_t FirstIndex() const { return i16(1); }
  void SetFirstIndex(int16_t v) { setI16(1, v); }
  int16_t LastIndex() const { return i16(3); }  // inclusive
  void SetLastIndex(int16_t v) { setI16(3, v); }
};

// CATINDEX.IND: a run of SRTCATS.IND records of one Category.
class CategoryRange : public FixedRecord<6> {
 public:
  using FixedRecord::FixedRecord;
  CategoryRange() = default;
  CategoryRange(std::string_view category, int16_t firstIndex, int16_t lastIndex);
  std::string Category() const { return raw(0, 2); }
  void SetCategory(std::string_view v) { setText(0, 2, v); }
  int16_t FirstIndex() const { return i16(2); }
  void SetFirstIndex(int16_t v) { setI16(2, v); }
  int16_t LastIndex() const { return i16(4); }  // inclusive
  void SetLastIndex(int16_t v) { setI16(4, v); }
};

// FILEHIST.RND: the download history of one listed file. The count is
// stored minus 32768, so the signed word covers 0 to 65535.
class FileHistRecord : public FixedRecord<17> {
 public:
  static constexpr int32_t kMaxDownloads = 65535;

  using FixedRecord::FixedRecord;
  // A file with no downloads yet: count 0, no date.
  static FileHistRecord Fresh(std::string_view fileName);

  std::string FileName() const { return raw(0, 12); }
  void SetFileName(std::string_view v) { setText(0, 12, v); }
  // The stored word: 8000h (-32768) for 0 downloads, 7FFFh for 65535.
  int16_t StoredDownloads() const { return i16(12); }
  void SetStoredDownloads(int16_t v) { setI16(12, v); }
  int32_t Downloads() const { return StoredDownloads() + 32768; }
  // A count outside 0..65535 cannot be stored: std::out_of_range.
  void SetDownloads(int32_t count);
  // Packed date [year mod 100][month][day]; three zero bytes = never.
  std::string LastDownload() const { return raw(14, 3); }
  // Exactly three bytes, else std::invalid_argument.
  void SetLastDownload(std::string_view packed);
};

// TEMPDIR.BIN: the padded name of one file found in a download directory.
class FoundNameRecord : public FixedRecord<12> {
 public:
  using FixedRecord::FixedRecord;
  // A line of the sorted name list, blank-padded or cut to 12.
  static FoundNameRecord FromLine(std::string_view line);
  std::string Name() const { return raw(0, kLength); }
};

// ---- Lists exchanged between the tools --------------------------------------

// The missing-files list holds per missing entry one line: its FileName
// exactly as DIR.IND stores it, all 12 characters. Its readers make their
// keys of it with DirName, which leaves a padded name as it is.
std::string MissingListLine(std::string_view fileName);

// The file name that a purge-list line asks to delete: its first 12
// characters without the spaces around them; a padded name (one that still
// holds a blank) has its first blank made "." and every other blank dropped,
// so "FOO      ZIP" gives "FOO.ZIP". A NAME.EXT name is used as it stands.
std::string PurgeListFileName(std::string_view line);

// The intake file: the default name within the data directory, the
// placeholder description line written under each entry, and the three
// lines that note a mask that matched no file.
inline constexpr std::string_view kDefaultIntakeName = "UPLOAD.DIR";
inline constexpr std::string_view kIntakeDescriptionLine = "         This file's description.";
std::vector<std::string> IntakeNoMatchLines(std::string_view mask);

}  // namespace korven
