// The names of the missing-files list, as padded names: the checker's list
// holds them so already, a hand-made one may hold NAME.EXT names.
#include "catalog/listtrim.h"
#include "lib/startup_rows.h"
#include "lib/strings.h"

namespace korven::listtrim {

std::vector<std::string> ListItems(const std::string& line) {
  std::vector<std::string> items;
  if (line.find_first_not_of(' ') == std::string::npos) return items;
  std::size_t start = 0;
  for (;;) {
    start = std::min(line.find_first_not_of(' ', start), line.size());
    const std::size_t comma = line.find(',', start);
    items.push_back(
        line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

std::vector<std::string> ReadMissingNames(pc::Machine& m, const std::string& listName) {
  std::vector<std::string> names;
  try {
    pc::TextReader in(m.dos, listName, kUnshared);
    std::string line;
    while (names.size() < kMaxNames && in.readLine(line))
      for (const std::string& item : ListItems(line)) {
        if (names.size() == kMaxNames) break;
        names.push_back(DirName(item));
      }
  } catch (const pc::FileFault& fault) {
    StopTrim(m, fault.message());
  }
  return names;
}

}  // namespace korven::listtrim
