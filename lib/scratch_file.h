#pragma once
// A scratch file of a program under a fixed name: removed when the guard
// goes, so every way out of the scope that made it (the end, a stop, a
// failed write) takes the file along.
#include <string>

namespace pc {
class Machine;
}

namespace korven {

// Deletes a file whose absence is no error (a scratch file, an output that
// is to go); one that is there and cannot be deleted (held by another run,
// a failed delete) is a pc::FileFault, never passed over.
void RemoveIfThere(pc::Machine& m, const std::string& name);

class ScratchFile {
 public:
  ScratchFile(pc::Machine& m, std::string name) : m_(m), name_(std::move(name)) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  pc::Machine& m_;
  std::string name_;
};

}  // namespace korven
