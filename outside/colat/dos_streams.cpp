#include "outside/colat/dos_streams.h"

namespace colat {

std::size_t DosFileSource::read(char* buf, std::size_t n) {
  std::size_t got = 0;
  if (int error = file_.read(buf, n, got)) throw pc::FileFault{error, name_, "read"};
  return got;
}

void DosFileSink::write(const char* data, std::size_t n) {
  while (n > 0) {
    std::size_t put = 0;
    int error = file_.write(data, n, put);
    if (error || put == 0) throw pc::FileFault{error ? error : pc::doserr::DiskFull, name_, "write"};
    data += put;
    n -= put;
  }
}

}  // namespace colat
