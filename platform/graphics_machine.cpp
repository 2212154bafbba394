#include "platform/graphics_machine.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/machine.h"

namespace pc {

namespace {
constexpr const char* kDefaultFile = "LOADPLOT.PNG";

std::map<const Machine*, std::unique_ptr<Graphics>>& Screens() {
  static std::map<const Machine*, std::unique_ptr<Graphics>> screens;
  return screens;
}
}  // namespace

std::string GraphicsFileFor(const Dos& dos) {
  const char* setting = std::getenv("KORVEN_GRAPHICS");
  if (setting && *setting) return setting;
  return dos.linuxCwd() + "/" + kDefaultFile;
}

Graphics& GraphicsOf(Machine& m) {
  auto& screen = Screens()[&m];
  if (!screen) screen = std::make_unique<Graphics>(GraphicsFileFor(m.dos), &m.mem, &m.bios);
  return *screen;
}

void ReleaseGraphics(Machine& m) { Screens().erase(&m); }

}  // namespace pc
