// The conversion of TAVTEXT and its progress bar.
#include <algorithm>
#include <cmath>
#include <memory>

#include "compilers/phrasbnk.h"
#include "compilers/text_line_record.h"
#include "platform/machine.h"

namespace korven::phrasbnk {

namespace {
constexpr int kBarRow = 3, kBarCells = 69, kLastColumn = 80;
constexpr int kFirstBarColumn = kLastColumn - kBarCells + 1;
constexpr char kEmptyCell = '\xB0', kFullCell = '\xDB';
constexpr uint32_t kLinesPerUpdate = 50;
constexpr std::size_t kBufferBytes = 65535;

// The bar's cells go through console output, in the bar's colours, from the
// bar's next column on.
class Bar {
 public:
  Bar(console_unit::ConsoleUnit& unit, const Settings& s) : m_(unit.machine()) {
    m_.con.locate(kBarRow, 1);
    m_.con.print("Converting ");
    next_ = m_.con.col();
    unit.SetColors(s.titleBg, s.titleFg);
    m_.con.print(std::string(kBarCells, kEmptyCell));
  }
  // Full cells up to column last, none when the bar is already past it.
  void FillTo(int last) {
    last = std::min(last, kLastColumn);
    m_.con.locate(kBarRow, next_);
    if (last < next_) return;
    m_.con.print(std::string(std::size_t(last - next_ + 1), kFullCell));
    next_ = last + 1;
  }

 private:
  pc::Machine& m_;
  int next_ = kFirstBarColumn;
};
}  // namespace

Converted Convert(console_unit::ConsoleUnit& unit, const Settings& s) {
  pc::Machine& m = unit.machine();
  const std::string source(kSource), output(kOutput);
  const uint32_t sourceSize = console_unit::FileSizeOf(m, source);
  pc::TextReader in(m.dos, source);
  // Only a copy target has status 2; the program's own output failing is a
  // failed file operation like any other.
  auto unwritable = [&](const pc::FileFault& f) {
    unit.Halt({"", "I can't create " + output + "!", f.message(), ""}, 1);
  };
  pc::FileFault fault;
  std::unique_ptr<pc::ReplacingWriter> out = console_unit::CreateReplacement(m, output, fault);
  if (!out) unwritable(fault);

  Bar bar(unit, s);
  Converted c;
  std::string line, pending;
  try {
    while (in.readLine(line)) {
      if (line.size() > kMostLine) line.resize(kMostLine);
      ++c.lines;
      c.bytes += uint32_t(line.size());
      pending += TextLineRecord::FromLine(line).Bytes();
      if (pending.size() + TextLineRecord::kLength > kBufferBytes) {
        out->write(pending);
        pending.clear();
      }
      if (c.lines % kLinesPerUpdate == 0 && sourceSize > 0) {
        const long v = std::lround(double(c.bytes) * kBarCells / sourceSize);
        bar.FillTo(kFirstBarColumn - 1 + int(std::min<long>(v, kBarCells)));
      }
    }
    out->write(pending);
    out->commit();
  } catch (const pc::FileFault& f) {
    if (f.name != output) throw;  // a read fault of TAVTEXT: the runtime's stop
    unwritable(f);
  }
  c.outputSize = console_unit::FileSizeOf(m, output);
  bar.FillTo(kLastColumn);
  return c;
}

}  // namespace korven::phrasbnk
