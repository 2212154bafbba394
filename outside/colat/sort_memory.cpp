/*
 * Works out how many bytes one sort run may hold, from the machine's available memory and an
 * optional setting.
 */
#include "outside/colat/sort_memory.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

#include "outside/colat/sort_error.h"

namespace colat {
namespace {

constexpr std::uint64_t MB = 1u << 20;
// Below this a run would mean a scratch file for every few thousand lines.
constexpr std::uint64_t MinRun = 4 * MB;

std::optional<std::uint64_t> availableMemory() {
  std::ifstream info("/proc/meminfo");
  std::string key;
  std::uint64_t kb = 0;
  std::string unit;
  // The later HugePages_ lines carry no unit, but MemAvailable comes before them.
  while (info >> key >> kb >> unit)
    if (key == "MemAvailable:") return kb * 1024;
  return std::nullopt;
}

}  // namespace

std::uint64_t runBytesFor(std::optional<std::uint64_t> availableBytes, const char* setting) {
  std::uint64_t cap = DefaultRunCap;
  if (setting) {
    const std::string_view text(setting);
    unsigned long long mb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mb);
    // from_chars stops at the first character that is no digit, so "64k" is caught by end falling
    // short of the text.
    if (error != std::errc() || end != text.data() + text.size() || mb < 1 || mb > 2048)
      throw SortError("KORVEN_SORT_MEMORY must be a whole number of megabytes from 1 to 2048, not \"" +
                      std::string(text) + "\"");
    cap = mb * MB;
  }
  const std::uint64_t share = availableBytes ? *availableBytes / 8 : cap;
  // With 16 MB available the share of 2 MB is raised to 4 MB; a setting of 1 lowers that floor
  // too, giving 1 MB.
  return std::max(std::min(share, cap), std::min(MinRun, cap));
}

SortLimits limitsForThisMachine() {
  SortLimits limits;
  limits.runBytes = static_cast<std::size_t>(runBytesFor(availableMemory(), std::getenv("KORVEN_SORT_MEMORY")));
  return limits;
}

}  // namespace colat
