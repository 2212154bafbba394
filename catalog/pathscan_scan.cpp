// The scan of one download directory: each file's line, its lookup and its
// markers.
#include "catalog/catalog_records.h"
#include "catalog/dir_search.h"
#include "catalog/pathscan.h"
#include "lib/screen.h"

namespace korven::pathscan {

namespace {
constexpr int kMarkerColumn = 13;
constexpr int kPlain = 0, kArchiveOnly = pc::attr::Archive;

struct Scan {
  pc::Machine& m;
  const Settings& s;
  const std::string& path;
  bool printer;
  PrintLine& out;
  ScanResult result;
};

// Counts the file and writes its markers on its line; a file the catalogue
// does not list is listed when it has no attribute but the archive bit.
void RecordCheckedFile(Scan& scan, const std::string& name, bool found, int fileRow) {
  ++scan.result.scanned;
  int column = kMarkerColumn;
  if (!found) {
    int attributes = 0;
    GetFileAttr(scan.m, scan.path + name, attributes);
    if (attributes == kPlain || attributes == kArchiveOnly) {
      if (scan.result.notFound.size() < kMaxListed) {
        scan.result.notFound.push_back(name);
        FastPrint(scan.m, " NOT ", fileRow, kMarkerColumn, scan.s.reverseAttr, 0, -1);
        column += 5;
        if (scan.printer) scan.m.printer.printLine(name);
      } else {
        // The message goes below the file's line, which moves up if the window scrolls.
        if (scan.out.row == scan.out.member.bottom) --fileRow;
        PrintScrollLine(scan.m, scan.out, "Maximum of 1500 files not found exceeded!");
      }
    }
  }
  FastPrint(scan.m, " found.", fileRow, column, scan.s.textAttr, 0, -1);
}

std::string Padded(const std::string& name) {
  return name.size() < 12 ? name + std::string(12 - name.size(), ' ') : name;
}
}  // namespace

ScanResult ScanPath(pc::Machine& m, const Settings& s, const std::string& path, bool printer,
                    PrintLine& out) {
  auto dirIndex = pc::RecordFile::openRead(m.dos, s.dirFilesPath + std::string(kDirIndName),
                                           DirIndexRecord::kLength, pc::Share::Shared);
  if (printer) {
    m.printer.printLine("");
    m.printer.printLine(path);
  }
  Scan scan{m, s, path, printer, out, {}};
  DirSearch dta;
  int result = 0;
  int entries = 0;
  for (FindFirst(m, dta, path + "*.*", 0, result); result == 0; FindNext(m, dta, result)) {
    ++entries;
    std::string buf(12, ' ');
    int length = 0;
    FoundName(dta, buf, length);
    const std::string name = buf.substr(0, std::size_t(length));
    if (name.compare(0, 1, ".") != 0) {
      PrintScrollLine(m, out, Padded(name));
      RecordCheckedFile(scan, name, FindInDirIndex(*dirIndex, name), out.row - 1);
    }
    if (entries >= 2 && m.con.keyWaiting()) {
      m.con.readKeyChars();
      break;
    }
  }
  return scan.result;
}

}  // namespace korven::pathscan
