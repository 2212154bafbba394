#pragma once
// The download directories of KORVEN.CFG: the fields of line 25, then the
// lines of the file that line 148 names, at most 99 in all. They are
// directory prefixes, so a file name is joined to them by concatenation.
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace korven {

class Config;

inline constexpr int kMaxDownloadPaths = 99;

// What happens to a line-25 field that does not end in a backslash. The
// lines of the line-148 file are always used as typed.
enum class Line25Paths {
  AsTyped,       // kept as it is: an empty field is the current directory
  AddBackslash,  // given one: an empty field becomes "\", the root
};

// Appends the fields of line 25 (Config::List: split at ";", each trimmed).
// False, with paths unchanged, when there are more fields than fit.
bool AddLine25Paths(const std::vector<std::string>& fields, Line25Paths form,
                    std::vector<std::string>& paths);

// Appends the lines of file (read shared). False when a line would be path
// 100: the first 99 are kept and the rest of the file is not read.
bool AddPathsFileLines(pc::Machine& m, const std::string& file, std::vector<std::string>& paths);

// "You have too many download paths!  Only 99 are allowed." through the
// console (99 as the console prints a number item), ending the line.
void PrintTooManyPaths(pc::Machine& m);

// The stop for too many paths: the standard beep, an empty line, the
// message, an empty line, and the end of the program.
[[noreturn]] void TooManyPathsStop(pc::Machine& m);

struct DownloadPathRules {
  Line25Paths line25 = Line25Paths::AsTyped;
  // The stop when line 25 alone has too many fields; the program ends after it.
  void (*line25Stop)(pc::Machine&) = TooManyPathsStop;
};

// For the start-up's line hook: line 25 gives its fields; line 148, when it
// names an existing file, that file's lines. Too many paths stop the program.
void CollectDownloadPaths(pc::Machine& m, int number, const Config& cfg,
                          const DownloadPathRules& rules, std::vector<std::string>& paths);

}  // namespace korven
