// COLAT: sorts a file of fixed-length records or of text lines on byte keys
// into a new file. The output appears only when it is complete: it is written
// beside its target and renamed into place, so a failed sort leaves an older
// output whole and no partial one; it is on disk before the rename, unless
// the program that started the sort flushes what it keeps. The input is only
// read, in shared mode, so that a host node holding it open is not refused
// meanwhile.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "outside/colat/colat_command.h"
#include "outside/colat/dos_streams.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/key_index_sort.h"
#include "outside/colat/line_index_sort.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/sort_memory.h"
#include "outside/colat/sort_error.h"
#include "platform/machine.h"

namespace {

constexpr int BadCommand = 1, SortFailed = 2;

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Runs sort(sink, scratchDir) into the output, which appears when complete.
template <class Sort>
colat::SortStats sortInto(pc::Machine& m, const colat::ColatCommand& cmd, Sort sort) {
  // Scratch runs go beside the output, where its space is.
  pc::Dos::Resolved target = m.dos.resolve(cmd.output);
  const std::string scratchDir =
      target.path.empty() ? m.dos.linuxCwd() : directoryOf(target.path);
  const char* callerFlushes = std::getenv(colat::CallerFlushesSetting);
  pc::ReplacingWriter writer(m.dos, cmd.output,
                             callerFlushes && *callerFlushes ? pc::ReplacingWriter::Commit::Unflushed
                                                             : pc::ReplacingWriter::Commit::Flushed);
  colat::ReplacingSink sink(writer);
  colat::SortStats stats = sort(sink, scratchDir);
  writer.commit();
  return stats;
}

colat::SortStats sortInto(pc::Machine& m, const colat::ColatCommand& cmd,
                          colat::RecordSource& records, const colat::SortLimits& limits) {
  return sortInto(m, cmd, [&](colat::ByteSink& sink, const std::string& scratchDir) {
    return colat::sortRecords(records, sink, cmd.spec, scratchDir, limits);
  });
}

colat::SortStats sortFile(pc::Machine& m, const colat::ColatCommand& cmd,
                          const colat::SortLimits& limits) {
  int error = 0;
  std::unique_ptr<pc::DosFile> in = m.dos.open(cmd.input, pc::Access::Read, pc::Share::Shared, error);
  if (!in) throw pc::FileFault{error, cmd.input, "open"};
  const auto bytes = static_cast<std::uint64_t>(in->size());
  if (cmd.spec.recordLength == 0) {
    if (!in->linuxPath().empty() && colat::mayIndexLines(cmd.spec, bytes))
      if (std::optional<colat::LineIndex> index = colat::indexLines(in->linuxPath(), bytes, cmd.spec))
        return sortInto(m, cmd, [&](colat::ByteSink& sink, const std::string&) {
          // An eighth of the input a window: the index beside it stays below
          // what the in-memory runs would take.
          const std::size_t window =
              std::min<std::size_t>(std::max<std::size_t>(bytes / 8, 4u << 20), limits.runBytes);
          return colat::sortByLineIndex(in->linuxPath(), std::move(*index), sink, cmd.spec, window);
        });
    pc::TextReader reader(std::move(in), cmd.input);
    colat::DosTextLines lines(reader);
    return sortInto(m, cmd, lines, limits);
  }
  if (!in->linuxPath().empty() && colat::suitsKeyIndexSort(cmd.spec, bytes))
    return sortInto(m, cmd, [&](colat::ByteSink& sink, const std::string&) {
      // A quarter of the input a window: four passes over it, from the page
      // cache, cost less than holding it; never less than one run's memory.
      const std::size_t window = std::max<std::size_t>(limits.runBytes, bytes / 4);
      return colat::sortByKeyIndex(in->linuxPath(), bytes, sink, cmd.spec, window);
    });
  if (!in->linuxPath().empty() && colat::suitsMappedKeySort(cmd.spec, bytes, limits.runBytes))
    if (const std::unique_ptr<colat::MappedFile> mapped = colat::MappedFile::map(in->linuxPath(), bytes))
      return sortInto(m, cmd, [&](colat::ByteSink& sink, const std::string&) {
        return colat::sortMappedByKeyIndex(*mapped, sink, cmd.spec, limits.ioBuffer, colat::sortThreads());
      });
  colat::DosFileSource source(*in, cmd.input);
  return sortInto(m, cmd, [&](colat::ByteSink& sink, const std::string& scratchDir) {
    return colat::sortFixedRecords(source, bytes, sink, cmd.spec, scratchDir, limits);
  });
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
  colat::SortLimits limits;
  try {
    limits = colat::limitsForThisMachine();
  } catch (const colat::SortError& e) {
    *m.err << "COLAT: " << sentence(e.what()) << "\n";
    return BadCommand;
  }
  try {
    colat::SortStats stats = sortFile(m, cmd, limits);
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
