#pragma once
// PATHSCAN, the download-path scan: one download directory checked against
// DIR.IND. Every file is looked up; those the catalogue does not list are
// marked, optionally printed, and offered for deletion. The steps live in
// files of their own; run_pathscan (pathscan.cpp) runs them, and starts over
// for as long as the operator wants another path.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/print_line.h"
#include "platform/machine.h"

namespace korven::pathscan {

inline constexpr std::string_view kProgram = "PATHSCAN";
inline constexpr std::size_t kMaxListed = 1500;

// What the scan keeps of KORVEN.CFG.
struct Settings {
  int textFg = 7;                  // line 14
  int textBg = 0;                  // line 15
  std::string dirFilesPath;        // line 32: where DIR.IND is
  std::vector<std::string> paths;  // lines 25 and 148, each line-25 path ending in "\"
  int textAttr = 0x07;             // ColorAttr(line 14, line 15)
  int reverseAttr = 0x70;          // ColorAttr(line 15, line 14)
};

// The common start-up with the download paths collected as the lines are read.
Settings ReadSettings(pc::Machine& m);

// The numbered menu of download paths and the operator's choice: the
// chosen path's number, or 0 when the number given is not one of them.
int ChoosePath(pc::Machine& m, const Settings& s, PrintLine& out);

// A question answered with one key: before, then the default letter
// blinking, then after, in the console's colours. Enter takes the default.
// True for "Y" (either case).
bool AskYesNo(pc::Machine& m, const Settings& s, const std::string& before, char defaultLetter,
              const std::string& after);

// The result of one scan.
struct ScanResult {
  int scanned = 0;                    // files looked up
  std::vector<std::string> notFound;  // NAME.EXT of the files DIR.IND does not list
};

// Lists every plain file of path, each looked up in DIR.IND, with its
// markers; a key pressed stops the scan after the current file.
ScanResult ScanPath(pc::Machine& m, const Settings& s, const std::string& path, bool printer,
                    PrintLine& out);

// Is name (NAME.EXT, as the directory search gives it) in DIR.IND? The
// index is bisected on the trimmed padded name.
bool FindInDirIndex(pc::RecordFile& dirIndex, const std::string& name);

// The counts, the names not found and the offer to delete them.
void ReportAndOfferDelete(pc::Machine& m, const Settings& s, const std::string& path,
                          const ScanResult& result);

}  // namespace korven::pathscan
