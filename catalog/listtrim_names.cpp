// The names of the missing-files list, as padded names: the checker's list
// holds them so already, a hand-made one may hold NAME.EXT names.
#include "catalog/listtrim.h"

#include "lib/input_items.h"
#include "lib/startup_rows.h"
#include "lib/strings.h"

namespace korven::listtrim {


std::vector<std::string> ReadMissingNames(pc::Machine& m, const std::string& listName) {
  std::vector<std::string> names;
  try {
    pc::TextReader in(m.dos, listName, kUnshared);
    std::string line;
    while (names.size() < kMaxNames && in.readLine(line))
      for (const std::string& item : SplitInputItems(line)) {
        if (names.size() == kMaxNames) break;
        names.push_back(DirName(item));
      }
  } catch (const pc::FileFault& fault) {
    StopTrim(m, fault.message(), kFileFailureStatus);
  }
  return names;
}

}  // namespace korven::listtrim
