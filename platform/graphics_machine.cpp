/*
 * Chooses the picture's path; a setting that is present but empty counts as unset and gives the
 * default.
 */
#include "platform/graphics_machine.h"

#include <cstdlib>

#include "platform/dos.h"

namespace pc {

namespace {
constexpr const char* kDefaultFile = "LOADPLOT.PNG";
}  // namespace

std::string GraphicsFileFor(const Dos& dos) {
  const char* setting = std::getenv("KORVEN_GRAPHICS");
  if (setting && *setting) return setting;
  return dos.linuxCwd() + "/" + kDefaultFile;
}

}  // namespace pc
