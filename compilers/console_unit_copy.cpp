// The unit's block copy. It writes a new target beside the old one, so a
// copy that fails half-way leaves the old target whole instead of a part.
#include <string_view>

#include "compilers/console_unit.h"
#include "platform/machine.h"

namespace korven::console_unit {

namespace {
constexpr std::size_t kBlockBytes = 65535;
}

void ConsoleUnit::CopyFileOrHalt(const std::string& source, const std::string& target) {
  // Copied onto itself the file would first be emptied: it is in place already.
  if (m_.dos.sameFile(source, target)) return;
  const std::vector<std::string> unreadable{"", "I can't read " + source + "!", ""};
  int error = 0;
  std::unique_ptr<pc::DosFile> in = m_.dos.open(source, pc::Access::Read, pc::Share::Shared, error);
  if (!in) Halt(unreadable, 1);
  pc::FileFault fault;
  std::unique_ptr<pc::ReplacingWriter> out = CreateReplacement(m_, target, fault);
  if (!out)
    Halt({"", "I can't update " + target + "!", "Shut down all nodes and try it again.", ""}, 2);
  std::string block(kBlockBytes, '\0');
  try {
    for (;;) {
      std::size_t got = 0;
      if (in->read(block.data(), block.size(), got) != 0) Halt(unreadable, 1);
      if (got == 0) break;
      out->write(std::string_view(block.data(), got));
    }
    out->commit();
  } catch (const pc::FileFault& f) {
    Halt({"", "I can't update " + target + "!", f.message(), ""}, 2);
  }
}

}  // namespace korven::console_unit
