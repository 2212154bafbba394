#pragma once
// The common start-up of the programs that read KORVEN.CFG, driven by the
// program's start-up row: the files required first, KORVEN.CFG required and
// opened, its lines read under the row's stop rule, and lines 15 (colours,
// border, clear), 47 (cursor shape) and 117 (title bar) acted on as they are
// read. Every integer line that the program uses is checked as it is read,
// so a value that does not fit 16 bits stops the program at once.
#include <string>

#include "lib/config.h"
#include "lib/config_reader.h"
#include "lib/startup_rows.h"

namespace pc {
class Machine;
}

namespace korven {

// onLine sees each line after the start-up's own handling of it (the colours
// are set when it sees line 15, the title drawn when it sees line 117).
// configFile is the file to read: "KORVEN.CFG" in the current directory but
// for a program that reads another board's.
Config RunStartup(pc::Machine& m, const StartupRow& row, const LineHook& onLine = {},
                  const std::string& configFile = "KORVEN.CFG");

// The text foreground of line 14, lowered by 8 when above 7 where the row folds.
int FoldedForeground(const Config& cfg, const StartupRow& row);

}  // namespace korven
