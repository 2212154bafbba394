#pragma once
// A machine's graphics screen, kept beside the machine until the machine
// holds one of its own. The picture goes to the file that KORVEN_GRAPHICS
// names, by default LOADPLOT.PNG in the current directory.
#include <string>

#include "platform/graphics.h"

namespace pc {

class Dos;
class Machine;

// KORVEN_GRAPHICS (a Linux path, as given), else LOADPLOT.PNG in the
// Linux directory of the DOS current directory.
std::string GraphicsFileFor(const Dos& dos);

// The graphics screen of m, made on first use with its text mirrored on
// m's text page.
Graphics& GraphicsOf(Machine& m);
// Ends m's graphics screen (a picture still on it is written out). A
// program that used GraphicsOf calls it on every way out.
void ReleaseGraphics(Machine& m);

}  // namespace pc
