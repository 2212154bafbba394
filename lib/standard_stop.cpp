#include "lib/standard_stop.h"

#include "platform/files.h"

#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kMessageRow = 12;
}

void RequireFile(pc::Machine& m, const std::string& file, const std::string& program) {
  int error = pc::doserr::FileNotFound;
  if (!file.empty() && m.dos.open(file, pc::Access::Read, pc::Share::Shared, error)) return;
  // A file that is there but cannot be opened (another program holds it, or
  // the name is a directory) is no missing file: a run that took it for one
  // would go on as if the board had none, so it stops as a failed open.
  if (error != pc::doserr::FileNotFound && error != pc::doserr::PathNotFound)
    FileFaultStop(m, pc::FileFault{error, file, "open"}, program, 1);
  OrderlyStop(m, "File " + file + " couldn't be found!  " + program + " terminated.");
}

void OrderlyStop(pc::Machine& m, const std::string& message, int exitCode) {
  m.con.beep();
  m.con.locate(kMessageRow, 1);
  m.con.printLine(message);
  // This call must not return, because the function is declared noreturn.
  m.exit(exitCode);
}

void FileFaultStop(pc::Machine& m, const pc::FileFault& fault, const std::string& program,
                   int exitCode) {
  OrderlyStop(m, fault.message() + "  " + program + " terminated.", exitCode);
}

void FileFaultStopHere(pc::Machine& m, const pc::FileFault& fault, const std::string& program,
                       int exitCode) {
  m.con.beep();
  if (m.con.col() != 1) m.con.newline();
  m.con.printLine(fault.message() + "  " + program + " terminated.");
  m.exit(exitCode);
}

}  // namespace korven
