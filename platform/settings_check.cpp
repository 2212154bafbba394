/*
 * Checks video, clock, then the drives in environment order, and returns at the first bad value,
 * with empty values passing as if unset.
 */
#include "platform/settings_check.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/clock.h"

extern char** environ;

namespace pc {

std::string malformedSetting() {
  if (const char* video = std::getenv("KORVEN_VIDEO"); video && *video) {
    const std::string_view v = video;
    if (v != "mono" && v != "MONO" && v != "color" && v != "COLOR")
      return "KORVEN_VIDEO must be mono or color (it is \"" + std::string(v) + "\").";
  }
  if (const char* clock = std::getenv("KORVEN_CLOCK"); clock && *clock && !Clock::parse(clock))
    return "KORVEN_CLOCK must be a date and time, YYYY-MM-DD HH:MM:SS (it is \"" +
           std::string(clock) + "\").";
  static constexpr std::string_view kDrive = "KORVEN_DRIVE_";
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry = *e;
    if (entry.substr(0, kDrive.size()) != kDrive) continue;
    // An entry without '=' gives npos: name is then the whole entry and value is empty, so it is
    // passed over.
    const std::size_t eq = entry.find('=');
    const std::string name(entry.substr(0, eq));
    const std::string value(eq == std::string_view::npos ? "" : entry.substr(eq + 1));
    if (value.empty()) continue;
    // With ec given, a path that cannot be examined yields false instead of an exception, and is
    // reported like one that is no directory.
    std::error_code ec;
    if (!std::filesystem::is_directory(value, ec))
      return name + " must name a directory (it is \"" + value + "\").";
  }
  return "";
}

}  // namespace pc
