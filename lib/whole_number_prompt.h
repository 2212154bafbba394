#pragma once
// A prompt for one whole number that fits 32 bits, read up to Enter, as the
// programs ask for their counts, pointers and message numbers. A reply that is no such number (a
// fraction, a value beyond 32 bits, text) is asked for again with the
// console's notice; an empty reply counts as 0.
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace korven {

// With keepCursor the cursor stays right after the echoed reply; otherwise
// the line is ended.
int32_t InputWholeNumber(pc::Machine& m, const std::string& prompt, bool keepCursor);

}  // namespace korven
