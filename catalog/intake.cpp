// INTAKE: appends catalogue entries for the files that a mask, or each mask
// of a file of masks, matches to the intake file in the data directory.
#include "catalog/intake.h"

#include <limits>

#include "catalog/catalog_records.h"
#include "lib/command_line.h"
#include "lib/file_names.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"

namespace korven::intake {

namespace {

constexpr int kTextFg = 14, kTextBg = 15, kDataDir = 28;
struct Job {
  pc::Machine& m;
  // What the run appends, written in one piece at its end: a write that
  // fails then adds nothing, rather than part of the entries.
  std::string appended;
  EchoWindow& window;
  void Append(const std::string& line) { appended += line + "\r\n"; }
};

constexpr uint32_t kLargestSize = std::numeric_limits<uint32_t>::max();

// A search gives a file too large for its 32-bit size field that field's
// largest value; only the file itself can tell it from one of exactly that size.
bool LargerThanSizeField(pc::Machine& m, const std::string& mask, const FoundFile& found) {
  if (found.size != kLargestSize) return false;
  int error = 0;
  const auto file = m.dos.open(std::string(DirectoryPart(mask)) + found.name, pc::Access::Read,
                               pc::Share::Shared, error);
  return file && file->size() > int64_t(kLargestSize);
}

void WriteEntry(Job& job, const DirSearch& dta, const std::string& mask) {
  const FoundFile found = TakeFound(dta);
  const std::string lines[] = {EntryLine(found), std::string(kIntakeDescriptionLine)};
  for (const std::string& line : lines) job.Append(line);
  for (const std::string& line : lines) job.window.Echo(job.m, line);
  if (LargerThanSizeField(job.m, mask, found))
    job.window.Echo(job.m,
                    found.name + " is larger than " + std::to_string(kLargestSize) + " bytes.");
}

void AddEntriesOf(Job& job, const std::string& mask) {
  DirSearch dta;
  int result = 0;
  FindFirst(job.m, dta, mask, 0, result);
  if (result != 0) {
    for (const std::string& line : IntakeNoMatchLines(mask)) job.Append(line);
    return;
  }
  while (result == 0) {
    WriteEntry(job, dta, mask);
    FindNext(job.m, dta, result);
  }
}

void AddEntriesOfMaskFile(Job& job, const std::string& maskFile) {
  pc::TextReader in(job.m.dos, maskFile);
  std::string line;
  while (in.readLine(line))
    for (const std::string& mask : MaskFileItems(line)) AddEntriesOf(job, mask);
}

}  // namespace

}  // namespace korven::intake

int run_intake(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  using namespace korven::intake;
  const std::string program(kProgram);
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  const std::string rwPath = cfg.Prefix(kDataDir);

  Command command;
  if (!CommandFromWords(CommandWords(CommandTail(args)), command)) {
    m.con.newline();
    m.con.beep();
    m.con.printLine(std::string(kTooManyArguments));
    return 0;
  }
  // Joined to the data directory, anything but a bare name could write
  // elsewhere: another directory, another drive, or a device.
  if (!IsBareFileName(command.intakeName))
    OrderlyStop(m, "Intake file " + command.intakeName + " is not a plain file name.  " +
                       program + " terminated.",
                kFileFailureStatus);
  // "@" alone names a file of masks too, one without a name, which is not there.
  const bool fromMaskFile = !command.mask.empty() && command.mask[0] == '@';
  const std::string maskFile = MaskFileName(command.mask);
  if (fromMaskFile) RequireFile(m, maskFile, program);

  EchoWindow window;
  window.Draw(m, cfg.Integer(kTextFg), cfg.Integer(kTextBg));
  try {
    // Unshared: a second writer appending at the same time would write over
    // what this run appends.
    pc::TextWriter intake(m.dos, rwPath + command.intakeName, pc::TextWriter::Mode::Append,
                          pc::Share::Exclusive);
    Job job{m, {}, window};
    if (fromMaskFile)
      AddEntriesOfMaskFile(job, maskFile);
    else
      AddEntriesOf(job, command.mask);
    intake.write(job.appended);
    intake.close();
  } catch (const pc::FileFault& fault) {
    // Below the window, where the completion line goes: at row 12 the
    // message would run through the window's frame.
    m.con.beep();
    m.con.locate(kCompletedRow, 1);
    m.con.printLine(fault.message() + "  " + program + " terminated.");
    m.exit(kFileFailureStatus);
  }
  m.con.locate(kCompletedRow, 1);
  m.con.printLine(std::string(kCompleted));
  return 0;
}
