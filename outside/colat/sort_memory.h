#pragma once
// How much memory one sort run may take: an eighth of the memory the machine
// has available, at most a cap of 64 MB, which KORVEN_SORT_MEMORY (whole
// megabytes) sets. Runs beyond the cap cost little (their merge reads the
// scratch files back from the page cache), while a larger run would make the
// sort's peak memory grow with its input.
#include <cstdint>
#include <optional>
#include <string_view>

#include "outside/colat/external_sort.h"

namespace colat {

constexpr std::uint64_t DefaultRunCap = 64u << 20;

// The run size for the given available memory and setting (nullptr when
// unset). Throws SortError for a setting that is not a whole number of
// megabytes from 1 to 2048.
std::uint64_t runBytesFor(std::optional<std::uint64_t> availableBytes, const char* setting);

// The limits for this machine: MemAvailable of /proc/meminfo and the setting.
SortLimits limitsForThisMachine();

}  // namespace colat
