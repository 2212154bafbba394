#include "compilers/console_unit_files.h"

#include "platform/machine.h"

namespace korven::console_unit {

namespace {
constexpr uint8_t kEveryAttribute = pc::attr::ReadOnly | pc::attr::Hidden | pc::attr::System |
                                    pc::attr::Volume | pc::attr::Directory | pc::attr::Archive;
constexpr std::size_t kDriveRootLength = 3;  // "C:\"

bool Finds(pc::Machine& m, const std::string& mask, uint8_t attributes, pc::Search& search) {
  return m.dos.findFirst(mask, attributes, search) == 0;
}
}  // namespace

bool FileFound(pc::Machine& m, const std::string& name) {
  pc::Search search;
  return Finds(m, name, kEveryAttribute, search);
}

uint32_t FileSizeOf(pc::Machine& m, const std::string& name) {
  pc::Search search;
  return Finds(m, name, kEveryAttribute, search) ? search.found().size : 0;
}

bool DirFound(pc::Machine& m, const std::string& path) {
  std::string p = path;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  if (!p.empty() && p.back() == ':') p += '\\';
  pc::Search search;
  if (Finds(m, p, pc::attr::Directory, search)) return true;
  // A root lists no entry of its own: it counts when anything lies in it.
  return p.size() == kDriveRootLength && Finds(m, p + "*.*", kEveryAttribute, search);
}

std::unique_ptr<pc::ReplacingWriter> CreateReplacement(pc::Machine& m, const std::string& name,
                                                       pc::FileFault& fault) {
  const pc::Dos::Resolved r = m.dos.resolve(name);
  if (r.exists && r.device == pc::Device::None) {
    // Replacing by rename would slip past a node that holds the file open;
    // an exclusive open finds it, as creating the file over it would on DOS.
    int error = 0;
    if (!m.dos.open(name, pc::Access::Write, pc::Share::Exclusive, error)) {
      fault = pc::FileFault{error, name, "create"};
      return nullptr;
    }
  }
  try {
    return std::make_unique<pc::ReplacingWriter>(m.dos, name);
  } catch (const pc::FileFault& f) {
    fault = f;
    return nullptr;
  }
}

}  // namespace korven::console_unit
