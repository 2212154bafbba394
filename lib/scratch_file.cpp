#include "lib/scratch_file.h"

#include "lib/file_services.h"

namespace korven {

// A file that is not there, or that another run holds, is left alone.
ScratchFile::~ScratchFile() { KillFile(m_, name_); }

}  // namespace korven
