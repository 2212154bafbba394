// LINESHAR: the pass over CALLERS with its spinner, then the result lines.
#include "stats/lineshar.h"

#include <optional>
#include <string_view>
#include <vector>

#include "compilers/console_unit.h"
#include "platform/machine.h"
#include "stats/host_logs.h"

namespace korven::lineshar {

namespace {
constexpr std::string_view kProgram = "LINESHAR";
constexpr std::string_view kCountMask = "#,###,###,###";
constexpr std::string_view kSpinner = "|/-\\";
constexpr uint32_t kLinesPerSpin = 300;
constexpr std::size_t kMostLine = 255;
constexpr int kLinesWidth = 10, kCountWidth = 12;

std::string CountText(int64_t v, int width) {
  return console_unit::TrimLeading(FormatCountPlain(v, width));
}
}  // namespace

// Digits go into the mask from the right, stepping over its commas; the places left unfilled are
// then cut from the front. 1234567 first makes "#,##1,234,567", then "1,234,567".
std::string FormatCountPlain(int64_t value, int width) {
  std::string digits = std::to_string(value);
  std::string out(kCountMask);
  for (std::size_t k = out.size(); k-- > 0 && !digits.empty();) {
    if (out[k] != '#') continue;
    out[k] = digits.back();
    digits.pop_back();
  }
  out.erase(0, out.find_first_not_of("#,"));
  return console_unit::PadLeft(out, width);
}

std::optional<char> SpinnerFor(uint32_t lines) {
  if (lines == 0 || lines % kLinesPerSpin != 0) return std::nullopt;
  return kSpinner[(lines / kLinesPerSpin - 1) % kSpinner.size()];
}

void CountLine(CallShares& shares, const std::string& line) {
  const std::optional<int> node = NodeDigit(line);
  if (!node) return;
  ++shares.calls;
  if (*node > shares.highestNode) shares.highestNode = *node;
  // A call with node 0 still counts in calls, so the printed shares can add up to less than 100.
  // NodeDigit yields a single digit, which keeps the index inside the ten counters.
  if (*node >= 1) ++shares.perNode[std::size_t(*node)];
}

}  // namespace korven::lineshar

int run_lineshar(pc::Machine& m, const std::vector<std::string>&) {
  using namespace korven::lineshar;
  korven::console_unit::ConsoleUnit unit(m);
  const std::string log(korven::kCallLogName);
  unit.RequireFileOrHalt(log, std::string(kProgram));
  unit.SaveCursorShape();
  unit.SetCursorVisible(false, 0, 0);

  CallShares shares;
  m.con.newline();
  m.con.print("Reading " + log + " ... ");
  // The place just after the message: the cursor returns here after each spinner character, so the
  // next one overwrites it.
  const int row = m.con.row(), col = m.con.col();
  try {
    pc::TextReader in(m.dos, log);
    std::string line;
    while (in.readLine(line)) {
      if (const std::optional<char> spin = SpinnerFor(++shares.lines)) {
        m.con.print(std::string(1, *spin));
        m.con.locate(row, col);
      }
      // The cut comes before the line is examined, so a node mark beyond character 255 isn't
      // counted.
      if (line.size() > kMostLine) line.resize(kMostLine);
      CountLine(shares, line);
    }
  } catch (const pc::FileFault& fault) {
    // A CALLERS that is a directory, or one another program holds, passes
    // the unit's existence test but cannot be read.
    unit.Halt({"", fault.message() + "  " + std::string(kProgram) + " terminated."}, 1);
  }

  // Back to column 1 of the message's row: the result line is longer than the message with its
  // spinner character and so covers both.
  m.con.locate(row, 1);
  m.con.printLine(std::to_string(shares.highestNode) + " nodes were found in " +
                  CountText(shares.lines, kLinesWidth) + " lines (" +
                  CountText(korven::console_unit::FileSizeOf(m, log), kCountWidth) +
                  " bytes) in " + log + ".");
  m.con.newline();
  m.con.printLine("Out of " + CountText(shares.calls, kCountWidth) + " calls:");
  m.con.newline();
  for (int k = 1; k <= shares.highestNode; ++k) {
    // A highest node of 1 or more means at least one call was counted, so the divisor can't be
    // zero; without calls the loop doesn't run. A node below the highest that took no calls is
    // still listed, with a share of 0. 5 calls out of 40 give 12.5.
    const double share = double(shares.perNode[std::size_t(k)]) * 100 / shares.calls;
    m.con.printLine(korven::console_unit::FixedText(share, 2, 0) + "% were to Node " +
                    std::to_string(k) + ".");
  }
  m.con.newline();
  unit.RestoreCursor();
  return 0;
}
