#pragma once
// Where a machine's graphics screen is saved: the file that KORVEN_GRAPHICS
// names, by default LOADPLOT.PNG in the current directory.
#include <string>

namespace pc {

class Dos;

// KORVEN_GRAPHICS (a Linux path, as given), else LOADPLOT.PNG in the
// Linux directory of the DOS current directory.
std::string GraphicsFileFor(const Dos& dos);

}  // namespace pc
