/*
 * Adapts DOS files to the sort's sources; a nonzero error code from a read becomes an exception.
 */
#include "outside/colat/dos_streams.h"

namespace colat {

std::size_t DosFileSource::read(char* buf, std::size_t n) {
  std::size_t got = 0;
  if (int error = file_.read(buf, n, got)) throw pc::FileFault{error, name_, "read"};
  return got;
}

bool DosTextLines::next(std::string_view& record) {
  return reader_.readLine(record);
}

}  // namespace colat
