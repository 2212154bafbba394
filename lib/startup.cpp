/*
 * Checks the files a start-up row asks for, then sets up the screen while the configuration is
 * being read. RunStartup gives ReadConfig a callback that runs Handle first and the program's own
 * hook second. Handle acts on the second line of each pair (14 and 15, 46 and 47, 116 and 117),
 * when both values are at hand.
 */
#include "lib/startup.h"

#include "lib/config_lines.h"
#include "lib/file_services.h"
#include "lib/standard_stop.h"
#include "lib/title_bar.h"
#include "platform/machine.h"

namespace korven {

namespace {
constexpr int kTextFg = 14, kTextBg = 15, kCursorStart = 46, kCursorStop = 47;
constexpr int kTitleFg = 116, kTitleBg = 117;

void SetColours(pc::Machine& m, const StartupRow& row, const Config& cfg) {
  const int bg = cfg.Integer(kTextBg);
  m.con.color(FoldedForeground(cfg, row), bg);
  if (row.colours == Colours::Border) m.con.border(bg);
  if (row.clear) m.con.cls();
  if (row.cursor == CursorExtra::Row3ShowAtLine15) {
    m.con.locate(3, 1);
    m.con.showCursor(true);
  }
}

void SetCursor(pc::Machine& m, const StartupRow& row, const Config& cfg) {
  m.con.cursorShape(cfg.Integer(kCursorStart), cfg.Integer(kCursorStop));
  if (row.cursor == CursorExtra::Row12ShowAtLine47) m.con.locate(12, 1);
  if (row.cursor == CursorExtra::ShowAtLine47 || row.cursor == CursorExtra::Row12ShowAtLine47)
    m.con.showCursor(true);
}

void DrawTitle(pc::Machine& m, const StartupRow& row, const Config& cfg) {
  const std::string text(row.title == TitleMode::Text ? row.titleText : row.name);
  TitleBar(m, text, cfg.Integer(kTitleFg), cfg.Integer(kTitleBg));
}

// The start-up's own handling of one line, before the program's.
void Handle(pc::Machine& m, const StartupRow& row, int number, const Config& cfg) {
  const ConfigLine* line = FindConfigLine(number);
  // Lines the program does not use are skipped here, but onLine still receives them.
  if (!line || !LineUsedBy(*line, row.name)) return;
  if (line->form == LineForm::Integer) cfg.Integer(number);  // a value out of range stops here
  // With ByProgram the border, the clear and the row 3 cursor step are left out too, since they
  // all sit in SetColours.
  if (number == kTextBg && row.colours != Colours::ByProgram) SetColours(m, row, cfg);
  if (number == kCursorStop) SetCursor(m, row, cfg);
  if (number == kTitleBg && (row.title == TitleMode::ProgramName || row.title == TitleMode::Text))
    DrawTitle(m, row, cfg);
}
}  // namespace

int FoldedForeground(const Config& cfg, const StartupRow& row) {
  const int fg = cfg.Integer(kTextFg);
  // With folding, 14 becomes 6; 7 and below stay as they are.
  return row.fold && fg > 7 ? fg - 8 : fg;
}

Config RunStartup(pc::Machine& m, const StartupRow& row, const LineHook& onLine,
                  const std::string& configFile) {
  const std::string program(row.name);
  // The order of these checks decides which file is reported when several are absent.
  if (!row.requireBefore.empty()) RequireFile(m, std::string(row.requireBefore), program);
  if (row.config == ConfigCheck::Require) RequireFile(m, configFile, program);
  // Returns before requireBetween and the reading, so onLine is not called and no colours, cursor
  // or title are set.
  if (row.config == ConfigCheck::Optional && !FileThere(m, configFile))
    return Config(&m, configFile, program);
  if (!row.requireBetween.empty()) RequireFile(m, std::string(row.requireBetween), program);
  return ReadConfig(m, configFile, program, row.open, row.lines, [&](int number, Config& cfg) {
    Handle(m, row, number, cfg);
    if (onLine) onLine(number, cfg);
  });
}

}  // namespace korven
