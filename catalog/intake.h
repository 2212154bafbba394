#pragma once
// INTAKE, the upload-entry program: for every file that a mask (or each mask
// of a file of masks) matches, an entry line in the catalogue text's columns
// and a placeholder description line are appended to the intake file in the
// data directory, for the host tool DIRWEAV to merge into the catalogue text.
// The entries scroll by in a framed window while they are written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/dir_search.h"
#include "platform/machine.h"

namespace korven {

// Every run of the first character of ch in s becomes one character. The
// result is moved to the front of s, whose length does not change; newLen is
// its length, and the caller keeps that many characters. A string of fewer
// than two characters or an empty ch leaves s as it is (newLen = its length).
void SqueezeChar(std::string& s, const std::string& ch, int& newLen);

}  // namespace korven

namespace korven::intake {

inline constexpr std::string_view kProgram = "INTAKE";
inline constexpr std::string_view kAllFilesMask = "*.*";
inline constexpr std::string_view kTooManyArguments = "Too many arguments!";
inline constexpr std::string_view kCompleted =
    "No more matching files.  INTAKE completed.  You should now run DIRWEAV N.";
inline constexpr int kCompletedRow = 17;

// What the command line asks for.
struct Command {
  std::string intakeName;  // within the data directory
  std::string mask;        // a DOS mask, or "@" and the name of a file of masks
};

// The words of a command tail (already upper case and trimmed): runs of
// blanks count as one, each word trimmed.
std::vector<std::string> CommandWords(const std::string& tail);
// None: every file of the current directory into UPLOAD.DIR; one: that mask
// into UPLOAD.DIR; two: the intake name, then the mask. False for three or
// more words.
bool CommandFromWords(const std::vector<std::string>& words, Command& command);

// The name of the file of masks when mask begins with "@" (the rest, trimmed
// and upper case); empty otherwise.
std::string MaskFileName(const std::string& mask);
// The masks of one line of a file of masks: its comma-separated items,
// trimmed and upper case, a pair of enclosing quotes dropped; empty items
// name no files and are left out.
std::vector<std::string> MaskFileItems(const std::string& line);

// One file that a search found.
struct FoundFile {
  std::string name;  // NAME.EXT
  uint32_t size = 0;
  int month = 0, day = 0, year = 0;  // year in full
};
FoundFile TakeFound(const DirSearch& dta);
// The catalogue entry line of a file: base name in columns 1-8, extension
// 10-12, size right-justified in 14-20, the date MM-DD-YY in 22-29 (a blank
// for the leading zero of the month) and the category "??" in 31-32. A size
// of eight digits or more is printed in full after a "%" and moves the rest
// of the line right.
std::string EntryLine(const FoundFile& file);

// The "Files Added" window, interior rows 4-13 and columns 19-61, and the
// row where the next echoed line goes.
class EchoWindow {
 public:
  static constexpr int kTop = 4, kLeft = 19, kBottom = 13, kRight = 61;
  // Drawn in the text colours fg and bg, with the opening animation and a grey shadow.
  void Draw(pc::Machine& m, int fg, int bg);
  // The line on the next row through the console; below the last row the
  // window scrolls up by one line and the line goes on the last row.
  void Echo(pc::Machine& m, const std::string& line);
  int row() const { return row_; }

 private:
  int row_ = kTop;
};

}  // namespace korven::intake

int run_intake(pc::Machine& m, const std::vector<std::string>& args);
