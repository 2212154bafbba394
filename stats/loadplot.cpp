// LOADPLOT: the data file and the optional configuration, the frame, one
// pass over the samples, the chart, a key, and back to text mode.
#include "stats/loadplot.h"

#include "lib/keyboard_mouse_sound.h"
#include "lib/standard_stop.h"
#include "lib/startup.h"
#include "membmgr/user_log_lines.h"
#include "platform/files.h"

namespace korven::loadplot {

namespace {

constexpr int kTextFgLine = 14, kTextBgLine = 15;
constexpr int kMessageRow = 12, kReadingRow = 13, kReadingColumn = 30;

struct ChartColours {
  int fg = kDefaultFg, bg = kDefaultBg;
};

ChartColours ReadColours(pc::Machine& m) {
  const Config cfg = RunStartup(m, StartupRowFor(kProgram));
  if (cfg.LinesRead() == 0) return {};  // no KORVEN.CFG: the defaults, not an error
  return {cfg.Integer(kTextFgLine), cfg.Integer(kTextBgLine)};
}

// The graphics screen shows no text cursor; the text mode has it again.
void GraphicsMode(pc::Machine& m, pc::Graphics& g, const ChartColours& c) {
  g.enter(c.fg, c.bg);
  m.con.showCursor(false);
}

void TextMode(pc::Machine& m, const ChartColours& c, bool border) {
  m.con.color(c.fg, c.bg);
  if (border) m.con.border(c.bg);
  m.con.cls();
  m.con.showCursor(true);
}

// The graphics screen for the run. Any way out that has not left it already
// (a stop, a fault, an ended input) leaves it without writing the picture.
struct Screen {
  explicit Screen(pc::Machine& machine) : m(machine), g(machine.graphics) {}
  ~Screen() {
    if (g.active()) g.leave(false);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  pc::Machine& m;
  pc::Graphics& g;
};

[[noreturn]] void BadLine(pc::Machine& m, pc::Graphics& g, const ChartColours& c,
                          const std::string& message) {
  g.leave(false);
  TextMode(m, c, false);
  OrderlyStop(m, message + "  " + std::string(kProgram) + " terminated.");
}

[[noreturn]] void TooMany(pc::Machine& m, pc::Graphics& g, const ChartColours& c,
                          const std::string& name) {
  Chirp(m);
  g.leave(false);
  TextMode(m, c, false);
  m.con.locate(kMessageRow, 1);
  m.con.printLine(TooManyMessage(name));
  m.con.printLine(std::string(kTrimAdvice));
  m.exit(0);
}

Samples ReadSamples(pc::Machine& m, pc::Graphics& g, const ChartColours& c, pc::TextReader& in,
                    const std::string& name) {
  Samples s;
  std::string line;
  for (int number = 1; in.readLine(line); ++number) {
    UsageSample sample;
    const SampleStatus status = ParseUsageSample(line, sample);
    if (status == SampleStatus::Blank) continue;
    if (s.count() == kMaxSamples) TooMany(m, g, c, name);
    const std::string where = "Line " + std::to_string(number) + " of " + name;
    if (status == SampleStatus::MissingCount) BadLine(m, g, c, where + " holds no user count.");
    if (status == SampleStatus::CountTooLarge)
      BadLine(m, g, c, where + " holds a user count out of range.");
    if (status == SampleStatus::CountNotANumber)
      BadLine(m, g, c, where + " holds a user count that is not a number.");
    s.Add(sample.date, sample.users);
  }
  return s;
}

void Run(pc::Machine& m, const std::vector<std::string>& args) {
  const std::string name = DataFileName(args);
  RequireFile(m, name, std::string(kProgram));
  const ChartColours colours = ReadColours(m);

  Screen screen(m);
  pc::Graphics& g = screen.g;
  GraphicsMode(m, g, colours);
  DrawFrame(g);
  Samples samples;
  {
    pc::TextReader in(m.dos, name, kUnshared);
    g.locate(kReadingRow, kReadingColumn);
    g.print(std::string(kReadingMessage));
    samples = ReadSamples(m, g, colours, in, name);
  }
  g.locate(kReadingRow, kReadingColumn);
  ClearToEol(g);
  Scale(samples);
  DrawChart(g, samples);

  g.writePicture();  // the picture is there to look at while the program waits
  m.holdFinalScreen();
  m.con.readKeyChars();
  const bool written = g.leave();
  TextMode(m, colours, true);
  if (!written)
    OrderlyStop(m, std::string(kProgram) + " couldn't save its graph: " + g.error() + ".", 1);
  if (!g.outputFile().empty()) m.afterwards.push_back("The graph is in " + g.outputFile() + ".");
}

}  // namespace

}  // namespace korven::loadplot

int run_loadplot(pc::Machine& m, const std::vector<std::string>& args) {
  korven::loadplot::Run(m, args);
  return 0;
}
