/*
 * Turns lines of the catalogue text into padded column values and fixed-length records, and makes
 * the lines and names of the lists the tools exchange. The column readers all go through Held,
 * which bounds-checks a view into the line; CatalogColumns pads that view into a string, while the
 * sort record and date key take it directly. No state is kept between calls and no file is
 * touched.
 */
#include "catalog/catalog_records.h"

#include <algorithm>

#include "lib/dates.h"
#include "lib/strings.h"

namespace korven {

namespace {

// What the line holds in columns first..first+width-1, without padding.
std::string_view Held(std::string_view line, std::size_t first, std::size_t width) {
  // Column 0 would wrap first - 1 to a huge position, and substr throws for a start beyond the
  // end; both give an empty view instead.
  if (first == 0 || first > line.size()) return {};
  return line.substr(first - 1, width);
}

template <typename StartsEntry>
CatalogLineKind Classify(std::string_view line, StartsEntry startsEntry) {
  if (line.empty()) return CatalogLineKind::Empty;
  // The cast matters to the strict rule: where char is signed, a byte above 127 would be negative
  // and count as below the blank.
  return startsEntry(static_cast<unsigned char>(line[0])) ? CatalogLineKind::Entry
                                                          : CatalogLineKind::Continuation;
}

}  // namespace

CatalogLineKind ClassifyCatalogLine(std::string_view line) {
  return Classify(line, [](unsigned char c) { return c != ' '; });
}

CatalogLineKind ClassifyCatalogLineStrict(std::string_view line) {
  return Classify(line, [](unsigned char c) { return c > ' '; });
}

std::string CatalogColumns(std::string_view line, std::size_t first, std::size_t width) {
  std::string out(Held(line, first, width));
  // Held gives at most width characters, so this only ever pads.
  out.resize(width, ' ');
  return out;
}

std::string EntryFileName(std::string_view line) { return CatalogColumns(line, 1, 12); }
std::string EntryFileSize(std::string_view line) { return CatalogColumns(line, 14, 7); }
std::string EntryFileDate(std::string_view line) { return CatalogColumns(line, 22, 8); }
std::string EntryCategory(std::string_view line) { return CatalogColumns(line, 31, 2); }
std::string EntryDescription(std::string_view line) { return CatalogColumns(line, 33, 47); }

// Writes exactly 6 characters and no terminator, so to needs room for 6: "03-15-94" in columns
// 22-29 gives "940315".
void PutEntryDateKey(std::string_view line, char* to) {
  const std::string_view held = Held(line, 22, 8);
  // A line that ends before the date has a key of blanks, not of month "0 ".
  if (held.empty()) {
    std::fill(to, to + 6, ' ');
    return;
  }
  // A date cut short is padded first, as every field is, so its day and
  // month keep their places in the key.
  char date[8];
  // A line ending at column 26 holds "03-15"; the fill adds the three missing blanks.
  std::fill(std::copy(held.begin(), held.end(), date), date + 8, ' ');
  PutSortDate(std::string_view(date, 8), to);
}

std::string EntryDateKey(std::string_view line) {
  char key[6];
  PutEntryDateKey(line, key);
  return std::string(key, 6);
}

DirLineRecord DirLineRecord::FromLine(std::string_view line) {
  DirLineRecord r;
  r.setText(0, kLength, line);
  return r;
}

DirSortRecord DirSortRecord::FromEntryLine(std::string_view line, int16_t firstRec) {
  DirSortRecord r;
  // The setters pad the columns as EntryFileName and EntryCategory do.
  r.SetFileName(Held(line, 1, 12));
  r.SetFirstRec(firstRec);
  r.SetExtraLines(0);
  r.SetCategory(Held(line, 31, 2));
  char key[6];
  PutEntryDateKey(line, key);
  r.SetDateKey(std::string_view(key, 6));
  return r;
}

// Both bounds are inclusive, so a run of one record has the same index twice.
LetterRange::LetterRange(std::string_view letter, int16_t firstIndex, int16_t lastIndex) {
  SetLetter(letter);
  SetFirstIndex(firstIndex);
  SetLastIndex(lastIndex);
}

CategoryRange::CategoryRange(std::string_view category, int16_t firstIndex, int16_t lastIndex) {
  SetCategory(category);
  SetFirstIndex(firstIndex);
  SetLastIndex(lastIndex);
}

FileHistRecord FileHistRecord::Fresh(std::string_view fileName) {
  FileHistRecord r;
  r.SetFileName(fileName);
  // Needed even for no downloads: a stored word of zero would read back as 32768.
  r.SetDownloads(0);
  r.setRaw(14, 3, {});
  return r;
}

void FileHistRecord::SetDownloads(int32_t count) {
  // Checked before the narrowing below, where 65536 would wrap to -32768 and read back as 0
  // downloads. In range, 5 is stored as -32763.
  if (count < 0 || count > kMaxDownloads)
    throw std::out_of_range("download count " + std::to_string(count) + " outside 0-65535");
  SetStoredDownloads(static_cast<int16_t>(count - 32768));
}

void FileHistRecord::SetLastDownload(std::string_view packed) {
  // An empty view is refused here, unlike in Fresh; clearing a date takes three zero bytes.
  if (packed.size() != 3) throw std::invalid_argument("a packed date is three bytes");
  setRaw(14, 3, packed);
}

FoundNameRecord FoundNameRecord::FromLine(std::string_view line) {
  FoundNameRecord r;
  r.setText(0, kLength, line);
  return r;
}

std::string MissingListLine(std::string_view fileName) { return CatalogColumns(fileName, 1, 12); }

std::string PurgeListFileName(std::string_view line) {
  // Trimming comes first so that trailing padding is not taken for the gap before an extension:
  // "FOO.ZIP" padded to 12 returns below unchanged. A blank line gives an empty name.
  std::string name = Trim(std::string(line.substr(0, 12)));
  std::size_t blank = name.find(' ');
  if (blank == std::string::npos) return name;
  // The dot must go in before the blanks are stripped, while the gap still marks its place. In
  // "FOO      ZIP" the first of six blanks becomes the dot and the other five go, leaving 7
  // characters.
  name[blank] = '.';
  name.resize(StripChars(name, " "));
  return name;
}

std::vector<std::string> IntakeNoMatchLines(std::string_view mask) {
  return {"", "No matching files found for mask \"" + std::string(mask) + "\".", ""};
}

}  // namespace korven
