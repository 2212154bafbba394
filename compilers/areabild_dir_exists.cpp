// The directory test: a change into the directory and back again.
#include <algorithm>
#include <cctype>

#include "compilers/areabild.h"

namespace korven::areabild {

namespace {
constexpr std::size_t kMostPath = 66;
}

void DirExists(pc::Machine& m, const std::string& path, int& result) {
  result = 0;
  if (path.empty()) return;
  const std::string text = path.substr(0, std::min(path.find('\0'), kMostPath));
  const int drive = m.dos.currentDrive();
  // A bare "C:" is too short to switch the drive; in "c:\X" the letter gives drive 2.
  if (text.size() >= 3 && text[1] == ':')
    m.dos.setCurrentDrive(std::toupper(static_cast<unsigned char>(text[0])) - 'A');
  // Read after the drive change, so that it is the tested drive's directory. It is put back before
  // the old drive returns, because the path used for that names no drive.
  const std::string dir = m.dos.currentDir();
  if (m.dos.changeDir(text) == 0) result = -1;
  m.dos.changeDir("\\" + dir);
  m.dos.setCurrentDrive(drive);
}

}  // namespace korven::areabild
