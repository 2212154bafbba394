#pragma once
// PHRASBNK, the prompt-text compiler: the plain text TAVTEXT in the current
// directory becomes TAVTEXT.RND, one 80-byte line record per line, while a
// bar on row 3 fills; then the sizes are reported and RW_path's TAVTEXT.RND
// is copied to C:\HUBHOME when that directory exists and to line 92's
// directory when it is not RW_path. Built on the console helper unit.
// run_phrasbnk (phrasbnk.cpp) runs the steps.
#include <cstdint>
#include <string>
#include <string_view>

#include "compilers/console_unit.h"

namespace korven::phrasbnk {

inline constexpr std::string_view kProgram = "PHRASBNK";
inline constexpr std::string_view kSource = "TAVTEXT";
inline constexpr std::string_view kOutput = "TAVTEXT.RND";
inline constexpr std::string_view kHubHome = "C:\\HUBHOME";
// KORVEN.CFG and TAVTEXT lines are read into at most 80 characters.
inline constexpr std::size_t kMostLine = 80;

// What the program keeps of KORVEN.CFG. Colours of lines the file does not
// reach stay light grey on black, so the screen still shows text.
struct Settings {
  uint8_t textFg = 7, textBg = 0;    // lines 14, 15
  uint8_t titleFg = 0, titleBg = 7;  // lines 116, 117 (the bar is 117 on 116)
  std::string rwPath;                // line 28
  std::string copyPath;              // line 92
};

// Reads KORVEN.CFG to its end or line 117: the colours and the clear at
// line 15, the title bar at line 117.
Settings ReadSettings(console_unit::ConsoleUnit& unit);

struct Converted {
  uint32_t bytes = 0;       // the line lengths as read (at most 80 each)
  uint32_t lines = 0;
  uint32_t outputSize = 0;  // of TAVTEXT.RND once written
};

// TAVTEXT to TAVTEXT.RND with the bar on row 3. The new TAVTEXT.RND takes
// the old one's place only when complete; one that cannot be written stops
// the program with exit code 2 and leaves the old one as it was.
Converted Convert(console_unit::ConsoleUnit& unit, const Settings& s);

}  // namespace korven::phrasbnk
