/*
 * Reads a configuration file into a Config, one line at a time, until the stop rule or the end of
 * the file. Each line is kept first, then shown to the hook, then tested by RuleStopsAfter, so
 * hook and rule both see a Config that already holds it.
 */
#include "lib/config_reader.h"

#include <memory>

#include "lib/file_services.h"
#include "lib/standard_stop.h"
#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kPathsFileLine = 148;

std::string Lines(int n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }

// Asked only after a line is kept, so a FixedCount of 0 still reads one line. ToEofStopAfter with
// a number that the file never reaches reads to the end without a stop.
bool RuleStopsAfter(pc::Machine& m, const StopRule& rule, int number, const Config& cfg) {
  switch (rule.kind) {
    case StopRule::Kind::FixedCount: return number >= rule.line;
    case StopRule::Kind::ToEofStopAfter: return number == rule.line;
    case StopRule::Kind::ToEofStopAt148:
      return number == kPathsFileLine && FileThere(m, cfg.Path(kPathsFileLine));
  }
  return true;
}
}  // namespace

Config ReadConfig(pc::Machine& m, const std::string& file, const std::string& program,
                  pc::Share share, StopRule rule, const LineHook& onLine) {
  Config cfg(&m, file, program);
  std::unique_ptr<pc::TextReader> opened;
  try {
    opened = std::make_unique<pc::TextReader>(m.dos, file, share);
  } catch (const pc::FileFault& fault) {
    // Held by another program (an unshared open refused): the program's
    // orderly stop, not a crash.
    FileFaultStop(m, fault, program, 1);
  }
  pc::TextReader& in = *opened;
  for (int number = 1;; ++number) {
    std::string text;
    if (!in.readLine(text)) {
      if (rule.kind == StopRule::Kind::FixedCount)
        OrderlyStop(m, file + " has only " + Lines(number - 1) + "; " + program + " needs " +
                           std::to_string(rule.line) + ".");
      break;
    }
    cfg.Keep(number, std::move(text));
    if (onLine) onLine(number, cfg);
    if (RuleStopsAfter(m, rule, number, cfg)) break;
  }
  return cfg;
}

}  // namespace korven
