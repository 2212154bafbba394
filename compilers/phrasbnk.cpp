// PHRASBNK: the start-up through the console unit, the conversion, the
// summary and the copies.
#include "compilers/phrasbnk.h"

#include <vector>

#include "lib/startup.h"
#include "platform/machine.h"

namespace korven::phrasbnk {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kRwPath = 28, kCopyPath = 92;
constexpr int kTitleFg = 116, kTitleBg = 117;

uint8_t ColourByte(const Config& cfg, int line) { return static_cast<uint8_t>(cfg.Integer(line)); }
std::string LineText(const Config& cfg, int line) { return cfg.Text(line).substr(0, kMostLine); }

std::string CountText(uint32_t v, int width) {
  return console_unit::TrimLeading(console_unit::FormatCount(static_cast<int32_t>(v), width));
}

// The line is printed only when CopyFileOrHalt returns, so a copy that stops the program is never
// reported as made.
void CopyWithLine(console_unit::ConsoleUnit& unit, const std::string& source,
                  const std::string& target) {
  unit.CopyFileOrHalt(source, target);
  unit.machine().con.printLine(source + " copied to " + target + ".");
}
}  // namespace

Settings ReadSettings(console_unit::ConsoleUnit& unit) {
  Settings s;
  const Config cfg =
      RunStartup(unit.machine(), StartupRowFor(kProgram), [&](int number, Config& c) {
        // Each colour pair is used at its second line, when both halves have been read. The
        // colours are set before the clear so that the cleared screen takes them.
        if (number == kTextBg) {
          s.textFg = ColourByte(c, kTextFg);
          s.textBg = ColourByte(c, kTextBg);
          unit.SetColors(s.textFg, s.textBg);
          unit.machine().con.cls();
        } else if (number == kTitleBg) {
          s.titleFg = ColourByte(c, kTitleFg);
          s.titleBg = ColourByte(c, kTitleBg);
          unit.DrawTitleBar(std::string(kProgram), s.titleFg, s.titleBg);
          // The title bar has colours of its own; what is printed after it needs the text pair
          // again.
          unit.SetColors(s.textFg, s.textBg);
        }
      });
  s.rwPath = LineText(cfg, kRwPath);
  s.copyPath = LineText(cfg, kCopyPath);
  return s;
}

}  // namespace korven::phrasbnk

int run_phrasbnk(pc::Machine& m, const std::vector<std::string>&) {
  using namespace korven::phrasbnk;
  korven::console_unit::ConsoleUnit unit(m);
  const std::string program(kProgram), output(kOutput);
  // Both files are checked before the cursor is hidden, so a stop for a missing one has no cursor
  // to give back.
  unit.RequireFileOrHalt("KORVEN.CFG", program);
  unit.RequireFileOrHalt(std::string(kSource), program);
  // The shape must be saved before the cursor is hidden, for RestoreCursor to have it on either
  // way out.
  unit.SaveCursorShape();
  unit.SetCursorVisible(false, 0, 0);
  try {
    const Settings s = ReadSettings(unit);
    // kHubHome has no closing backslash and gets one here; the configured paths are joined as they
    // stand and must bring their own.
    const std::string hubCopy = std::string(kHubHome) + "\\" + output;
    // What a killed run left beside the files this run replaces.
    for (const std::string& beside : {output, hubCopy, s.copyPath + output})
      m.dos.removeStaleTemporaries(beside);
    const Converted c = Convert(unit, s);

    unit.SetColors(s.textFg, s.textBg);
    m.con.newline();
    // For the two lines Hello and World this reports 10 bytes in 2 lines and an output of 2 * 80 =
    // 160 bytes: line ends aren't counted, the padding is.
    m.con.printLine(CountText(c.bytes, 6) + " bytes in " + CountText(c.lines, 5) +
                    " lines converted to " + output + " @ " + CountText(c.outputSize, 7) +
                    " bytes.");
    m.con.newline();

    // Both copies take RW_path's file, which the host reads, wherever this ran.
    const std::string built = s.rwPath + output;
    if (korven::console_unit::DirFound(m, std::string(kHubHome)))
      CopyWithLine(unit, built, hubCopy);
    // With equal paths the source and the target would be the same file.
    if (s.copyPath != s.rwPath) CopyWithLine(unit, built, s.copyPath + output);
  } catch (...) {
    // Every stop on the way, the configuration's own included, gives the
    // cursor back: the unit hid it above.
    unit.RestoreCursor();
    // Passed on unchanged, so the caller still sees which stop it was.
    throw;
  }
  for (int i = 0; i < 3; ++i) m.con.newline();
  unit.RestoreCursor();
  return 0;
}
