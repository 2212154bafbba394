#pragma once
// GUIDEPAK, the help compiler: a help source (base.TXT) becomes base.RND,
// its text lines as 80-byte records, and base.IND, one index record per
// topic sorted by key with COLAT; both are then copied to the help copy
// directory (line 110) when it is not the data directory, and on to
// C:\HUBHOME\ when a compiled copy of the same help already lies there.
// run_guidepak (guidepak.cpp) runs the steps.
#include <memory>
#include <string>
#include <string_view>

#include "catalog/print_line.h"
#include "platform/machine.h"

namespace korven::guidepak {

inline constexpr std::string_view kProgram = "GUIDEPAK";
inline constexpr std::string_view kTopicStartMark = "\xE0";
inline constexpr std::string_view kTopicEndMark = "\xEA";
inline constexpr std::string_view kHubHome = "C:\\HUBHOME\\";
inline constexpr int kMostRecords = 32767;  // record numbers are 16-bit
// The sort's scratch files: the index records in topic order, and the
// sorted records.
inline constexpr std::string_view kSortInput = "$$$$$$$$.IND";
inline constexpr std::string_view kSortOutput = "$$$$$$$$.TMP";

// What the program keeps of KORVEN.CFG.
struct Settings {
  int textAttr = 0x07;       // ColorAttr(line 14, line 15)
  int cursorStart = 6;       // line 46
  int cursorStop = 7;        // line 47
  std::string rwPath;        // line 28
  std::string helpCopyPath;  // line 110
};

Settings ReadSettings(pc::Machine& m);

// The source name completed and the outputs' names made from it.
struct HelpNames {
  std::string source;  // ".TXT" appended when the name has no "." at all
  std::string base;    // the source without its last four characters
  std::string index() const { return base + ".IND"; }
  std::string lines() const { return base + ".RND"; }
  // The scratch files lie beside the compiled ones, so that the sorted
  // index is renamed into place on its own drive and directory.
  std::string sortInput() const { return Directory() + std::string(kSortInput); }
  std::string sortOutput() const { return Directory() + std::string(kSortOutput); }

 private:
  std::string Directory() const { return base.substr(0, base.find_last_of("\\:") + 1); }
};

// The names for a source name as given. A name of four characters or fewer
// leaves no base name: base is then empty.
HelpNames HelpNamesFor(const std::string& given);

// ---- The source ---------------------------------------------------------

enum class HelpLineKind { Comment, Text, End, Start, Bad };

// The kind of a source line, tested in the order of the enum: a comment
// (";" or "'" first once the blanks around it are gone), a line without
// either mark, a line whose last character is the end mark, a line holding
// the start mark, anything else.
HelpLineKind ClassifyHelpLine(std::string_view line);
// Of a start line: the text after the first start mark, trimmed, upper case.
std::string TopicKeyOf(std::string_view line);
// Of an end line: the text before the first end mark (the topic's last line).
std::string LastTopicLine(std::string_view line);

// Compiles the source, showing every line on the print line: the text
// records into a new base.RND beside the old one (returned, not yet in
// place) and the index records, in topic order, into the sort's input. A bad
// source stops the program with its line number; the older compiled files
// stay as they were.
std::unique_ptr<pc::ReplacingWriter> CompileHelp(pc::Machine& m, const HelpNames& names,
                                                 PrintLine& out);

// The fatal stop for a bad source: the alert, the message with line number
// k on the print line, the cursor to row 25, the alert again, the end.
[[noreturn]] void HelpSourceError(pc::Machine& m, PrintLine& out, const std::string& message,
                                  int k);

// ---- After the compile --------------------------------------------------

// Removes the sort's scratch files an earlier run left; one that cannot be
// removed stops the run before anything is compiled.
void ClearSortScratch(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out);

// Sorts the index records by key through COLAT into $$$$$$$$.TMP; only a
// sorted file as long as the records replaces base.IND, and then the new
// lines replace base.RND. Otherwise both old files stay and the run stops.
// The "Sorting ..." line and the cursor around it.
void SortAndInstall(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out,
                    pc::ReplacingWriter& lines);

// Copies source to dest and says so on the print line, or says that it
// could not; end closes the line ("." or nothing). True when copied.
bool CopyWithReport(pc::Machine& m, PrintLine& out, const std::string& source,
                    const std::string& dest, std::string_view end);

// The copies to line 110's directory and C:\HUBHOME\, when line 110 is not
// the data directory. False when one of them failed (each is reported).
bool CopyCompiled(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out);

}  // namespace korven::guidepak
