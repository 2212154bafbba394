#include "platform/host_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/screen_dump.h"

namespace pc {

int hostMain(int argc, char** argv, ProgramFn fn, ProgramKind kind) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* clockSetting = std::getenv("KORVEN_CLOCK");
  if (clockSetting && *clockSetting && !Clock::parse(clockSetting)) {
    std::fprintf(stderr, "KORVEN_CLOCK must be of the form YYYY-MM-DD HH:MM:SS (it is \"%s\").\n",
                 clockSetting);
    return 2;
  }
  Machine m(MachineOptions::fromEnvironment());
  if (kind == ProgramKind::Stream) return runProgram(m, fn, args);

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
    const std::string text = screenText(m.mem, m.bios);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (const char* dump = std::getenv("KORVEN_SCREEN_DUMP"); dump && *dump) {
    std::ofstream(dump, std::ios::binary) << screenDump(m.mem, m.bios);
  }
  return code;
}

}  // namespace pc
