#pragma once
// The outside sort tool COLAT as the programs start it: the command lines
// they issue, character for character, and the routine that runs one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace korven {

// Puts a sort's output on disk, for a caller about to keep it in place of a
// file: the outside tool is not relied on to have flushed what it wrote.
// 0, or the DOS error of the open or the flush.
int FlushSortOutput(pc::Machine& m, std::string_view output);

// Runs a COLAT command line through the machine's command interpreter and
// waits for it. The sort is told that its caller flushes what it keeps of
// the output (FlushSortOutput, or a flush of its own open file), as it must
// of any tool standing in for COLAT. The exit status is not looked at
// (callers judge the sort by its output file); the result says whether the
// program was found and ran.
// With reason given, what the tool said went wrong is kept there instead of
// on the screen (one line, without the tool's name; empty when it said
// nothing).
bool RunColat(pc::Machine& m, const std::string& commandLine, std::string* reason = nullptr);
// Sorts that read no output of one another, run at once: for each command
// line, whether the program was found and ran. meanwhile, when given, is
// work of the caller's done while they run (Shell::runTogether).
std::vector<bool> RunColatsTogether(pc::Machine& m, const std::vector<std::string_view>& commandLines,
                                    const std::function<void()>& meanwhile = {});

// The user editor's sort of USERS by name into USERS.SRT (rwPath is the data
// directory prefix, ending in a backslash or empty).
std::string ColatUsersSortCommand(const std::string& rwPath);

// The catalogue builder's three sorts. The name and category indexes are
// sorted from the new date index into scratch names of their own, so the
// old indexes stay whole until the whole new set is ready to take their place.
inline constexpr std::string_view ColatCatalogueByDate =
    "COLAT DIR.TMP DIRSRT.TMP /L24 /-19,6 /+1,12 /Q";
inline constexpr std::string_view ColatCatalogueByName = "COLAT SRTDIR.TMP DIRIND.TMP /L18 /+1,12 /Q";
inline constexpr std::string_view ColatCatalogueByCategory =
    "COLAT SRTDIR.TMP SRTCATS.TMP /L18 /+17,2 /+1,12 /Q";

// The catalogue checker's text sort of the names found, its output sent to NUL.
inline constexpr std::string_view ColatCheckerNames = "COLAT TEMPDIR.$$1 TEMPDIR.$$2 /+1,12/Q>NUL";

// The help compiler's sort of its topic index records into a second file.
std::string ColatHelpIndexSortCommand(const std::string& records, const std::string& sorted);

}  // namespace korven
