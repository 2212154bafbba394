#include "platform/machine.h"

#include <cstdlib>

#include "platform/graphics_machine.h"
#include "platform/numbers.h"
#include "platform/screen_dump.h"

namespace pc {

namespace {
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

MachineOptions MachineOptions::fromEnvironment() {
  MachineOptions o;
  const std::string video = env("KORVEN_VIDEO");
  o.mono = video == "mono" || video == "MONO";
  const std::string clock = env("KORVEN_CLOCK");
  if (!clock.empty()) o.clock = Clock::parse(clock);
  o.dos = Dos::optionsFromEnvironment();
  o.printer = env("KORVEN_PRINTER");
  o.suiteBinDir = defaultSuiteBinDir();
  return o;
}

// Members are built in the order the class declares them, so dos is ready before printer, shell
// and graphics, which take it here.
Machine::Machine(MachineOptions options)
    : clock(options.clock ? Clock(*options.clock) : Clock()),
      dos(options.dos),
      printer(options.printer, dos.linuxCwd() + "/LPT1.TXT"),
      shell(dos, options.suiteBinDir),
      graphics(GraphicsFileFor(dos), &mem, &bios) {
  bios.initVideo(options.mono);
  dos.setPrinter(&printer);
  dos.consoleOut = [this](const std::string& s) { con.print(s); };
  bios.onBell = [this] { speaker.beep(); };
}

Machine::~Machine() = default;

void Machine::attachDisplay(std::unique_ptr<Display> d) {
  display_ = std::move(d);
  if (!display_) return;
  // The hooks capture this plain pointer, while display_ keeps the ownership.
  Display* disp = display_.get();
  kbd.beforeWait = [disp] { disp->refresh(true); };
  mem.onVideoWrites = [disp] { disp->refresh(false); };
  dos.setIoHook([disp] { disp->refresh(false); });
  speaker.onBell = [disp] { disp->bell(); };
  shell.beforeChild = [disp] { disp->suspend(); };
  shell.afterChild = [disp] { disp->resume(); };
  shell.childGetsTerminal = true;
}

// Unwinds the program's frames up to runProgram, which returns the code.
void Machine::exit(int code) { throw ProgramExit{code}; }

void Machine::holdFinalScreen() { heldScreen_ = screenText(mem, bios); }

std::string Machine::finalScreenText() const {
  return heldScreen_ ? *heldScreen_ : screenText(mem, bios);
}

int runProgram(Machine& m, ProgramFn fn, const std::vector<std::string>& args) {
  try {
    return fn(m, args);
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const InputEnded&) {
    *m.err << "The input ended while the program was waiting for a key.\n";
    return 3;
  } catch (const FileFault& f) {
    m.con.beep();
    m.con.newline();
    m.con.printLine(f.message());
    return 1;
  } catch (const NumberOverflow& o) {
    m.con.beep();
    m.con.newline();
    // realText starts with a blank or a minus sign, so no space follows the colon: 40000 prints as
    // "field: 40000."
    m.con.printLine("A number does not fit its field:" + realText(float(o.value)) + ".");
    return 1;
  }
}

}  // namespace pc
