// TailCut: copies standard input to standard output without its Ctrl-Z
// (end-of-file mark) bytes. Data only: it never touches the screen.
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {
constexpr std::size_t kInBuffer = 512, kOutBuffer = 1024;
constexpr char kEndOfFileMark = 0x1A;
}  // namespace

int run_tailcut(pc::Machine& m, const std::vector<std::string>&) {
  *m.err << "TailCut - copies its input without end-of-file marks\r\n" << std::flush;
  char in[kInBuffer];
  char out[kOutBuffer];
  std::size_t held = 0;
  for (;;) {
    m.in->read(in, kInBuffer);
    const std::streamsize got = m.in->gcount();
    if (m.in->bad()) return 1;
    if (got == 0) {
      if (held) m.out->write(out, std::streamsize(held));
      m.out->flush();
      return 0;
    }
    for (std::streamsize i = 0; i < got; ++i) {
      if (in[i] == kEndOfFileMark) continue;
      out[held++] = in[i];
      if (held == kOutBuffer) {
        m.out->write(out, kOutBuffer);
        held = 0;
      }
    }
  }
}
