// The compiled help copied where the host reads it: line 110's directory,
// then C:\HUBHOME\ when that already holds this help.
#include "catalog/print_line_stop.h"
#include "compilers/guidepak.h"
#include "lib/file_services.h"

namespace korven::guidepak {

bool CopyWithReport(pc::Machine& m, PrintLine& out, const std::string& source,
                    const std::string& dest, std::string_view end) {
  int result = 0;
  CopyFile(m, source, dest, result);
  const std::string what = result == 0 ? " copied to " : " could not be copied to ";
  PrintScrollLine(m, out, source + what + dest + std::string(end));
  return result == 0;
}

bool CopyCompiled(pc::Machine& m, const Settings& s, const HelpNames& names, PrintLine& out) {
  const std::string compiled[] = {names.index(), names.lines()};
  bool copied = true;
  for (const std::string& name : compiled)
    copied &= CopyWithReport(m, out, name, s.helpCopyPath + name, ".");

  const std::string hub(kHubHome);
  if (!FileThere(m, hub + names.index())) return copied;
  bool toHub = true;
  for (const std::string& name : compiled) toHub &= CopyWithReport(m, out, name, hub + name, ".");
  // The files beside the source go only once both reached C:\HUBHOME\, and
  // never when they are themselves one of the copies (a directory named
  // twice another way): that would delete the copy the host reads.
  if (!toHub) return false;
  for (const std::string& name : compiled) {
    if (m.dos.sameFile(name, hub + name) || m.dos.sameFile(name, s.helpCopyPath + name)) continue;
    int result = 0;
    DeleteFile(m, name, result);
    if (result != 0 && result != pc::doserr::FileNotFound)
      StopBelowPrintLines(m, out,
                          name + " couldn't be deleted after its copy to " + hub + ".  " +
                              std::string(kProgram) + " terminated.",
                          1);
  }
  return copied;
}

}  // namespace korven::guidepak
