// COLAT: sorts a file of fixed-length records or of text lines on byte keys
// into a new file. The output appears only when it is complete: it is written
// beside its target and renamed into place, so a failed sort leaves an older
// output whole and no partial one. The input is only read, in shared mode, so
// that a host node holding it open is not refused meanwhile.
#include <cctype>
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

colat::SortStats sortInto(pc::Machine& m, const colat::ColatCommand& cmd,
                          colat::RecordSource& records) {
  // Scratch runs go beside the output, where its space is.
  pc::Dos::Resolved target = m.dos.resolve(cmd.output);
  const std::string scratchDir =
      target.path.empty() ? m.dos.linuxCwd() : directoryOf(target.path);
  pc::ReplacingWriter writer(m.dos, cmd.output);
  colat::ReplacingSink sink(writer);
  colat::SortStats stats = colat::sortRecords(records, sink, cmd.spec, scratchDir);
  writer.commit();
  return stats;
}

colat::SortStats sortFile(pc::Machine& m, const colat::ColatCommand& cmd) {
  if (cmd.spec.recordLength == 0) {
    pc::TextReader reader(m.dos, cmd.input, pc::Share::Shared);
    colat::DosTextLines lines(reader);
    return sortInto(m, cmd, lines);
  }
  int error = 0;
  std::unique_ptr<pc::DosFile> in = m.dos.open(cmd.input, pc::Access::Read, pc::Share::Shared, error);
  if (!in) throw pc::FileFault{error, cmd.input, "open"};
  colat::DosFileSource bytes(*in, cmd.input);
  colat::RecordReader records(bytes, cmd.spec.recordLength, colat::SortLimits{}.ioBuffer, cmd.input);
  return sortInto(m, cmd, records);
}

// Messages read as sentences after the program's name.
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

int failed(pc::Machine& m, const std::string& reason, const std::string& output) {
  *m.err << "COLAT: " << sentence(reason) << " " << output << " was not written.\n";
  return SortFailed;
}

}  // namespace

int run_colat(pc::Machine& m, const std::vector<std::string>& args) {
  colat::ColatCommand cmd;
  try {
    cmd = colat::parseColatCommand(args);
  } catch (const colat::SortError& e) {
    *m.err << "COLAT: " << sentence(e.what()) << "\n" << colat::UsageText << "\n";
    return BadCommand;
  }
  try {
    colat::SortStats stats = sortFile(m, cmd);
    if (!cmd.quiet)
      *m.out << "COLAT: " << stats.records << (stats.records == 1 ? " record" : " records")
             << " of " << cmd.input << " sorted into " << cmd.output << ".\n";
  } catch (const colat::SortError& e) {
    return failed(m, e.what(), cmd.output);
  } catch (const pc::FileFault& f) {
    return failed(m, f.message(), cmd.output);
  } catch (const std::bad_alloc&) {
    return failed(m, "Not enough memory", cmd.output);
  }
  m.out->flush();
  return 0;
}
