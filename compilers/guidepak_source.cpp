// The compile pass over the help source: line kinds, topic keys, the text
// records and the index records of the topics as they close.
#include <optional>

#include "compilers/guidepak.h"
#include "compilers/help_index_record.h"
#include "compilers/text_line_record.h"
#include "lib/keyboard_mouse_sound.h"
#include "lib/startup_rows.h"
#include "lib/strings.h"

namespace korven::guidepak {

namespace {

constexpr int kErrorCursorRow = 25;

bool Holds(std::string_view line, std::string_view mark) {
  return line.find(mark) != std::string_view::npos;
}

// The topic being read: its key and first line, until its end line comes.
struct OpenTopic {
  std::string key;
  int firstLine = 0;
};

}  // namespace

// The order of the tests settles lines that fit more than one kind. A comment wins even when it
// holds marks, an end mark makes an End only as the very last character, and a start mark with an
// end mark further in is a Start. Bad is what remains: an end mark too early and no start mark.
HelpLineKind ClassifyHelpLine(std::string_view line) {
  const std::string bare = Trim(std::string(line));
  if (!bare.empty() && (bare[0] == ';' || bare[0] == '\'')) return HelpLineKind::Comment;
  if (!Holds(line, kTopicStartMark) && !Holds(line, kTopicEndMark)) return HelpLineKind::Text;
  if (line.back() == kTopicEndMark[0]) return HelpLineKind::End;
  if (Holds(line, kTopicStartMark)) return HelpLineKind::Start;
  return HelpLineKind::Bad;
}

std::string TopicKeyOf(std::string_view line) {
  const auto at = line.find(kTopicStartMark);
  if (at == std::string_view::npos) return "";
  return UpperTrim(std::string(line.substr(at + 1)));
}

std::string LastTopicLine(std::string_view line) {
  // A line that is the end mark alone gives an empty text, which still becomes a record.
  return std::string(line.substr(0, line.find(kTopicEndMark)));
}

// Doesn't return: the ProgramExit leaves CompileHelp before index.commit(). The message must end
// where the line number goes, since k and a full stop are appended.
void HelpSourceError(pc::Machine& m, PrintLine& out, const std::string& message, int k) {
  Chirp(m);
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, message + std::to_string(k) + ".");
  PrintScrollLine(m, out, "");
  PrintScrollLine(m, out, "");
  m.con.locate(kErrorCursorRow, 1);
  Chirp(m);
  throw pc::ProgramExit{0};
}

// The text records are handed back uncommitted; SortAndInstall commits them only after the sorted
// index is in place.
std::unique_ptr<pc::ReplacingWriter> CompileHelp(pc::Machine& m, const HelpNames& names,
                                                 PrintLine& out) {
  pc::TextReader source(m.dos, names.source, kUnshared);
  auto lines = std::make_unique<pc::ReplacingWriter>(m.dos, names.lines());
  pc::ReplacingWriter index(m.dos, names.sortInput());
  int k = 0, records = 0;
  std::optional<OpenTopic> topic;

  const auto writeLine = [&](std::string_view text) {
    // Tested before the count goes up, so exactly kMostRecords records fit and the next one stops
    // the run.
    if (records == kMostRecords)
      HelpSourceError(
          m, out,
          "More than " + std::to_string(kMostRecords) + " text lines in a help file, in line ", k);
    ++records;
    lines->write(TextLineRecord::FromLine(text).Bytes());
  };

  std::string line;
  while (source.readLine(line)) {
    ++k;
    PrintScrollLine(m, out, line);
    switch (ClassifyHelpLine(line)) {
      case HelpLineKind::Comment:
        break;
      case HelpLineKind::Text:
        writeLine(line);
        break;
      case HelpLineKind::End: {
        if (!topic)
          HelpSourceError(m, out,
                          std::string(kTopicEndMark) + " found before " +
                              std::string(kTopicStartMark) + " in line ",
                          k);
        // Written before the entry is filled, so that records is then the topic's last record. A
        // start line, two text lines and an end line opening a file give firstLine 0 + 1 = 1 and a
        // last line of 3.
        writeLine(LastTopicLine(line));
        HelpIndexRecord entry;
        entry.SetTopicKey(topic->key);
        entry.SetFirstLine(int16_t(topic->firstLine));
        entry.SetLastLine(int16_t(records));
        index.write(entry.Bytes());
        topic.reset();
        break;
      }
      case HelpLineKind::Start:
        // A second start line before an end line replaces the open topic.
        topic = OpenTopic{TopicKeyOf(line), records + 1};
        break;
      case HelpLineKind::Bad:
        HelpSourceError(m, out, std::string(kTopicStartMark) + " Not found in line ", k);
    }
  }
  index.commit();
  return lines;
}

}  // namespace korven::guidepak
