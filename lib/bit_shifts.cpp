/*
 * Shifts the value as an unsigned 16-bit pattern, so a right shift of -1 by 4 gives 0x0FFF and
 * does not copy the sign bit.
 */
#include "lib/bit_shifts.h"

namespace korven {

namespace {
constexpr int kWordBits = 16;
// Only the low byte counts: 256 becomes 0 and leaves the value unchanged, and -1 becomes 255 and
// clears it.
int Count(int bits) { return bits & 0xFF; }
}  // namespace

void ShiftLeft(int16_t& value, int bits) {
  const int n = Count(bits);
  value = n >= kWordBits ? 0 : int16_t(uint16_t(uint16_t(value) << n));
}

void ShiftRight(int16_t& value, int bits) {
  const int n = Count(bits);
  value = n >= kWordBits ? 0 : int16_t(uint16_t(uint16_t(value) >> n));
}

}  // namespace korven
