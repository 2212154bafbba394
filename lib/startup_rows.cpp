/*
 * Holds the constant table that describes each program's start-up, and looks rows up by name. A
 * row says which files must exist, how the configuration is opened and how far it is read, and
 * what happens to colours, cursor and title; RunStartup turns those settings into actions. Fields
 * that a row leaves out take the defaults declared in StartupRow, so a changed default reaches
 * every row that does not set the field.
 */
#include "lib/startup_rows.h"

#include <array>
#include <stdexcept>
#include <string>

namespace korven {

namespace {
using C = Colours;
using T = TitleMode;
// The share modes for .open, which RunStartup hands on to ReadConfig.
constexpr pc::Share S = pc::Share::Shared, U = kUnshared;

constexpr std::array kRows = {
    StartupRow{.name = "MEMBMGR", .open = S, .lines = FixedCount(129), .fold = true,
               .colours = C::Border, .title = T::None,
               .checks = "SECTIONS.RND searched at line 27, FLAG5764.TXT read at line 28; "
                         "USERS created when missing",
               .version = "USERS"},
    StartupRow{.name = "LOADPLOT", .config = ConfigCheck::Optional, .open = U,
               .lines = FixedCount(15), .colours = C::ByProgram, .clear = false,
               .title = T::None,
               .checks = "command line and data file first; colours set once the graphics "
                         "mode is on, 3 on 1 without KORVEN.CFG"},
    StartupRow{.name = "PATHSCAN", .open = U, .lines = ToEofStopAt148(),
               .checks = "DIR.IND in line 32's directory"},
    StartupRow{.name = "CATBUILD", .open = U, .lines = ToEofStopAfter(145),
               .colours = C::Border,
               .checks = "the catalogue text, after the old outputs are deleted"},
    StartupRow{.name = "GUIDEPAK", .open = S, .colours = C::Border,
               .checks = "the help source, after the command line or prompt"},
    StartupRow{.name = "INTAKE", .open = U, .lines = ToEofStopAfter(117),
               .checks = "a file of masks, when one is given"},
    StartupRow{.name = "LISTVRFY", .open = S, .lines = ToEofStopAt148(), .colours = C::Border,
               .checks = "DIR.IND, only after the scan and the sort; the title bar again "
                         "before the check"},
    StartupRow{.name = "LISTTRIM", .open = S, .lines = ToEofStopAfter(145),
               .checks = "the list and the catalogue text, after the prompt"},
    StartupRow{.name = "AREABILD", .requireBetween = "SECTIONS.TXT", .open = S},
    StartupRow{.name = "POSTSHFT", .open = U, .title = T::Text,
               .titleText = "POSTSHFT - Renumber Tavrin's Message Base",
               .checks = "MESSAGES.IND, MESSAGES.TXT, USERS", .version = "MESSAGES.TXT USERS"},
    StartupRow{.name = "FLAGSWEP", .open = S, .lines = ToEofStopAfter(117),
               .colours = C::Border, .checks = "USERS", .version = "USERS"},
    StartupRow{.name = "FILEVETO", .open = S, .lines = ToEofStopAfter(117),
               .checks = "USERS and USERS.IND, at line 28"},
    StartupRow{.name = "ROSTSYNC", .config = ConfigCheck::ByProgram, .open = S,
               .lines = FixedCount(120), .clear = false, .title = T::None,
               .checks = "command line, TAVRIN.SYS and both boards' KORVEN.CFG first; the "
                         "source configuration (28 lines) read by the program; this row "
                         "reads the target's; the source board's USERS"},
    StartupRow{.name = "ROSTDUMP", .open = U, .fold = true, .colours = C::Border,
               .checks = "USERS in the current directory", .version = "USERS"},
    StartupRow{.name = "LVLSHIFT", .open = S, .checks = "USERS in the current directory",
               .version = "USERS"},
    StartupRow{.name = "PURGLIST", .open = S, .lines = ToEofStopAt148(),
               .checks = "the list file, after the prompt"},
    StartupRow{.name = "TALYFEED", .open = U, .colours = C::Border,
               .checks = "FILEHIST.RND; the log after the menu choice"},
    StartupRow{.name = "TIERSET", .open = U, .checks = "USERS"},
    StartupRow{.name = "TALLYFIX", .requireBefore = "FILEHIST.RND", .open = S,
               .colours = C::Border, .cursor = CursorExtra::ShowAtLine47},
    StartupRow{.name = "REPLYLNK", .open = U, .colours = C::Border, .title = T::Own,
               .checks = "MSGINDEX.IND"},
    StartupRow{.name = "POSTRELO", .open = S, .colours = C::Border,
               .checks = "MESSAGES.IND, after the prompts"},
    StartupRow{.name = "CALLERS", .open = S, .colours = C::Border,
               .cursor = CursorExtra::Row12ShowAtLine47, .checks = "MESSAGES.TXT"},
    StartupRow{.name = "XFERRNK", .open = U, .lines = FixedCount(72), .colours = C::Border,
               .title = T::Own, .cursor = CursorExtra::Row3ShowAtLine15,
               .checks = "the transfer log, at line 72"},
    StartupRow{.name = "PHRASBNK", .config = ConfigCheck::ByProgram, .open = S,
               .lines = ToEofStopAfter(117), .colours = C::ByProgram, .title = T::Own,
               .checks = "KORVEN.CFG and the prompt text first, with its console unit's "
                         "stop; colours, clear and title through that unit"},
};
}  // namespace

// The span refers to static storage, so it stays valid for the whole run and callers need not copy
// the rows.
std::span<const StartupRow> StartupRows() { return kRows; }

// Compares names exactly, case included, and returns the first match, so a second row with the
// same name would never be found. The reference points into the table and does not expire.
const StartupRow& StartupRowFor(std::string_view program) {
  for (const StartupRow& row : kRows)
    if (row.name == program) return row;
  // An unknown name throws instead of yielding a default row, so a misspelt program name cannot
  // start with settings meant for no one.
  throw std::out_of_range("no start-up row for " + std::string(program));
}

}  // namespace korven
