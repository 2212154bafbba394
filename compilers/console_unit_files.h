#pragma once
// File routines of the console helper unit: existence and size by directory
// search, the directory test, and the whole-file writer its copies use.
// Names are passed whole: the platform refuses a name too long for DOS
// rather than cut it, so no routine can reach another file than the one named.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace pc {
class Machine;
}

namespace korven::console_unit {

// True when a search for name with every attribute finds an entry: a
// directory of that name, and any match of a name with wildcards, count too.
bool FileFound(pc::Machine& m, const std::string& name);
// The size of the entry that the same search finds; 0 when none.
uint32_t FileSizeOf(pc::Machine& m, const std::string& name);
// True when path names a directory (a plain file of that name also counts).
// A trailing backslash is dropped; a drive, bare or with its backslash, is
// its root, which counts only when it holds an entry.
bool DirFound(pc::Machine& m, const std::string& path);

// A writer that replaces name when committed, or nothing when name cannot
// be replaced now: it is held open by another program (a running node), is
// read-only, or its directory cannot take the new file. fault says why.
std::unique_ptr<pc::ReplacingWriter> CreateReplacement(pc::Machine& m, const std::string& name,
                                                       pc::FileFault& fault);

}  // namespace korven::console_unit
