// COLAT: sorts a file of fixed-length records or of text lines on byte keys
// into a new file. The output appears only when it is complete: it is written
// beside its target and renamed into place, so a failed sort leaves an older
// output whole and no partial one. The input is only read, in shared mode, so
// that a host node holding it open is not refused meanwhile.
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "outside/colat/colat_command.h"
#include "outside/colat/dos_streams.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/sort_error.h"
#include "platform/machine.h"

namespace {

constexpr int BadCommand = 1, SortFailed = 2;

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

colat::SortStats sortFile(pc::Machine& m, const colat::ColatCommand& cmd) {
  int error = 0;
  std::unique_ptr<pc::DosFile> in = m.dos.open(cmd.input, pc::Access::Read, pc::Share::Shared, error);
  if (!in) throw pc::FileFault{error, cmd.input, "open"};
  colat::DosFileSource source(*in, cmd.input);

  pc::Dos::Resolved target = m.dos.resolve(cmd.output);
  if (target.error != pc::doserr::None && target.error != pc::doserr::FileNotFound)
    throw pc::FileFault{target.error, cmd.output, "create"};
  const std::string scratchDir = directoryOf(target.path.empty() ? m.dos.linuxCwd() + "/x"
                                                                 : target.path);
  if (target.device != pc::Device::None) {
    std::unique_ptr<pc::DosFile> out = m.dos.create(cmd.output, pc::Share::Shared, error);
    if (!out) throw pc::FileFault{error, cmd.output, "create"};
    colat::DosFileSink sink(*out, cmd.output);
    return colat::sortStream(source, sink, cmd.spec, scratchDir, cmd.input);
  }
  pc::ReplacingWriter writer(m.dos, cmd.output);
  colat::ReplacingSink sink(writer);
  colat::SortStats stats = colat::sortStream(source, sink, cmd.spec, scratchDir, cmd.input);
  writer.commit();
  return stats;
}

}  // namespace

int run_colat(pc::Machine& m, const std::vector<std::string>& args) {
  colat::ColatCommand cmd;
  try {
    cmd = colat::parseColatCommand(args);
  } catch (const colat::SortError& e) {
    *m.err << "COLAT: " << e.what() << "\n" << colat::UsageText << "\n";
    return BadCommand;
  }
  try {
    colat::SortStats stats = sortFile(m, cmd);
    if (!cmd.quiet)
      *m.out << "COLAT: " << stats.records << (stats.records == 1 ? " record" : " records")
             << " of " << cmd.input << " sorted into " << cmd.output << ".\n";
  } catch (const colat::SortError& e) {
    *m.err << "COLAT: " << e.what() << "; " << cmd.output << " not written.\n";
    return SortFailed;
  } catch (const pc::FileFault& f) {
    *m.err << "COLAT: " << f.message() << "; " << cmd.output << " not written.\n";
    return SortFailed;
  } catch (const std::bad_alloc&) {
    *m.err << "COLAT: not enough memory; " << cmd.output << " not written.\n";
    return SortFailed;
  }
  m.out->flush();
  return 0;
}
