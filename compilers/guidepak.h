#pragma once
// GUIDEPAK, the help compiler: a help source (base.TXT) becomes base.RND,
// its text lines as 80-byte records, and base.IND, one index record per
// topic sorted by key with COLAT; both are then copied to the help copy
// directory (line 110) when it is not the data directory, and on to
// C:\HUBHOME\ when a compiled copy of the same help already lies there.
// run_guidepak (guidepak.cpp) runs the steps.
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

// Compiles the source into base.RND and base.IND (unsorted), showing every
// line on the print line. The new files replace the old ones only once the
// whole source is compiled; a bad source stops the program with its line
// number and leaves the older compiled files as they were.
void CompileHelp(pc::Machine& m, const HelpNames& names, PrintLine& out);

// The fatal stop for a bad source: the alert, the message with line number
// k on the print line, the cursor to row 25, the alert again, the end.
[[noreturn]] void HelpSourceError(pc::Machine& m, PrintLine& out, const std::string& message,
                                  int k);

// ---- After the compile --------------------------------------------------

// Sorts base.IND by key through COLAT into $$$$$$$$.TMP, which then takes
// base.IND's place; the "Sorting ..." line and the cursor around it.
void SortIndex(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out);

// Copies source to dest and says so on the print line, or says that it
// could not; end closes the line ("." or nothing). True when copied.
bool CopyWithReport(pc::Machine& m, PrintLine& out, const std::string& source,
                    const std::string& dest, std::string_view end);

// The copies to line 110's directory and C:\HUBHOME\, when line 110 is not
// the data directory.
void CopyCompiled(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out);

}  // namespace korven::guidepak
