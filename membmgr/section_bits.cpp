/*
 * Turns a bit number into a byte position and a mask, then tests or changes that one bit in place.
 * SetBit and ClearBit ask InField before they call Store, which indexes the string without a check
 * of its own. ToggleBit reads through TestBit and hands the change to one of those two.
 */
#include "membmgr/section_bits.h"

#include "lib/bit_shifts.h"

namespace korven {

namespace {
bool InField(const std::string& bits, int n) {
  return n >= 1 && n <= kHighestBit && static_cast<std::size_t>(BitByteIndex(n)) <= bits.size();
}

void Store(std::string& bits, int n, int value) {
  bits[static_cast<std::size_t>(BitByteIndex(n) - 1)] = static_cast<char>(value & 0xFF);
}
}  // namespace

int BitByteIndex(int n) { return static_cast<int>((int64_t{n} - 1) / 8 + 1); }

int BitByteValue(const std::string& bits, int n) {
  const int i = BitByteIndex(n);
  if (i < 1 || static_cast<std::size_t>(i) > bits.size()) return 0;
  return static_cast<unsigned char>(bits[static_cast<std::size_t>(i - 1)]);
}

int16_t BitMask(int n) {
  int16_t mask = 1;
  ShiftLeft(mask, static_cast<int>((int64_t{n} - 1) % 8));
  return mask;
}

int TestBit(const std::string& bits, int n) {
  if (!InField(bits, n)) return 0;
  return (BitMask(n) & BitByteValue(bits, n)) != 0 ? -1 : 0;
}

const std::string& SetBit(std::string& bits, int n) {
  if (InField(bits, n)) Store(bits, n, BitMask(n) | BitByteValue(bits, n));
  return bits;
}

const std::string& ClearBit(std::string& bits, int n) {
  // The OR sets the bit first, so the XOR clears it even when it was 0 already: byte 3 with mask 4
  // gives 7, then 3 again.
  if (InField(bits, n)) Store(bits, n, (BitMask(n) | BitByteValue(bits, n)) ^ BitMask(n));
  return bits;
}

const std::string& ToggleBit(std::string& bits, int n) {
  return TestBit(bits, n) == -1 ? ClearBit(bits, n) : SetBit(bits, n);
}

}  // namespace korven
