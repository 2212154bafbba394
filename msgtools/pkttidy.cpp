// PKTTIDY: the host starts it after sending an offline-mail packet, with the
// word SUCCESS when the transfer went through. It deletes the packet and the
// control file PKTTIDY.DAT and, on success, stores the pointers that the
// packet carried in every message base that the control file lists. Its few
// lines go to standard output: it has no screen of its own.
#include <string>
#include <vector>

#include "lib/file_services.h"
#include "lib/strings.h"
#include "msgtools/message_records.h"
#include "msgtools/pkttidy_bases.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace {

// Also for a control file outside the format: as with none, nothing is done.
constexpr int kNoControlFile = 1;
constexpr int kControlFileKept = 255;
// A base or the packet that could not be changed: everything kept for a rerun.
constexpr int kStopped = 1;

void Say(pc::Machine& m, const std::string& line) { *m.out << line << "\r\n" << std::flush; }

// The control file's bytes; false when it cannot be opened or read.
bool ReadControlFile(pc::Machine& m, std::string& bytes) {
  int error = 0;
  const auto file = m.dos.open(korven::kPktTidyName, pc::Access::Read, pc::Share::Shared, error);
  if (!file) return false;
  bytes.clear();
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    if (file->read(buffer, sizeof buffer, got) != 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

// The name ends at its first NUL, as a terminated string does.
std::string PacketName(const korven::PktTidyControl& control) {
  const std::string& name = control.PktFileName();
  return name.substr(0, name.find('\0'));
}

}  // namespace

int run_pkttidy(pc::Machine& m, const std::vector<std::string>& args) {
  using namespace korven;
  std::string bytes;
  if (!ReadControlFile(m, bytes)) {
    Say(m, "PKTTIDY.DAT file not found");
    return kNoControlFile;
  }
  // A control file outside the format could name any file or base: nothing
  // of it is acted on, and it stays for the operator to look at.
  PktTidyControl control;
  if (const PktTidyFault fault = PktTidyControl::Parse(bytes, control);
      fault != PktTidyFault::None) {
    Say(m, PktTidyFaultText(fault) + "; nothing changed.");
    return kNoControlFile;
  }

  // The packet and the control file go only once every base is updated, so
  // a run that stops keeps both, and the same command can be run again.
  try {
    if (args.empty() || Upper(args[0]) != "SUCCESS") {
      Say(m, "Failure indication");
    } else {
      Say(m, "Successful indication");
      // Entry 0 is read with the others but never applied.
      for (std::size_t k = 1; k < control.Entries().size(); ++k)
        ApplyPktTidyEntry(m, control.ForSysop(), control.Entries()[k]);
    }
    // A packet that is not there is already gone; one that may not be
    // deleted (held, read-only, a directory) is a stop.
    int result = 0;
    DeleteFile(m, PacketName(control), result);
    if (result != 0 && result != pc::doserr::FileNotFound && result != pc::doserr::PathNotFound)
      throw pc::FileFault{result, PacketName(control), "delete"};
  } catch (const pc::FileFault& fault) {
    Say(m, fault.message() + "  PKTTIDY.DAT and the packet are kept.");
    return kStopped;
  }
  int result = 0;
  DeleteFile(m, std::string(kPktTidyName), result);
  if (result == 0) return 0;
  Say(m, pc::FileFault{result, std::string(kPktTidyName), "delete"}.message());
  return kControlFileKept;
}
