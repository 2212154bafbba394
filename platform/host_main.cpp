#include "platform/host_main.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>

#include "platform/descriptor_input.h"
#include "platform/screen_dump.h"
#include "platform/settings_check.h"

namespace pc {

namespace {
// A standard descriptor that the caller left closed would go to the first
// file the program opens: keys would be read from a data file, or messages
// and the final screen written into one. Each closed one becomes /dev/null,
// so a missing input is an input that has ended.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int nul = open("/dev/null", O_RDWR);
    if (nul >= 0 && nul != fd) {
      dup2(nul, fd);
      close(nul);
    }
  }
}

// A run takes and gives back buffers of up to megabytes (read-ahead blocks,
// text chunks, sort runs, report lines). Kept in the heap when given back,
// the memory is taken again without the system mapping fresh pages, so each
// page costs one fault a run instead of one each time it is taken.
void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
}  // namespace

int hostMain(int argc, char** argv, ProgramFn fn, ProgramKind kind) {
  // A filter (the sort) takes and gives back memory of its input's size:
  // kept, it would only add to its peak.
  if (kind == ProgramKind::Screen) KeepFreedMemory();
  const bool inputClosed = fcntl(0, F_GETFD) == -1 && errno == EBADF;
  OpenClosedStandardDescriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::string bad = malformedSetting(); !bad.empty()) {
    std::fprintf(stderr, "%s\n", bad.c_str());
    return 2;
  }
  Machine m(MachineOptions::fromEnvironment());
  if (kind == ProgramKind::Stream) {
    // A closed or unreadable input is a failed read for a filter, never an
    // empty input.
    DescriptorInput input(inputClosed ? -1 : 0);
    std::istream in(&input);
    m.in = &in;
    return runProgram(m, fn, args);
  }

  if (isatty(0) && isatty(1)) {
    std::string error;
    Terminal t = openTerminal(m.mem, m.bios, error);
    if (!t.display) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    m.setKeys(std::move(t.keys));
    m.attachDisplay(std::move(t.display));
  } else {
    m.setKeys(makePipeKeys(0));
  }

  const int code = runProgram(m, fn, args);
  m.printer.close();
  if (m.display()) {
    m.display()->finish();
  } else {
    const std::string text = m.finalScreenText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  for (const std::string& line : m.afterwards) std::fprintf(stderr, "%s\n", line.c_str());
  if (const char* dump = std::getenv("KORVEN_SCREEN_DUMP"); dump && *dump) {
    std::ofstream(dump, std::ios::binary) << screenDump(m.mem, m.bios);
  }
  return code;
}

}  // namespace pc
