#include "lib/scratch_file.h"

#include "lib/file_services.h"
#include "platform/files.h"

namespace korven {

void RemoveIfThere(pc::Machine& m, const std::string& name) {
  int error = 0;
  DeleteFile(m, name, error);
  if (error != 0 && error != pc::doserr::FileNotFound && error != pc::doserr::PathNotFound)
    throw pc::FileFault{error, name, "delete"};
}

// A file that is not there, or that another run holds, is left alone.
ScratchFile::~ScratchFile() { KillFile(m_, name_); }

}  // namespace korven
