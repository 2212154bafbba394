// The copy of the catalogue text without the listed entries. The pruned
// text is written beside the old one and takes its name only once it is
// complete, after the removed lines are safe in the log, so a failure at any
// point leaves the old text whole.
#include <unordered_set>

#include "catalog/catalog_records.h"
#include "catalog/listtrim.h"
#include "lib/file_names.h"
#include "lib/startup_rows.h"

namespace korven::listtrim {

namespace {

constexpr std::size_t kKeyLength = 12;
constexpr std::size_t kWriteChunk = 64 * 1024;

// The pruned text, written in chunks beside the catalogue text.
class PrunedText {
 public:
  PrunedText(pc::Machine& m, const std::string& name) : out_(m.dos, name) {}
  void Line(const std::string& line) {
    pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kWriteChunk) Drain();
  }
  // Bytes that go through as they are.
  void Bytes(const std::string& bytes) {
    pending_ += bytes;
    Drain();
  }
  void Commit() {
    Drain();
    out_.commit();
  }

 private:
  void Drain() {
    out_.write(pending_);
    pending_.clear();
  }
  pc::ReplacingWriter out_;
  std::string pending_;
};

}  // namespace

std::string RemovedLogName(const std::string& catalogText) {
  const std::string_view name = FileNamePart(catalogText);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return catalogText + ".GON";
  return std::string(DirectoryPart(catalogText)) + std::string(name.substr(0, dot)) + ".GON";
}

int PruneCatalog(pc::Machine& m, PrintLine& out, const std::string& catalogText,
                 const std::vector<std::string>& names) {
  const std::string logName = RemovedLogName(catalogText);
  // The whole list is searched for every entry: the text need not be in the
  // list's order.
  const std::unordered_set<std::string> listed(names.begin(), names.end());
  int removed = 0;
  try {
    // Held unshared until the pruned text has taken its place, so no one
    // changes it between the copy and the replacement.
    pc::TextReader in(m.dos, catalogText, kUnshared);
    PrunedText kept(m, catalogText);
    std::string gone;
    {
      std::string line;
      bool inRemovedBlock = false;
      for (int number = 1; in.readLine(line); ++number) {
        const CatalogLineKind kind = ClassifyCatalogLineStrict(line);
        if (kind == CatalogLineKind::Empty)
          StopTrim(m, out,
                   "Line " + std::to_string(number) + " of " + catalogText + " is empty.");
        if (kind == CatalogLineKind::Entry)
          inRemovedBlock = listed.count(line.substr(0, kKeyLength)) != 0;
        if (!inRemovedBlock) {
          kept.Line(line);
          continue;
        }
        if (kind == CatalogLineKind::Entry) ++removed;
        PrintScrollLine(m, out, line);
        gone += line + "\r\n";
      }
      // The host reads the text up to a Ctrl-Z; what follows the mark is
      // nobody's to drop, so it goes through unchanged.
      kept.Bytes(in.rest());
    }
    pc::TextWriter log(m.dos, logName, pc::TextWriter::Mode::Append);
    log.write(gone);
    log.close();
    kept.Commit();
  } catch (const pc::FileFault& fault) {
    StopTrim(m, out, fault.message() + "  " + catalogText + " is unchanged.", kFileFailureStatus);
  }
  return removed;
}

}  // namespace korven::listtrim
