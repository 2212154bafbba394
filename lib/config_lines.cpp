/*
 * Holds the table of configuration lines and answers two questions about it: what is known about a
 * line number, and whether a program uses a given line. Config relies on the first answer to
 * refuse a getter that does not fit the line's form, so changing a form here also means changing
 * the calls that read that line. Lookups search the table by halves and therefore depend on its
 * order. Reader lists are plain strings of program names, shared as constants where several lines
 * have the same readers.
 */
#include "lib/config_lines.h"

#include <algorithm>
#include <array>

namespace korven {

namespace {
using F = LineForm;

// Names are separated by one blank, and adjacent literals are joined without one. The blank at the
// end of a piece must stay, or LVLSHIFT and PURGLIST would become a single name that matches
// neither program.
constexpr std::string_view kCursorReaders =
    "MEMBMGR PATHSCAN GUIDEPAK LISTVRFY LISTTRIM POSTSHFT FLAGSWEP FILEVETO ROSTDUMP LVLSHIFT "
    "PURGLIST TALLYFIX CALLERS";
constexpr std::string_view kRatingReaders = "MEMBMGR FILEVETO ROSTDUMP";
constexpr std::string_view kTitleReaders =
    "PATHSCAN CATBUILD GUIDEPAK INTAKE LISTVRFY LISTTRIM AREABILD POSTSHFT FLAGSWEP FILEVETO "
    "ROSTDUMP LVLSHIFT PURGLIST TALYFEED TIERSET TALLYFIX REPLYLNK POSTRELO CALLERS PHRASBNK";
constexpr std::string_view kPathReaders = "PATHSCAN LISTVRFY PURGLIST";

constexpr std::array kTable = {
    ConfigLine{14, F::Integer, "CfgTextFg", kAllReaders},
    ConfigLine{15, F::Integer, "CfgTextBg", kAllReaders},
    ConfigLine{19, F::Integer, "CfgSessionMinutes", "MEMBMGR"},
    ConfigLine{20, F::Integer, "CfgNewUserMinutes", "MEMBMGR"},
    ConfigLine{25, F::List, "CfgDownloadPaths", kPathReaders},
    ConfigLine{27, F::List, "CfgSearchDirs", "MEMBMGR"},
    ConfigLine{28, F::Prefix, "RW_path",
               "MEMBMGR CATBUILD INTAKE GUIDEPAK PHRASBNK POSTSHFT POSTRELO CALLERS FLAGSWEP "
               "FILEVETO ROSTSYNC TIERSET"},
    ConfigLine{29, F::Text, "", "MEMBMGR"},
    ConfigLine{30, F::Prefix, "CfgBackupPath", "MEMBMGR"},
    ConfigLine{31, F::ExactF, "CfgUseMouse", "MEMBMGR"},
    ConfigLine{32, F::Prefix, "CfgDirFilesPath", "CATBUILD PATHSCAN LISTVRFY MEMBMGR"},
    ConfigLine{33, F::Integer, "CfgPurgeDays", "MEMBMGR"},
    ConfigLine{35, F::Integer, "CfgNewUserAccess", "MEMBMGR ROSTSYNC"},
    ConfigLine{36, F::Flag, "CfgNewUserChargeMsg", "MEMBMGR"},
    ConfigLine{39, F::Integer, "CfgMaxMessages", "POSTSHFT"},
    ConfigLine{44, F::Flag, "CfgNewUserNoDownload", "MEMBMGR"},
    ConfigLine{46, F::Integer, "CfgCursorStart", kCursorReaders},
    ConfigLine{47, F::Integer, "CfgCursorStop", kCursorReaders},
    ConfigLine{52, F::Real, "CfgRateDlWeight", kRatingReaders},
    ConfigLine{53, F::Real, "CfgRateDlExp", kRatingReaders},
    ConfigLine{54, F::Real, "CfgRateUlWeight", kRatingReaders},
    ConfigLine{55, F::Real, "CfgRateUlExp", kRatingReaders},
    ConfigLine{56, F::Real, "CfgRateMsgWeight", kRatingReaders},
    ConfigLine{57, F::Real, "CfgRateMsgExp", kRatingReaders},
    ConfigLine{58, F::Real, "CfgRateLogonWeight", kRatingReaders},
    ConfigLine{59, F::Real, "CfgRateLogonExp", kRatingReaders},
    ConfigLine{60, F::Real, "CfgWarningLevel", "MEMBMGR FILEVETO"},
    ConfigLine{61, F::Real, "CfgVampireLevel", "MEMBMGR FILEVETO"},
    ConfigLine{68, F::Flag, "CfgNewUserPrivate", "MEMBMGR"},
    ConfigLine{69, F::Integer, "CfgNodeNumber", "MEMBMGR ROSTSYNC"},
    ConfigLine{72, F::Path, "CfgTransferLog", "TALYFEED XFERRNK"},
    ConfigLine{75, F::ExactT, "CfgPopularStatic", "CATBUILD"},
    ConfigLine{78, F::Integer, "CfgLockWait", "ROSTSYNC"},
    ConfigLine{90, F::FirstChar, "CfgPromptChar", "MEMBMGR ROSTSYNC"},
    ConfigLine{91, F::Flag, "CfgNewUserBrowse", "MEMBMGR"},
    ConfigLine{92, F::Prefix, "CfgTextCopyPath", "PHRASBNK"},
    ConfigLine{104, F::Real, "CfgRateDlKbWeight", kRatingReaders},
    ConfigLine{105, F::Real, "CfgRateDlKbExp", kRatingReaders},
    ConfigLine{106, F::Real, "CfgRateDlHoursWeight", kRatingReaders},
    ConfigLine{107, F::Real, "CfgRateUlKbWeight", kRatingReaders},
    ConfigLine{108, F::Real, "CfgRateUlKbExp", kRatingReaders},
    ConfigLine{109, F::Real, "CfgRateUlHoursWeight", kRatingReaders},
    ConfigLine{110, F::Prefix, "CfgHelpCopyPath", "GUIDEPAK"},
    ConfigLine{116, F::Integer, "CfgTitleFg", kTitleReaders},
    ConfigLine{117, F::Integer, "CfgTitleBg", kTitleReaders},
    ConfigLine{120, F::Prefix, "CfgLockDir", "ROSTSYNC"},
    ConfigLine{129, F::Integer, "CfgMaxBanked", "MEMBMGR"},
    ConfigLine{145, F::Path, "CfgCatalogText", "CATBUILD LISTTRIM"},
    ConfigLine{148, F::Path, "CfgPathsFile", kPathReaders},
};
}  // namespace

std::span<const ConfigLine> ConfigLineTable() { return kTable; }

const ConfigLine* FindConfigLine(int number) {
  // Finds the first entry whose number is not below the one asked for. For 16 that is the entry
  // for 19, so the equality test below turns it into nullptr; for 150 it is the end, which must be
  // tested before the entry is looked at.
  const auto it = std::lower_bound(kTable.begin(), kTable.end(), number,
                                   [](const ConfigLine& l, int n) { return l.number < n; });
  // The pointer leads into the constant table and stays valid for the whole run.
  return it != kTable.end() && it->number == number ? &*it : nullptr;
}

bool LineUsedBy(const ConfigLine& line, std::string_view program) {
  // The marker for all readers is compared as a whole string before the list is split; it has no
  // effect as one word among others.
  if (line.readers == kAllReaders) return true;
  std::string_view rest = line.readers;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    // Compares whole words, so TALLY does not match TALLYFIX. For the last word blank is npos and
    // substr takes all that is left. The comparison is case-sensitive.
    if (rest.substr(0, blank) == program) return true;
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace korven
