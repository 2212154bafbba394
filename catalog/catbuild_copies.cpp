// The copies of the six catalogue files to the directory the host reads
// them from (line 32), when that is not the data directory.
#include "catalog/catbuild.h"
#include "lib/file_services.h"

namespace korven::catbuild {

bool CopyOutputs(pc::Machine& m, const Settings& s) {
  const std::string& dir = s.CfgDirFilesPath;
  bool all = true;
  m.con.newline();
  for (std::size_t i = 0; i < kCopiedOutputs; ++i) {
    const std::string name(kOutputNames[i]);
    // When line 32 spells the current directory another way, CopyFile finds
    // the destination to be the file itself and leaves it alone: the file is
    // already where the host looks.
    int result = 0;
    CopyFile(m, name, dir + name, result);
    // A failed copy is reported on purpose, though the builder once said
    // "copied" regardless: the host would go on reading the old file there.
    m.con.printLine(result == 0 ? name + " copied to " + dir + "."
                                : name + " could not be copied to " + dir + ".");
    all = all && result == 0;
  }
  return all;
}

}  // namespace korven::catbuild
